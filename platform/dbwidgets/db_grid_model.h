#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "platform/db/table.h"

namespace quenda::dbwidgets {

// The rows of a table's view as a Qt model: one row per record, in the view's order, one column
// per field of a list, titled with the field name. Cells show and take the text of their value.
class TDBGridModel : public QAbstractTableModel {
 public:
  explicit TDBGridModel(QObject* parent = nullptr);

  db::TTable* Table() const { return FTable; }
  void SetTable(db::TTable* table);
  const QStringList& Columns() const { return FColumns; }
  void SetColumns(const QStringList& columns);
  QString ColumnField(int column) const { return FColumns.value(column); }

  // Follows a change of the table; the grid calls it for each one.
  void TableChanged(db::TDataChange change);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Writes into the current record only; text that is no value of the field is refused and the
  // error reported.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  int TableRowCount() const;
  void Reload();
  void RowsChanged(int first, int last);

  db::TTable* FTable = nullptr;
  QStringList FColumns;
  int FRowCount = 0;  // the rows the views know of
};

}  // namespace quenda::dbwidgets
