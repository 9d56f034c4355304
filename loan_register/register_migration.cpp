/*
 * Moves a register from one open store to another in three passes: the target tables are checked
 * to be empty, the tables are copied, and after the last copy each pair is read again and
 * compared. Source and target are paired by their position in Tables(), so both stores must list
 * their tables in the same order. A difference throws and leaves the copied records where they
 * are, so another run into the same target is refused by the first pass.
 */
#include "loan_register/register_migration.h"

#include <QStringList>
#include <stdexcept>

namespace quenda::loan_register {

namespace {

// Equal as stored: a rate must come back bit for bit, not nearly.
bool SameValue(const QVariant& a, const QVariant& b) {
  if (a.isValid() != b.isValid()) {
    return false;
  }
  if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
    // A double matches only another double: a rate of 2.0 that came back as the integer 2 counts
    // as a difference, though the numbers agree.
    return a.typeId() == b.typeId() && a.toDouble() == b.toDouble();
  }
  return a == b;
}

void Verify(db::TTable& from, db::TTable& to) {
  from.Refresh();
  to.Refresh();
  // The loop below is bounded by the source's count, so equal counts keep it within the target and
  // stop extra target rows from going unnoticed.
  if (from.RecordCount() != to.RecordCount()) {
    throw std::runtime_error(QStringLiteral("migration check: table \"%1\" has %2 records, its "
                                            "copy %3")
                                 .arg(from.TableName())
                                 .arg(from.RecordCount())
                                 .arg(to.RecordCount())
                                 .toStdString());
  }
  for (int row = 0; row < from.RecordCount(); ++row) {
    for (const db::TFieldDef& field : from.Definition().Fields) {
      if (!SameValue(from.ValueAt(row, field.Name), to.ValueAt(row, field.Name))) {
        throw std::runtime_error(
            QStringLiteral("migration check: table \"%1\", record %2, field \"%3\": \"%4\" was "
                           "copied as \"%5\"")
                .arg(from.TableName())
                .arg(row + 1)
                .arg(field.Name, from.ValueAt(row, field.Name).toString(),
                     to.ValueAt(row, field.Name).toString())
                .toStdString());
      }
    }
  }
}

}  // namespace

TMigrationCounts MigrateRegister(TLoanStore& from, TLoanStore& to,
                                 const std::function<void(const QString&)>& progress) {
  const std::vector<db::TTable*> sources = from.Tables();
  const std::vector<db::TTable*> targets = to.Tables();
  QStringList held;
  for (db::TTable* target : targets) {
    // A range still set could hide the records outside it, and a filled table would pass as empty.
    target->CancelRange();
    target->SetIndexName(QString());
    if (!target->IsEmpty()) {
      held << QStringLiteral("%1: %2").arg(target->TableName()).arg(target->RecordCount());
    }
  }
  if (!held.isEmpty()) {
    throw std::runtime_error(QStringLiteral("the target register already holds records (%1); "
                                            "a register is moved only into an empty one")
                                 .arg(held.join(QStringLiteral(", ")))
                                 .toStdString());
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    // Row-id order on both sides, whatever index the caller left.
    sources[i]->CancelRange();
    sources[i]->SetIndexName(QString());
    progress(QStringLiteral("copying %1 records of \"%2\"")
                 .arg(sources[i]->RecordCount())
                 .arg(sources[i]->TableName()));
    targets[i]->CopyRecordsFrom(*sources[i]);
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    progress(QStringLiteral("checking \"%1\" row by row").arg(sources[i]->TableName()));
    Verify(*sources[i], *targets[i]);
  }
  // Counted in the target, which Verify has refreshed, so these are the records read back.
  return {to.tAgente.RecordCount(), to.tClientes.RecordCount(), to.tPrestamos.RecordCount()};
}

}  // namespace quenda::loan_register
