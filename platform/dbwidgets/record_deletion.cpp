/*
 * Asks about and deletes the current record, with the question passed in as a function so that
 * callers can replace it.
 */
#include "platform/dbwidgets/record_deletion.h"

#include <QMessageBox>

namespace quenda::dbwidgets {

bool AskDeleteRecord(QWidget* parent) {
  // Cancel is the default button, so a stray Enter keeps the record.
  return QMessageBox::question(parent, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                               QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Cancel) == QMessageBox::Ok;
}

void DeleteRecord(db::TTable& table, const std::function<bool()>& confirm) {
  if (table.IsEmpty() || !confirm()) {
    return;
  }
  table.Delete();
}

}  // namespace quenda::dbwidgets
