/*
 * Drives the navigator with mouse clicks against a loans table in a scratch database, checking
 * which buttons are enabled, what clicks do to the table and when a delete asks first. The fixture
 * links the navigator to a data source that already holds the open table, so a click acts on that
 * table and the test then reads its state, position or names. The steps of a test share one
 * cursor, so their order matters.
 */
#include "platform/dbwidgets/db_navigator.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/dbwidgets/data_source.h"
#include "platform/dbwidgets/tests/loan_table_fixture.h"

namespace quenda::dbwidgets {
namespace {

using db::TDataSetState;
using testing::TLoanTableTest;

// Enabled() and the hint test go through the buttons by their position here, so a moved entry
// shifts both the flag strings and the hints they are compared with.
constexpr TNavigateBtn kAll[] = {
    TNavigateBtn::nbFirst,  TNavigateBtn::nbPrior,  TNavigateBtn::nbNext, TNavigateBtn::nbLast,
    TNavigateBtn::nbInsert, TNavigateBtn::nbDelete, TNavigateBtn::nbEdit, TNavigateBtn::nbPost,
    TNavigateBtn::nbCancel, TNavigateBtn::nbRefresh};

class TDBNavigatorTest : public TLoanTableTest {
 protected:
  // The base constructor has already opened the table and given it to Source. As a member of the
  // derived class, Navigator is destroyed before the Source it points to.
  TDBNavigatorTest() { Navigator.SetDataSource(&Source); }

  // The enabled buttons, as a string of 1s and 0s in the order of TNavigateBtn.
  std::string Enabled() const {
    std::string flags;
    for (const TNavigateBtn button : kAll) {
      flags += Navigator.Button(button)->isEnabled() ? '1' : '0';
    }
    return flags;
  }

  void Click(TNavigateBtn button) { QTest::mouseClick(Navigator.Button(button), Qt::LeftButton); }

  TDBNavigator Navigator;
};

TEST_F(TDBNavigatorTest, HasTheTenButtonsWithTheirHints) {
  const char* hints[] = {"First record",  "Prior record",  "Next record", "Last record",
                         "Insert record", "Delete record", "Edit record", "Post edit",
                         "Cancel edit",   "Refresh data"};
  for (int i = 0; i < 10; ++i) {
    const QToolButton* button = Navigator.Button(kAll[i]);
    EXPECT_EQ(button->toolTip(), hints[i]);
    EXPECT_FALSE(button->icon().isNull());
    // Without a focus policy, a click on a button leaves the keyboard focus in the control being
    // edited.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
  }
  Navigator.SetShowHint(false);
  EXPECT_TRUE(Navigator.Button(TNavigateBtn::nbPost)->toolTip().isEmpty());
}

TEST_F(TDBNavigatorTest, ButtonsFollowTheTableState) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string enabled;  // First Prior Next Last Insert Delete Edit Post Cancel Refresh
  };
  const Case cases[] = {
      {"empty table", [] {}, "0000100001"},
      {"first record",
       [this] {
         AddLoans({{"Ana", {}, 1, 1}, {"Beto", {}, 2, 2}, {"Carla", {}, 3, 3}});
       },
       "0011111001"},
      {"middle record", [this] { Table.Next(); }, "1111111001"},
      {"last record", [this] { Table.Last(); }, "1100111001"},
      {"editing", [this] { Table.Edit(); }, "1100110111"},
      // Between records, and back on the last one without having tried to pass it.
      {"inserting", [this] { Click(TNavigateBtn::nbInsert); }, "1111110111"},
      {"cancelled", [this] { Click(TNavigateBtn::nbCancel); }, "1111111001"},
      {"no table", [this] { Source.SetDataSet(nullptr); }, "0000000000"},
  };
  // The cases build on each other: each starts where the previous one left the table, so they
  // cannot be reordered or run alone. In "0011111001" First and Prior are off because the cursor
  // is on the first record, and Post and Cancel because nothing is being edited.
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(Enabled(), c.enabled) << c.what;
  }
}

TEST_F(TDBNavigatorTest, MovesAndEditsTheTable) {
  AddLoans({{"Ana", {}, 1, 1}, {"Beto", {}, 2, 2}, {"Carla", {}, 3, 3}});
  Click(TNavigateBtn::nbLast);
  // RecNo counts from 0, so the last of three records is 2.
  EXPECT_EQ(Table.RecNo(), 2);
  Click(TNavigateBtn::nbPrior);
  EXPECT_EQ(Table.RecNo(), 1);
  Click(TNavigateBtn::nbEdit);
  Table.SetFieldValue("Capital", 20);
  Click(TNavigateBtn::nbPost);
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
  Click(TNavigateBtn::nbFirst);
  EXPECT_EQ(Table.RecNo(), 0);
  // Reading the value after a reopen proves that Post reached the file and not just the open
  // table. Record 1 is Beto, the one edited above.
  Reopen();
  Table.SetRecNo(1);
  EXPECT_EQ(Table.AsInteger("Capital"), 20);
}

TEST_F(TDBNavigatorTest, DeleteAsksUnlessConfirmationIsOff) {
  AddLoans({{"Ana", {}, 1, 1}, {"Beto", {}, 2, 2}});
  int asked = 0;
  // Answering false must keep both records; the counter shows that the handler was really
  // consulted.
  Navigator.OnConfirmDelete = [&] {
    ++asked;
    return false;
  };
  Click(TNavigateBtn::nbDelete);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Names(), QStringList({"Ana", "Beto"}));

  // With confirmation off the handler must not run, so the count stays at 1. Ana goes because
  // AddLoans leaves the cursor on the first record.
  Navigator.SetConfirmDelete(false);
  Click(TNavigateBtn::nbDelete);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Names(), QStringList({"Beto"}));
}

TEST_F(TDBNavigatorTest, AsksVclsQuestionInAMessageBox) {
  AddLoans({{"Ana", {}, 1, 1}});
  QString question;
  // The click below blocks in the message box's own event loop, so the answer has to be queued
  // beforehand; the timer then fires inside that loop. Without it the test would wait for a user.
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
        question = box->text();
        box->button(QMessageBox::Cancel)->click();
      }
    }
  });
  Click(TNavigateBtn::nbDelete);
  EXPECT_EQ(question, "Delete record?");
  EXPECT_EQ(Names(), QStringList({"Ana"}));
}

TEST_F(TDBNavigatorTest, MovingAwayDropsAnUnchangedNewRecordAndPostsAChangedOne) {
  AddLoans({{"Ana", {}, 1, 1}});
  Click(TNavigateBtn::nbInsert);
  Click(TNavigateBtn::nbNext);
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Names(), QStringList({"Ana"}));

  // This time a field is set before moving away, so the record is posted. The index on Nombre
  // places Beto after Ana, and First ends on record 0.
  Click(TNavigateBtn::nbInsert);
  Table.SetFieldValue("Nombre", "Beto");
  Click(TNavigateBtn::nbFirst);
  EXPECT_EQ(Names(), QStringList({"Ana", "Beto"}));
  EXPECT_EQ(Table.RecNo(), 0);
}

}  // namespace
}  // namespace quenda::dbwidgets
