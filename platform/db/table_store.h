#pragma once
// Internal: where a TTable's records are kept. TTable holds the view, the current record and the
// editing state; a store only reads and writes rows, one implementation per back end (the
// sealed file's SQLite, a PostgreSQL server). Not part of the public interface.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/table_definition.h"

namespace quenda::db::detail {

// A stored record: its row id (the auto-increment key where the table has one), the version
// the store last saw (for optimistic concurrency; always 0 where there is a single writer) and
// its values in definition order.
struct TStoredRow {
  qlonglong RowId = 0;
  qlonglong Version = 0;
  std::vector<QVariant> Values;
};

// Which rows make the view and in what order: all rows, or under a range those whose index
// field lies within [Start, End] (either may be absent), ordered by the index field then the row
// id, or by the row id alone without an index. Values are already converted to the field's type.
struct TViewQuery {
  const TFieldDef* IndexField = nullptr;
  bool Range = false;
  std::optional<QVariant> Start;
  std::optional<QVariant> End;
};

inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// An SQL identifier in double quotes, as both back ends read them.
inline QString QuoteIdentifier(const QString& identifier) {
  QString quoted = identifier;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The index's SQL name, "<table>.<index>".
inline QString IndexSqlName(const TTableDef& def, const TIndexDef& index) {
  return QuoteIdentifier(def.Name + QLatin1Char('.') + index.Name);
}

// The statement inserting a record of `def` with `fields`, their values numbered from 1 after
// `placeholder` ("?" for SQLite, "$" for PostgreSQL) in this order.
inline QString InsertSql(const TTableDef& def, const std::vector<const TFieldDef*>& fields,
                         QChar placeholder) {
  if (fields.empty())
    return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(def.Name));
  QStringList names, values;
  for (const TFieldDef* field : fields) {
    names << QuoteIdentifier(field->Name);
    values << placeholder + QString::number(values.size() + 1);
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(QuoteIdentifier(def.Name), names.join(QStringLiteral(", ")),
           values.join(QStringLiteral(", ")));
}

// The message of an error about the table: names the table and its database.
using TMessage = std::function<QString(const QString&)>;

class TTableStore {
 public:
  virtual ~TTableStore() = default;

  // Creates the table and its indexes where missing (not on a read-only database), checks the
  // fields of a stored table otherwise.
  virtual void EnsureSchema() = 0;
  virtual std::vector<TStoredRow> Read(const TViewQuery& query) = 0;

  // Each change is one transaction, durable when the call returns. `fields` are the written
  // fields, `values` theirs in the same order. A failure throws and leaves nothing changed.
  virtual TStoredRow Insert(const std::vector<const TFieldDef*>& fields,
                            const std::vector<QVariant>& values) = 0;
  // `row` is the record as it was read (its id and version); refused with an EConflictError
  // when another writer has changed or deleted it since.
  virtual void Update(const TStoredRow& row, const std::vector<const TFieldDef*>& fields,
                      const std::vector<QVariant>& values) = 0;
  virtual void Delete(const TStoredRow& row) = 0;
  // Many records in one transaction; their row ids in order. With `keepKeys`, `fields` may hold
  // the auto-increment key and its values are kept (later keys continue after the largest).
  virtual std::vector<qlonglong> InsertMany(const std::vector<const TFieldDef*>& fields,
                                            const std::vector<std::vector<QVariant>>& records,
                                            bool keepKeys) = 0;

  // `changed` runs when another writer has changed the table (only a shared back end has
  // any), from the event loop.
  virtual void WatchOtherWriters(std::function<void()> changed) = 0;
};

}  // namespace quenda::db::detail
