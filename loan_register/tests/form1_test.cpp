/*
 * Drives the register window by mouse and keyboard, then reads back its tables, labels, messages
 * and files. Most tests open it through the fixture's OpenWindow; those that need another folder
 * build TForm1 themselves, in a block where the window must be gone before the files are looked at
 * or opened again. Messages gathers what the window tells the user and keeps growing until a test
 * clears it, so counts and whole-list comparisons cover everything since the window opened. The
 * expected figures rest on the demo register's agents, clients and loans and on their order.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "loan_register/demo_data.h"
#include "loan_register/register_password.h"
#include "loan_register/tests/register_fixture.h"
#include "platform/app/password_setting.h"
#include "platform/dbwidgets/db_edit.h"
#include "platform/dbwidgets/db_grid.h"
#include "platform/dbwidgets/db_navigator.h"
#include "testing/dialog_answers.h"

namespace quenda::loan_register::testing {
namespace {

// Clicks with the mouse because moving the cursor by other means does not filter the details. A
// row that the grid lacks has no valid rectangle, and the check stops before a click lands
// somewhere arbitrary. ASSERT_TRUE leaves only this helper, so the calling test goes on after the
// failure.
void ClickRow(dbwidgets::TDBGrid* grid, int row) {
  const QRect cell = grid->visualRect(grid->model()->index(row, 0));
  ASSERT_TRUE(cell.isValid()) << "row " << row << " is not shown";
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Sees only the rows within the table's current range, which is how the tests tell what a click
// has filtered.
QStringList Column(db::TTable& table, const char* field) {
  QStringList values;
  for (int row = 0; row < table.RecordCount(); ++row) {
    values << table.ValueAt(row, field).toString();
  }
  return values;
}

// Installment, total and interest, in that order. The total is twelve installments and the
// interest is what it exceeds the capital by: for the first loan of 10000, 12 x 946 = 11352, less
// 10000 leaves 1352.
QStringList Summary(const TForm1& form) {
  return {form.Label5Cuota->text(), form.Label8Total->text(), form.Label7Interes->text()};
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  // EXPECT rather than ASSERT, as a fatal check cannot be used in a function that returns a value.
  // A file that fails to open gives empty bytes, but the test has then failed already.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

using RegisterWindow = RegisterFixture;

TEST_F(RegisterWindow, StartsOnTheAboutPageWithTheFirstAgentsFirstLoan) {
  auto form = OpenWindow();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
  EXPECT_EQ(form->PanelPrincipal->text(), "Dulvo Rova");
  EXPECT_EQ(form->TabControl1->currentIndex(), 1);
  EXPECT_TRUE(form->Panel1->isVisible());
  EXPECT_FALSE(form->Image1->pixmap().isNull());
  EXPECT_EQ(Column(form->tClientes, "Nombre"), QStringList({"Ana López", "Alberto Díaz"}));
  EXPECT_EQ(form->tPrestamos.RecordCount(), 2);
  EXPECT_EQ(Summary(*form), QStringList({"946", "11352", "1352"}));

  form->TabControl1->setCurrentIndex(0);
  // The title follows the tab, and coming back to tab 1 must restore the one it had at the start.
  EXPECT_EQ(form->PanelPrincipal->text(), "Prestamo Anual(Cuota Constante)");
  EXPECT_TRUE(form->Panel0->isVisible());
  EXPECT_FALSE(form->Panel1->isVisible());
  form->TabControl1->setCurrentIndex(1);
  EXPECT_EQ(form->PanelPrincipal->text(), "Dulvo Rova");
  EXPECT_FALSE(form->Panel0->isVisible());
}

TEST_F(RegisterWindow, ClicksFilterTheDetailsAndRecomputeTheSummary) {
  auto form = OpenWindow();
  form->TabControl1->setCurrentIndex(0);

  ClickRow(form->DBGrid3, 1);  // 5000 at 3.5
  // 12 x 517 = 6204, less the capital of 5000 leaves 1204.
  EXPECT_EQ(Summary(*form), QStringList({"517", "6204", "1204"}));

  // A click reaches every level below it: one on a client changes the loans and the summary, one
  // on an agent the clients as well, each time with the first record of the level below as the
  // current one.
  ClickRow(form->DBGrid2, 1);  // Alberto: 1000 at 1 first
  EXPECT_EQ(form->tPrestamos.RecordCount(), 2);
  EXPECT_EQ(Summary(*form), QStringList({"89", "1068", "68"}));

  ClickRow(form->DBGrid1, 1);  // Marta: only Carla, one loan
  EXPECT_EQ(Column(form->tClientes, "Nombre"), QStringList({"Carla Méndez"}));
  EXPECT_EQ(form->tPrestamos.RecordCount(), 1);
  EXPECT_EQ(Summary(*form), QStringList({"2437", "29244", "4244"}));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(RegisterWindow, MovingWithoutAClickLeavesTheDetailRange) {
  auto form = OpenWindow();
  form->TabControl1->setCurrentIndex(0);
  QTest::mouseClick(form->DBNavigator1->Button(dbwidgets::TNavigateBtn::nbNext), Qt::LeftButton);
  EXPECT_EQ(form->tAgente.AsString("Nombre"), "Marta Ibarra");
  form->DBGrid1->setFocus();
  QTest::keyClick(form->DBGrid1, Qt::Key_Down);
  EXPECT_EQ(form->tAgente.AsString("Nombre"), "Ramón Quiroz");
  // The agent has changed twice by now, once by the navigator and once by the Down key, yet
  // clients and summary are still those of the first agent.
  EXPECT_EQ(Column(form->tClientes, "Nombre"), QStringList({"Ana López", "Alberto Díaz"}));
  EXPECT_EQ(Summary(*form), QStringList({"946", "11352", "1352"}));
}

TEST_F(RegisterWindow, RateZeroFailsAndLeavesTheLabels) {
  auto form = OpenWindow();
  form->TabControl1->setCurrentIndex(0);
  // Puts figures other than the opening ones into the labels, so that the last check shows that a
  // failure keeps the latest good summary.
  ClickRow(form->DBGrid2, 1);
  ASSERT_EQ(Summary(*form), QStringList({"89", "1068", "68"}));
  ClickRow(form->DBGrid3, 1);  // 8000 at 0
  EXPECT_EQ(Messages, QStringList{"Invalid floating point operation"});
  EXPECT_EQ(Summary(*form), QStringList({"89", "1068", "68"}));
}

TEST_F(RegisterWindow, AnAgentWithoutClientsGivesEmptyGridsAndTheRateZeroFailure) {
  auto form = OpenWindow();
  form->TabControl1->setCurrentIndex(0);
  ClickRow(form->DBGrid1, 2);  // Ramón
  EXPECT_EQ(form->tClientes.RecordCount(), 0);
  EXPECT_EQ(form->tPrestamos.RecordCount(), 0);
  // With no loan in range the summary is still attempted, and fails with the same message as a
  // loan at rate 0. The labels keep the opening figures.
  EXPECT_EQ(Messages, QStringList{"Invalid floating point operation"});
  EXPECT_EQ(Summary(*form), QStringList({"946", "11352", "1352"}));
}

TEST_F(RegisterWindow, NewRecordsTakeTheirMastersKeys) {
  auto form = OpenWindow();
  form->TabControl1->setCurrentIndex(0);
  ClickRow(form->DBGrid1, 1);  // Marta, key 2; client Carla
  const int carla = form->tClientes.AsInteger("Id");

  QTest::mouseClick(form->DBNavigator2->Button(dbwidgets::TNavigateBtn::nbInsert), Qt::LeftButton);
  // The agent's key is in the new record before anything is typed.
  EXPECT_EQ(form->tClientes.AsInteger("Key"), 2);
  form->tClientes.SetFieldValue("Nombre", "Diego Ruiz");
  QTest::mouseClick(form->DBNavigator2->Button(dbwidgets::TNavigateBtn::nbPost), Qt::LeftButton);
  // Clicking the agent again sets the range anew, so the posted client must show up there; the
  // click on the other agent then proves that it was not filed under that one.
  ClickRow(form->DBGrid1, 1);
  EXPECT_EQ(Column(form->tClientes, "Nombre"), QStringList({"Carla Méndez", "Diego Ruiz"}));
  ClickRow(form->DBGrid1, 0);
  EXPECT_EQ(Column(form->tClientes, "Nombre"), QStringList({"Ana López", "Alberto Díaz"}));

  ClickRow(form->DBGrid1, 1);
  ClickRow(form->DBGrid2, 0);
  form->tPrestamos.Append();
  // The loan gets the Id of the client clicked last, compared with the one noted before a second
  // client was added.
  EXPECT_EQ(form->tPrestamos.AsInteger("Id"), carla);
  form->tPrestamos.SetFieldValue("Capital", 10000);
  form->tPrestamos.SetFieldValue("Interes", 2.0);
  form->tPrestamos.Post();
  EXPECT_EQ(form->tPrestamos.RecordCount(), 2);
}

TEST_F(RegisterWindow, ACapitalBeyondTheFieldIsRefusedAndTheLoanLeftUnposted) {
  auto form = OpenWindow();
  form->TabControl1->setCurrentIndex(0);
  const QByteArray before = FileBytes(FilePath(kLoansFile));
  dbwidgets::TDBEdit* capital = nullptr;
  // The edit is found by the field it is bound to; the cast gives null for plain line edits, which
  // are passed over.
  for (auto* line : form->findChildren<QLineEdit*>()) {
    auto* edit = dynamic_cast<dbwidgets::TDBEdit*>(line);
    if (edit != nullptr && edit->DataField() == "Capital") {
      capital = edit;
    }
  }
  ASSERT_NE(capital, nullptr);
  capital->setFocus();
  capital->selectAll();
  // Above 2147483647, the largest value the field takes, and typed by key so that the text goes
  // through the edit as a user's would.
  QTest::keyClicks(capital, "5000000000");
  QTest::mouseClick(form->DBNavigator3->Button(dbwidgets::TNavigateBtn::nbPost), Qt::LeftButton);

  ASSERT_FALSE(Messages.isEmpty());
  EXPECT_TRUE(
      Messages.back().contains("\"Capital\" takes whole numbers from -2147483648 to "
                               "2147483647, not 5000000000"))
      << Messages.back().toStdString();
  // The refused post leaves the record in edit, the file untouched byte for byte and the summary
  // as it was; Cancel then brings back the stored 10000.
  EXPECT_EQ(form->tPrestamos.State(), db::TDataSetState::dsEdit);
  EXPECT_EQ(FileBytes(FilePath(kLoansFile)), before);
  EXPECT_EQ(Summary(*form), QStringList({"946", "11352", "1352"}));
  form->tPrestamos.Cancel();
  EXPECT_EQ(form->tPrestamos.AsInteger("Capital"), 10000);
}

TEST_F(RegisterWindow, AWrongPasswordIsRefusedAndTheFileKept) {
  const QByteArray before = FileBytes(FilePath(kAgentsFile));
  auto form = OpenWindow("00000000");
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages.front().contains(FilePath(kAgentsFile))) << Messages.front().toStdString();
  EXPECT_EQ(FileBytes(FilePath(kAgentsFile)), before);
  EXPECT_TRUE(form->isVisible());
  // After a refused password the window is still shown, but with the title of tab 0 instead of the
  // one a normal start gives.
  EXPECT_EQ(form->PanelPrincipal->text(), "Prestamo Anual(Cuota Constante)");
}

TEST_F(RegisterWindow, AMissingFileIsCreatedAndTheUserTold) {
  ASSERT_TRUE(QFile::remove(FilePath(kLoansFile)));
  auto form = OpenWindow();
  ASSERT_EQ(Messages.size(), 2);  // the new file, then the summary of an empty loan range
  EXPECT_TRUE(Messages.front().contains(FilePath(kLoansFile)));
  EXPECT_TRUE(QFile::exists(FilePath(kLoansFile)));
  EXPECT_EQ(form->tPrestamos.RecordCount(), 0);
}

TEST_F(RegisterWindow, AMistypedPasswordCreatesNoMissingFile) {
  ASSERT_TRUE(QFile::remove(FilePath(kLoansFile)));
  const QByteArray agents = FileBytes(FilePath(kAgentsFile));
  {
    auto form = OpenWindow("48151632");
    // A single message, about the agents' file, shows that opening stops there. Had it gone on,
    // the missing loans file would have been created under the mistyped password.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(FilePath(kAgentsFile))) << Messages.front().toStdString();
  }
  EXPECT_FALSE(QFile::exists(FilePath(kLoansFile)));
  EXPECT_EQ(FileBytes(FilePath(kAgentsFile)), agents);
}

TEST_F(RegisterWindow, AFirstRunAsksThePasswordTwiceUntilTheEntriesMatch) {
  QTemporaryDir empty;
  // A password in the environment would be taken before any prompt, and the dialogs under test
  // would not appear.
  qunsetenv(app::kPasswordVariable);
  std::optional<QString> password;
  {
    // The first pair differs in its last digit and is refused with a message; the second pair
    // matches and ends the asking.
    quenda::testing::TDialogAnswers answers({"11223344", "11223345", "11223344", "11223344"});
    password = RegisterPasswordFromDialog(empty.path(), nullptr);
    EXPECT_EQ(answers.labels, QStringList({"Contraseña nueva:", "Repita la contraseña:",
                                           "Contraseña nueva:", "Repita la contraseña:"}));
  }
  ASSERT_TRUE(password.has_value());
  EXPECT_EQ(Messages, QStringList{"Las contraseñas no coinciden. Escríbala de nuevo."});
  Messages.clear();
  WriteDemoPicture(empty.path());
  {
    TForm1 form(empty.path(), std::move(*password));
    ASSERT_EQ(Messages.size(), 2);  // the three new files, then the summary of no loan
    for (const char* file : kRegisterFiles) {
      EXPECT_TRUE(Messages.front().contains(QDir(empty.path()).filePath(file))) << file;
    }
  }
  Messages.clear();
  // From now on the files are there: the password is asked once, and the one typed opens them.
  quenda::testing::TDialogAnswers answers({"11223344"});
  password = RegisterPasswordFromDialog(empty.path(), nullptr);
  EXPECT_EQ(answers.labels, QStringList{"Contraseña:"});
  ASSERT_TRUE(password.has_value());
  TForm1 form(empty.path(), std::move(*password));
  // Only the summary of no loan is reported this time, as no file had to be created.
  EXPECT_EQ(Messages, QStringList{"Invalid floating point operation"});
  EXPECT_TRUE(form.tPrestamos.Active());
}

TEST_F(RegisterWindow, AnOldFormatRegisterOpensAndAPostRewritesOnlyThatFile) {
  QTemporaryDir old;
  for (const char* file : kRegisterFiles) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDA_TESTING_DATA "/register-v1/") + file,
                            QDir(old.path()).filePath(file)));
  }
  WriteDemoPicture(old.path());
  const auto version = [&](const char* file) {
    // The byte at offset 8 tells the file's format: 1 in the old files, 2 once a file has been
    // rewritten.
    return static_cast<int>(FileBytes(QDir(old.path()).filePath(file)).at(8));
  };
  {
    TForm1 form(old.path(), "20261215");
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(Summary(form), QStringList({"946", "11352", "1352"}));
    form.TabControl1->setCurrentIndex(0);
    QTest::mouseClick(form.DBNavigator3->Button(dbwidgets::TNavigateBtn::nbEdit), Qt::LeftButton);
    form.tPrestamos.SetFieldValue("Capital", 20000);
    QTest::mouseClick(form.DBNavigator3->Button(dbwidgets::TNavigateBtn::nbPost), Qt::LeftButton);
    EXPECT_EQ(form.tPrestamos.State(), db::TDataSetState::dsBrowse);
  }
  // Read once the window is closed: opening and showing the old files leaves them as they were,
  // and only the table with a post changes format.
  EXPECT_EQ(version(kAgentsFile), 1);
  EXPECT_EQ(version(kClientsFile), 1);
  EXPECT_EQ(version(kLoansFile), 2);
  // The folder now mixes both formats, and must open without a message and with the posted
  // capital.
  TForm1 form(old.path(), "20261215");
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
  EXPECT_EQ(form.tPrestamos.AsInteger("Capital"), 20000);
}

TEST_F(RegisterWindow, TheFilesHoldNoReadableName) {
  // The loans file is left out because a loan holds no name, only its client's Id, a date and
  // numbers.
  for (const char* file : {kAgentsFile, kClientsFile}) {
    const QByteArray bytes = FileBytes(FilePath(file));
    EXPECT_FALSE(bytes.contains("Dulvo")) << file;
    EXPECT_FALSE(bytes.contains("Carla")) << file;
    EXPECT_FALSE(bytes.contains(QString("Méndez").toUtf8())) << file;
  }
}

}  // namespace
}  // namespace quenda::loan_register::testing
