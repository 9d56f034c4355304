/*
 * Keeps the view's selected row and the table's record number equal in both directions. A change
 * of the table arrives through the data link, updates the model and then moves the selection. A
 * key, a click or a new selection goes through MoveToRow, which has the data source post or cancel
 * the record being left before the table moves. FFollowingTable marks the first direction, so that
 * a selection set to follow the table is not taken for a move by the user.
 */
#include "platform/dbwidgets/db_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>

#include "platform/app/error_handler.h"
#include "platform/dbwidgets/data_source.h"
#include "platform/dbwidgets/db_grid_model.h"
#include "platform/dbwidgets/record_deletion.h"

namespace quenda::dbwidgets {

using db::TDataChange;
using db::TDataSetState;

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), FModel(new TDBGridModel(this)) {
  OnConfirmDelete = [this] { return AskDeleteRecord(this); };
  connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this, &TDBGrid::KeepColumnWidths);
  connect(FModel, &QAbstractItemModel::modelReset, this, &TDBGrid::RestoreColumnWidths);
  setModel(FModel);

  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Double clicks are left out, so they reach OnDblClick without opening a cell editor.
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  // The current record stays marked while another control has the focus.
  QPalette colours = palette();
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  }
  setPalette(colours);

  QHeaderView* titles = horizontalHeader();
  titles->setSectionResizeMode(QHeaderView::Interactive);
  titles->setSectionsClickable(true);
  titles->setHighlightSections(true);
  titles->viewport()->setAttribute(Qt::WA_Hover);  // titles light up under the mouse

  // Set before a source can be linked, so the first dcRecordsChanged already reaches the model.
  FDataLink.OnDataChanged = [this](TDataChange change) { DataChanged(change); };
  FDataLink.OnUpdateData = [this] { CloseEditor(); };
}

void TDBGrid::SetDataSource(TDataSource* dataSource) {
  FDataLink.SetDataSource(dataSource);
}

QStringList TDBGrid::Columns() const {
  return FModel->Columns();
}

void TDBGrid::SetColumns(const QStringList& fields) {
  FModel->SetColumns(fields);
  // Resetting the model loses the view's current index, so it is set again from the table.
  ShowCurrentRecord();
}

db::TTable* TDBGrid::Table() const {
  return FDataLink.Active() ? FDataLink.DataSet() : nullptr;
}

void TDBGrid::DataChanged(TDataChange change) {
  {
    const QScopedValueRollback following(FFollowingTable, true);
    // Compares DataSet, not Table: a closed table stays attached to the model and simply has no
    // rows.
    if (FModel->Table() != FDataLink.DataSet()) {
      FModel->SetTable(FDataLink.DataSet());
    } else {
      FModel->TableChanged(change);
    }
  }
  if (change != TDataChange::dcFieldChanged) {
    ShowCurrentRecord();
  }
}

void TDBGrid::ShowCurrentRecord() {
  const db::TTable* table = Table();
  if (table == nullptr) {
    return;
  }
  // The column is kept; it is -1 while nothing is current, which becomes 0. An empty table or an
  // empty column list gives an invalid index.
  const QModelIndex index = FModel->index(table->RecNo(), std::max(currentIndex().column(), 0));
  if (!index.isValid()) {
    return;
  }
  // Current and selected are separate states in Qt, so the right row may be current yet not
  // highlighted.
  if (index != currentIndex() || !selectionModel()->isRowSelected(index.row(), {})) {
    const QScopedValueRollback following(FFollowingTable, true);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  scrollTo(index);
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  const db::TTable* table = Table();
  // A change of column alone leaves the row equal to RecNo and does not touch the table.
  if (!FFollowingTable && table != nullptr && current.isValid() &&
      current.row() != table->RecNo()) {
    app::RunHandler([&] { MoveToRow(current.row()); });
  }
}

// Leaves the current record the way leaving a row does (post, or drop an unchanged new record)
// and makes the record that was shown at `row` current, wherever leaving moved it.
void TDBGrid::MoveToRow(int row) {
  db::TTable* table = Table();
  if (table == nullptr) {
    return;
  }
  // The row was taken from the view before the record was left, so it has to be mapped. If an
  // unchanged new record at row 3 is dropped, a click on row 5 means row 4; the dropped row itself
  // maps to -1 and is not moved to.
  const int target = FDataLink.DataSource()->CheckBrowseMode().Map(row);
  if (target >= 0 && target < table->RecordCount() && target != table->RecNo()) {
    table->SetRecNo(target);
  }
  // Needed even when the table stayed put, to bring the selection back to its current record.
  ShowCurrentRecord();
}

bool TDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!QTableView::edit(index, trigger, event)) {
    return false;
  }
  // Editing a cell edits the record, so that its text is written before the table posts or moves.
  db::TTable* table = Table();
  // The base class may return true without an open editor, hence the check of the view's state. A
  // record already being edited or inserted stays as it is.
  if (state() == QAbstractItemView::EditingState && table != nullptr &&
      table->State() == TDataSetState::dsBrowse) {
    app::RunHandler([table] { table->Edit(); });
  }
  return true;
}

