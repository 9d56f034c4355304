/*
 * Tests the number and date edits on a loan table, with a navigator on the same data source to
 * post and move as a user would. Typing puts the table in edit state, while the field itself
 * changes only on Enter or just before the table posts or moves. The checks therefore compare
 * three things that can differ for a while: the edit's text, the table's state and the field's
 * value.
 */
#include "platform/dbwidgets/db_edit.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

#include "platform/dbwidgets/data_source.h"
#include "platform/dbwidgets/db_date_edit.h"
#include "platform/dbwidgets/db_navigator.h"
#include "platform/dbwidgets/tests/loan_table_fixture.h"

namespace quenda::dbwidgets {
namespace {

using db::TDataSetState;
using testing::TLoanTableTest;

class TDBEditTest : public TLoanTableTest {
 protected:
  TDBEditTest() {
    // The capitals differ, so the edit's text tells which record is shown.
    AddLoans({{"Ana", QDate(2026, 1, 15), 1000, 2.5}, {"Beto", QDate(2026, 2, 1), 2000, 3}});
    Capital.SetDataSource(&Source);
    Capital.SetDataField("Capital");
    Navigator.SetDataSource(&Source);
  }

  // Goes through a real mouse event, so a disabled button would do nothing.
  void Click(TNavigateBtn button) { QTest::mouseClick(Navigator.Button(button), Qt::LeftButton); }

  TDBEdit Capital;
  TDBNavigator Navigator;
};

TEST_F(TDBEditTest, ShowsTheFieldOfTheCurrentRecord) {
  EXPECT_EQ(Capital.text(), "1000");
  Table.Next();
  EXPECT_EQ(Capital.text(), "2000");
  Table.Delete();
  Table.Delete();
  EXPECT_EQ(Capital.text(), "");
  // An open table without records still counts as active, so the edit stays writable; only losing
  // the table makes it read-only.
  EXPECT_FALSE(Capital.isReadOnly());
  Source.SetDataSet(nullptr);
  EXPECT_EQ(Capital.text(), "");
  EXPECT_TRUE(Capital.isReadOnly());
}

TEST_F(TDBEditTest, TypingEditsTheRecordAndEnterWritesTheField) {
  Capital.selectAll();
  QTest::keyClicks(&Capital, "1500");
  EXPECT_EQ(Table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(Capital.text(), "1500");
  // The typed text is not in the record yet; Enter makes the edit write it.
  EXPECT_EQ(Table.AsInteger("Capital"), 1000);
  QTest::keyClick(&Capital, Qt::Key_Return);
  EXPECT_EQ(Table.AsInteger("Capital"), 1500);

  Click(TNavigateBtn::nbPost);
  Reopen();
  EXPECT_EQ(Table.AsInteger("Capital"), 1500);
}

TEST_F(TDBEditTest, TypedTextIsWrittenBeforeTheNavigatorPostsOrMoves) {
  Capital.selectAll();
  QTest::keyClicks(&Capital, "1100");
  Click(TNavigateBtn::nbNext);  // the edit keeps the focus: the buttons take none
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Capital.text(), "2000");
  // Going back shows that 1100 went into the record that was left, not into the one moved to.
  Table.First();
  EXPECT_EQ(Table.AsInteger("Capital"), 1100);
}

TEST_F(TDBEditTest, EscapeBringsBackTheFieldValue) {
  Capital.selectAll();
  QTest::keyClicks(&Capital, "9");
  QTest::keyClick(&Capital, Qt::Key_Escape);
  EXPECT_EQ(Capital.text(), "1000");
  // Escape dropped only the typed text and did not cancel the edit, so Post is still enabled and
  // keeps 1000.
  Click(TNavigateBtn::nbPost);
  EXPECT_EQ(Table.AsInteger("Capital"), 1000);
}

TEST_F(TDBEditTest, TextThatIsNoValueStopsThePost) {
  Capital.selectAll();
  QTest::keyClicks(&Capital, "mil");
  Click(TNavigateBtn::nbPost);
  EXPECT_EQ(Errors, QStringList({"'mil' is not a valid integer value"}));
  // Reading the text throws before anything is written, so the edit stays modified and the user
  // can correct it.
  EXPECT_EQ(Table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(Capital.text(), "mil");
}

// Adds a date edit on the same source; the base constructor has already added the records.
class TDBDateEditTest : public TDBEditTest {
 protected:
  TDBDateEditTest() {
    Date.SetDataSource(&Source);
    Date.SetDataField("FechaInicial");
  }

  TDBDateEdit Date;
};

TEST_F(TDBDateEditTest, DropsDownACalendarWithWeekNumbersAndKeepsToTenCharacters) {
  EXPECT_TRUE(Date.calendarPopup());
  ASSERT_NE(Date.calendarWidget(), nullptr);
  EXPECT_EQ(Date.calendarWidget()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
  EXPECT_EQ(Date.date(), QDate(2026, 1, 15));
  // The date format comes from the system, so only the upper limit of the length can be checked.
  EXPECT_LE(Date.text().size(), 10);
  EXPECT_EQ(Date.findChild<QLineEdit*>()->maxLength(), 10);
}

TEST_F(TDBDateEditTest, AChangedDateIsWrittenAndPosted) {
  // A date set from code counts as a change by the user and starts an edit.
  Date.setDate(QDate(2026, 6, 30));
  EXPECT_EQ(Table.State(), TDataSetState::dsEdit);
  Click(TNavigateBtn::nbPost);
  Reopen();
  EXPECT_EQ(Table.AsDate("FechaInicial"), QDate(2026, 6, 30));
}

TEST_F(TDBDateEditTest, ARecordWithoutDateShowsEmpty) {
  Table.Edit();
  Table.SetFieldValue("FechaInicial", QVariant());
  // Nothing was typed into the date edit, so a field change made elsewhere shows at once.
  EXPECT_EQ(Date.text().trimmed(), "");
  Table.Next();
  // The edit must recover from the empty display when a record with a date becomes current.
  EXPECT_EQ(Date.date(), QDate(2026, 2, 1));
}

}  // namespace
}  // namespace quenda::dbwidgets
