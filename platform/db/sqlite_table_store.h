#pragma once
// Internal: a table's rows in the sealed file's SQLite database.

#include <memory>

#include "platform/db/table_store.h"

namespace quenda::db {
class TDatabase;
}

namespace quenda::db::detail {

// Every change commits the database (seals and writes the file); a failed commit has put memory
// back as the file holds it. The file has one writer (its lock), so rows carry no version.
std::unique_ptr<TTableStore> MakeSqliteTableStore(TDatabase& database, const TTableDef& def,
                                                  TMessage message);

}  // namespace quenda::db::detail
