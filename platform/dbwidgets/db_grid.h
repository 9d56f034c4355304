#pragma once

#include <QHash>
#include <QTableView>
#include <functional>
#include <optional>

#include "platform/dbwidgets/data_link.h"

namespace quenda::dbwidgets {

class TDBGridModel;

// A grid of the records of a data source's table, one row per record and one column per field of
// a list. The selected row is the table's current record, both ways. Cells are edited in place;
// the record is posted when the row is left, and a new record left unchanged is dropped.
// Insert inserts a record, Down on the last row appends one, Ctrl+Delete deletes the current one
// after asking, Escape cancels the edit.
class TDBGrid : public QTableView {
 public:
  explicit TDBGrid(QWidget* parent = nullptr);

  TDataSource* DataSource() const { return FDataLink.DataSource(); }
  void SetDataSource(TDataSource* dataSource);
  // The fields shown, in order; each column is titled with its field's name.
  QStringList Columns() const;
  void SetColumns(const QStringList& fields);
  QString Hint() const { return toolTip(); }
  void SetHint(const QString& hint) { setToolTip(hint); }

  // A mouse click on a cell, after the clicked record became current. Moves by keyboard or by
  // a navigator are no clicks.
  std::function<void()> OnCellClick;
  std::function<void()> OnDblClick;
  // Asked before Ctrl+Delete deletes the current record; the message box unless replaced.
  std::function<bool()> OnConfirmDelete;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  db::TTable* Table() const;  // the linked table while it is open
  void DataChanged(db::TDataChange change);
  void ShowCurrentRecord();
  void MoveToRow(int row);
  void CloseEditor();
  bool HandleKey(const QKeyEvent& event);
  static std::optional<CursorAction> RowCursorAction(const QKeyEvent& event);
  void InsertRecord();
  void AppendRecord();
  bool AtLastRow() const;
  void KeepColumnWidths();
  void RestoreColumnWidths();

  TDataLink FDataLink;
  TDBGridModel* FModel;
  QHash<QString, int> FColumnWidths;  // the widths the user gave, kept while the rows reload
  bool FFollowingTable = false;       // the view moves because the table did
  bool FCellPressed = false;          // a left press on a cell that may become a click
};

}  // namespace quenda::dbwidgets
