/*
 * Presents the table as cells of text, reading each value from the table by row and field name
 * when the view asks, and writing only to the current record. FRowCount holds the count last
 * announced to the view and changes only inside a model reset, so the view never meets a count it
 * was not told of.
 */
#include "platform/dbwidgets/db_grid_model.h"

#include "platform/app/error_handler.h"
#include "platform/dbwidgets/field_text.h"

namespace quenda::dbwidgets {

using db::TDataChange;
using db::TFieldType;

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDBGridModel::SetTable(db::TTable* table) {
  FTable = table;
  Reload();
}

void TDBGridModel::SetColumns(const QStringList& columns) {
  // Has to precede the new column list: its signal makes the grid store the widths under the old
  // field names.
  beginResetModel();
  FColumns = columns;
  FRowCount = TableRowCount();
  endResetModel();
}

void TDBGridModel::TableChanged(TDataChange change) {
  // A different count forces a reload whatever the change was, as dataChanged cannot announce
  // added or removed rows.
  if (change == TDataChange::dcRecordsChanged || TableRowCount() != FRowCount) {
    Reload();
  } else if (change == TDataChange::dcFieldChanged) {
    RowsChanged(FTable->RecNo(), FTable->RecNo());
  } else if (change == TDataChange::dcStateChanged) {
    RowsChanged(0, FRowCount - 1);  // a cancelled edit brings back the old values
  }
}

int TDBGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FRowCount;
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FRowCount) {
    return {};
  }
  const QString field = ColumnField(index.column());
  const TFieldType type = FieldTypeOf(*FTable, field);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // Editing starts from the same text that is shown, and setData parses it back by the same
      // field type.
      return FieldText(FTable->ValueAt(index.row(), field), type);
    case Qt::TextAlignmentRole:
      // Numbers line up on their last digit.
      return type == TFieldType::ftString || type == TFieldType::ftDate
                 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    return ColumnField(section);
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
  // Cells outside the current record are marked editable too; setData is what turns them down.
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // SetFieldValue takes no row and writes to the current record, so text for another row would
  // land in the wrong one.
  if (role != Qt::EditRole || !index.isValid() || FTable == nullptr ||
      index.row() != FTable->RecNo()) {
    return false;
  }
  const QString field = ColumnField(index.column());
  return app::RunHandler([&] {
    FTable->SetFieldValue(field, ParseFieldText(value.toString(), FieldTypeOf(*FTable, field)));
  });
}

int TDBGridModel::TableRowCount() const {
  return FTable != nullptr && FTable->Active() ? FTable->RecordCount() : 0;
}

void TDBGridModel::Reload() {
  beginResetModel();
  FRowCount = TableRowCount();
  endResetModel();
}

void TDBGridModel::RowsChanged(int first, int last) {
  // With no rows the range is 0 to -1, and nothing is emitted.
  if (first >= 0 && last >= first && !FColumns.isEmpty()) {
    emit dataChanged(index(first, 0), index(last, static_cast<int>(FColumns.size()) - 1));
  }
}

}  // namespace quenda::dbwidgets