// Writes the text of the open cell editor into the record and closes it.
void TDBGrid::CloseEditor() {
  if (state() != QAbstractItemView::EditingState) {
    return;
  }
  QWidget* editor = viewport()->focusWidget();  // an open editor is a child with the focus
  if (editor != nullptr && editor->parentWidget() == viewport()) {
    // The text goes through the model's setData, which accepts only the table's current row, so
    // this has to happen before the table moves.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  bool handled = true;  // a key whose action failed does nothing more
  app::RunHandler([&] { handled = HandleKey(*event); });
  if (handled) {
    event->accept();
  } else {
    QTableView::keyPressEvent(event);
  }
}

// The keys that may take the cursor to another row, and how they move it.
std::optional<QAbstractItemView::CursorAction> TDBGrid::RowCursorAction(const QKeyEvent& event) {
  const bool control = event.modifiers().testFlag(Qt::ControlModifier);
  switch (event.key()) {
    case Qt::Key_Up:
      return QAbstractItemView::MoveUp;
    case Qt::Key_Down:
      return QAbstractItemView::MoveDown;
    case Qt::Key_PageUp:
      return QAbstractItemView::MovePageUp;
    case Qt::Key_PageDown:
      return QAbstractItemView::MovePageDown;
    case Qt::Key_Home:
      // Without Ctrl, Home and End stay within the row and are left to the view.
      return control ? std::optional(QAbstractItemView::MoveHome) : std::nullopt;
    case Qt::Key_End:
      return control ? std::optional(QAbstractItemView::MoveEnd) : std::nullopt;
    case Qt::Key_Tab:
      return QAbstractItemView::MoveNext;
    case Qt::Key_Backtab:
      return QAbstractItemView::MovePrevious;
    default:
      return std::nullopt;
  }
}

// The keys that act on records; false for those left to the view.
bool TDBGrid::HandleKey(const QKeyEvent& event) {
  db::TTable* table = Table();
  if (table == nullptr) {
    return false;
  }
  // Lets Insert, Delete and Down on the numeric keypad match as well.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const int key = event.key();
  if (key == Qt::Key_Insert && modifiers == Qt::NoModifier) {
    InsertRecord();
    return true;
  }
  if (key == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
    CloseEditor();
    DeleteRecord(*table, OnConfirmDelete);
    return true;
  }
  if (key == Qt::Key_Escape && FDataLink.Editing()) {
    table->Cancel();
    return true;
  }
  // Tested before the cursor actions, which would find no other row below and leave the key to the
  // view.
  if (key == Qt::Key_Down && modifiers == Qt::NoModifier && AtLastRow()) {
    AppendRecord();
    return true;
  }
  const std::optional<CursorAction> action = RowCursorAction(event);
  if (!action) {
    return false;
  }
  // moveCursor only works out the target; nothing has moved yet. Tab inside a row gives the same
  // row and is left to the view.
  const QModelIndex target = moveCursor(*action, event.modifiers());
  if (!target.isValid() || target.row() == currentIndex().row()) {
    return false;
  }
  MoveToRow(target.row());
  // MoveToRow keeps the column, but Tab from the end of row 2 has to land in the first column of
  // row 3. The row is read again because posting may have moved the record.
  setCurrentIndex(FModel->index(currentIndex().row(), target.column()));
  return true;
}

void TDBGrid::InsertRecord() {
  FDataLink.DataSource()->CheckBrowseMode();
  Table()->Insert();
}

void TDBGrid::AppendRecord() {
  db::TTable* table = Table();
  // Writes the open cell's text first, or a new record with its first text still in the editor
  // would pass for empty.
  FDataLink.DataSource()->UpdateRecord();
  if (table->State() == TDataSetState::dsInsert && !table->Modified()) {
    return;  // the new record below which to append is still empty
  }
  FDataLink.DataSource()->CheckBrowseMode();
  table->Append();
}

// Needs an open table, which HandleKey has checked. An empty table counts as being at its last
// row, so Down starts the first record; with 5 records the last row is 4.
bool TDBGrid::AtLastRow() const {
  const db::TTable* table = Table();
  return table->IsEmpty() || table->RecNo() == table->RecordCount() - 1;
}

void TDBGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  const QModelIndex pressed = indexAt(position);
  FCellPressed = pressed.isValid() && event->button() == Qt::LeftButton;
  if (pressed.isValid() && Table() != nullptr && pressed.row() != currentIndex().row()) {
    // The move stands before the && so that it runs for any button, while a right press still
    // leaves FCellPressed false.
    FCellPressed = app::RunHandler([&] { MoveToRow(pressed.row()); }) && FCellPressed;
    // Posting may have moved the records under the mouse: the record clicked is current anyway.
    if (indexAt(position).row() != currentIndex().row()) {
      // Skips the base class, which would select whichever record now lies under the mouse.
      // FCellPressed keeps its value, so the release can still report the click.
      event->accept();
      return;
    }
  }
  QTableView::mousePressEvent(event);
}

void TDBGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  const bool click = FCellPressed && event->button() == Qt::LeftButton &&
                     indexAt(event->position().toPoint()).isValid();
  // Cleared on the release of any button and before the handler runs, so one press counts once.
  FCellPressed = false;
  if (click && OnCellClick) {
    app::RunHandler(OnCellClick);
  }
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid() &&
      OnDblClick) {
    app::RunHandler(OnDblClick);
  }
}

void TDBGrid::KeepColumnWidths() {
  for (int column = 0; column < FModel->columnCount(); ++column) {
    // Keyed by field name, not column number, so a width is found again for its field wherever
    // SetColumns puts it.
    FColumnWidths.insert(FModel->ColumnField(column), columnWidth(column));
  }
}

void TDBGrid::RestoreColumnWidths() {
  for (int column = 0; column < FModel->columnCount(); ++column) {
    const auto width = FColumnWidths.constFind(FModel->ColumnField(column));
    // A field not shown before has no entry and keeps the default width.
    if (width != FColumnWidths.constEnd()) {
      setColumnWidth(column, *width);
    }
  }
}

}  // namespace quenda::dbwidgets
