/*
 * Tests the grid as a user drives it, with mouse and key events, and then reads the table's
 * current record, the model's cells and the selected row. Grid and table share the fixture's data
 * source, so a move or change on one side has to show on the other. Each test starts from three
 * records with the first one current. Cell clicks are counted to tell them from moves made in
 * other ways, and typed cell text goes through a real editor opened inside the grid's viewport.
 */
#include "platform/dbwidgets/db_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "platform/dbwidgets/data_source.h"
#include "platform/dbwidgets/db_navigator.h"
#include "platform/dbwidgets/field_text.h"
#include "platform/dbwidgets/tests/loan_table_fixture.h"

namespace quenda::dbwidgets {
namespace {

using db::TDataSetState;
using testing::TLoanTableTest;

class TDBGridTest : public TLoanTableTest {
 protected:
  TDBGridTest() {
    // The names are already in the view's order, so a record's place in this list is its row until
    // a test renames, adds or deletes one.
    AddLoans({{"Ana", QDate(2026, 1, 15), 1000, 2.5},
              {"Beto", QDate(2026, 2, 1), 2000, 3},
              {"Carla", QDate(2026, 3, 31), 3000, 1.25}});
    Grid.SetDataSource(&Source);
    Grid.SetColumns({"Nombre", "FechaInicial", "Capital", "Interes"});
    Grid.OnCellClick = [this] { ++CellClicks; };
    Grid.resize(500, 300);
    Grid.show();
    // Cell positions and the focus of cell editors can be relied on only once the window is on
    // screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Grid));
  }

  QString Cell(int row, int column) const {
    return Grid.model()->index(row, column).data().toString();
  }
  // The point is in viewport coordinates, so clicks must be sent to the viewport and not to the
  // grid itself.
  QPoint CellCentre(int row) const { return Grid.visualRect(Grid.model()->index(row, 0)).center(); }
  // Gives -1 for several selected rows as well as for none, so a match with a row number also
  // proves that only one is selected.
  int SelectedRow() const {
    const QModelIndexList rows = Grid.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
  }
  // Opens the editor of a cell of the current row with F2 and types into it.
  void TypeIntoCell(int column, const QString& text) {
    // RecNo counts from zero as the model's rows do, so this changes the column and stays on the
    // current record.
    Grid.setCurrentIndex(Grid.model()->index(Table.RecNo(), column));
    QTest::keyClick(&Grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(Grid.viewport()->focusWidget());
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
  }
  // Return in a cell editor commits its text once the view gets to it.
  void CommitCell() {
    QTest::keyClick(Grid.viewport()->focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  TDBGrid Grid;
  int CellClicks = 0;
};

TEST_F(TDBGridTest, ShowsOneRowPerRecordWithFieldTitlesAndFormattedValues) {
  ASSERT_EQ(Grid.model()->rowCount(), 3);
  ASSERT_EQ(Grid.model()->columnCount(), 4);
  EXPECT_EQ(Grid.model()->headerData(1, Qt::Horizontal).toString(), "FechaInicial");
  EXPECT_EQ(Cell(1, 0), "Beto");
  // The expected text is built with the system's locale, as the grid's is, so the test does not
  // depend on the machine's date format or decimal sign.
  EXPECT_EQ(Cell(2, 1), QLocale().toString(QDate(2026, 3, 31), ShortDateFormat()));
  EXPECT_EQ(Cell(2, 2), "3000");
  EXPECT_EQ(Cell(2, 3), QLocale().toString(1.25, 'g', 15));
  EXPECT_EQ(SelectedRow(), 0);
}

TEST_F(TDBGridTest, ClickOnRowMovesTheCurrentRecordAndIsACellClick) {
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CellCentre(2));
  EXPECT_EQ(Table.RecNo(), 2);
  EXPECT_EQ(SelectedRow(), 2);
  EXPECT_EQ(CellClicks, 1);
}

TEST_F(TDBGridTest, MovesByNavigatorOrKeyboardAreFollowedButAreNoCellClicks) {
  TDBNavigator navigator;
  navigator.SetDataSource(&Source);
  QTest::mouseClick(navigator.Button(TNavigateBtn::nbLast), Qt::LeftButton);
  EXPECT_EQ(SelectedRow(), 2);
  // The key moves on from the row the navigator chose, which shows that the grid's own current
  // cell followed the table.
  QTest::keyClick(&Grid, Qt::Key_Up);
  EXPECT_EQ(Table.RecNo(), 1);
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(CellClicks, 0);
}

TEST_F(TDBGridTest, CtrlDeleteAsksFirst) {
  struct Case {
    bool answer;
    QStringList namesAfter;
  };
  // The refusal has to come first: agreeing deletes Beto, which both rounds start from.
  for (const Case& c : {Case{false, {"Ana", "Beto", "Carla"}}, Case{true, {"Ana", "Carla"}}}) {
    Table.SetRecNo(1);
    int asked = 0;
    Grid.OnConfirmDelete = [&] {
      ++asked;
      return c.answer;
    };
    QTest::keyClick(&Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Names(), c.namesAfter);
  }
  Reopen();
  EXPECT_EQ(Names(), QStringList({"Ana", "Carla"}));
}

TEST_F(TDBGridTest, UnchangedNewRowIsDroppedOnLeavingIt) {
  Table.SetRecNo(1);
  QTest::keyClick(&Grid, Qt::Key_Insert);
  ASSERT_EQ(Table.State(), TDataSetState::dsInsert);
  ASSERT_EQ(Grid.model()->rowCount(), 4);
  EXPECT_EQ(SelectedRow(), 1);

  // Down goes from the new row 1 to Beto at row 2. Dropping the unchanged row moves Beto up to 1,
  // so the selected row number stays the same although the record is another.
  QTest::keyClick(&Grid, Qt::Key_Down);
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Grid.model()->rowCount(), 3);
  EXPECT_EQ(Table.AsString("Nombre"), "Beto");  // the record below the dropped one
  EXPECT_EQ(SelectedRow(), 1);
}

TEST_F(TDBGridTest, DownOnTheLastRowAppendsOnceUntilTheNewRowIsFilled) {
  Table.Last();
  QTest::keyClick(&Grid, Qt::Key_Down);
  ASSERT_EQ(Table.State(), TDataSetState::dsInsert);
  EXPECT_EQ(Table.RecNo(), 3);
  // The new row is still unfilled, so a second Down adds nothing: three records and one new row
  // remain four.
  QTest::keyClick(&Grid, Qt::Key_Down);
  EXPECT_EQ(Grid.model()->rowCount(), 4);

  TypeIntoCell(0, "Zoe");
  // "Zoe" is still in the open cell editor at this point, so leaving the row has to write the text
  // as well as post the record.
  QTest::keyClick(&Grid, Qt::Key_Up);
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Names(), QStringList({"Ana", "Beto", "Carla", "Zoe"}));
  EXPECT_EQ(Table.AsString("Nombre"), "Carla");
}

TEST_F(TDBGridTest, EditedCellIsPostedWhenTheRowIsLeftAndTheClickedRecordBecomesCurrent) {
  // "Ana" renamed "Dora" sorts last: the rows under the mouse move as the record is posted.
  TypeIntoCell(0, "Dora");
  EXPECT_EQ(Table.State(), TDataSetState::dsEdit);
  // Beto is at row 1 when the mouse goes down, but posting "Dora" moves it to row 0. The grid must
  // therefore follow the clicked record and not the row number, which would end on Carla.
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CellCentre(1));

  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Names(), QStringList({"Beto", "Carla", "Dora"}));
  EXPECT_EQ(Table.AsString("Nombre"), "Beto");
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(CellClicks, 1);
  Reopen();
  EXPECT_TRUE(Names().contains("Dora"));
}

