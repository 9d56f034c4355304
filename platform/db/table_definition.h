#pragma once

#include <QString>
#include <vector>

namespace quenda::db {

enum class TFieldType { ftAutoInc, ftInteger, ftFloat, ftString, ftDate };

struct TFieldDef {
  QString Name;
  TFieldType Type = TFieldType::ftInteger;
  int Size = 0;  // characters, for ftString
};

// A secondary index: the table's records ordered (and ranged) by one field.
struct TIndexDef {
  QString Name;
  QString Field;
};

// What a table holds. Used to create the table when its database file is new, and to check
// that an existing file has at least these fields.
struct TTableDef {
  QString Name;
  std::vector<TFieldDef> Fields;
  std::vector<TIndexDef> Indexes;
};

}  // namespace quenda::db