TEST_F(TDBGridTest, TextThatIsNoValueOfItsFieldIsReportedAndNotWritten) {
  // Column 2 is Capital, an integer field, so the model refuses this text and the record keeps
  // 1000.
  TypeIntoCell(2, "abc");
  CommitCell();
  EXPECT_EQ(Errors, QStringList({"'abc' is not a valid integer value"}));
  EXPECT_EQ(Table.AsInteger("Capital"), 1000);
}

TEST_F(TDBGridTest, EscapeCancelsTheEdit) {
  TypeIntoCell(2, "5");
  CommitCell();
  // The 5 is in the record but not posted, so there is something to undo. The cell editor has
  // closed, so Escape reaches the grid and cancels the record's edit.
  ASSERT_EQ(Cell(0, 2), "5");
  QTest::keyClick(&Grid, Qt::Key_Escape);
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Cell(0, 2), "1000");
}

TEST_F(TDBGridTest, LooksAsTheRegisterNeeds) {
  const QPalette colours = Grid.palette();
  // With equal colours the selected row looks the same when the grid's window is not the active
  // one.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    EXPECT_EQ(colours.color(QPalette::Inactive, role), colours.color(QPalette::Active, role));
  }
  EXPECT_EQ(Grid.selectionBehavior(), QAbstractItemView::SelectRows);
  const QHeaderView* titles = Grid.horizontalHeader();
  EXPECT_EQ(titles->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_TRUE(titles->sectionsClickable());
  EXPECT_TRUE(titles->highlightSections());
  // Qt sends hover events only to widgets with this attribute, and the titles are painted on the
  // header's viewport.
  EXPECT_TRUE(titles->viewport()->testAttribute(Qt::WA_Hover));
  Grid.SetHint("Doble Click Master Report Preview");
  EXPECT_EQ(Grid.toolTip(), "Doble Click Master Report Preview");
}

TEST_F(TDBGridTest, ColumnWidthsSurviveReloads) {
  Grid.setColumnWidth(1, 177);
  // Rereading the view and adding a row both change the model's rows, and neither may put the
  // columns back to their default widths.
  Table.Refresh();
  QTest::keyClick(&Grid, Qt::Key_Insert);
  EXPECT_EQ(Grid.columnWidth(1), 177);
}

TEST_F(TDBGridTest, DoubleClickOnACellIsReported) {
  int doubleClicks = 0;
  Grid.OnDblClick = [&] { ++doubleClicks; };
  QTest::mouseDClick(Grid.viewport(), Qt::LeftButton, {}, CellCentre(1));
  EXPECT_EQ(doubleClicks, 1);
  // A double click must also make the record under the mouse current, here Beto at row 1.
  EXPECT_EQ(Table.RecNo(), 1);
}

}  // namespace
}  // namespace quenda::dbwidgets
