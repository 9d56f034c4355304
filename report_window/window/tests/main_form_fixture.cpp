/*
 * Drives the register and report windows for tests. MakeWindows has to run first: it builds both
 * windows and wraps the preview's state handler, so that each state change is recorded once the
 * window has reacted. TakeStatesSeen hands that record over, while the other helpers open a
 * report, answer a file dialog or move the activation between windows.
 */
#include "report_window/window/tests/main_form_fixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTabBar>

#include "platform/dbwidgets/db_grid.h"
#include "preview/view/preview_control.h"
#include "report_window/window/status_bar.h"

namespace quenda::report_window::testing {

void ChooseInNextFileDialog(const QString& path) {
  AnswerNextDialog<QFileDialog>([path](QFileDialog& dialog) {
    // Typed into the dialog's name field, as a user does.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    // QFileDialog declares done() protected, so the call goes through the base class; being
    // virtual, it still runs the file dialog's own version.
    static_cast<QDialog&>(dialog).done(QDialog::Accepted);
  });
}

void MainFormFixture::SetUp() {
  RegisterFixture::SetUp();
}

void MainFormFixture::TearDown() {
  // The report window goes first because it was built on *form1.
  mainForm.reset();
  form1.reset();
  RegisterFixture::TearDown();
}

void MainFormFixture::MakeWindows(const QStringList& arguments) {
  form1 = OpenWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
  mainForm = std::make_unique<TMainForm>(*form1, arguments, dir.path());
  mainForm->setWindowState(Qt::WindowNoState);
  mainForm->resize(1200, 800);
  // Records the status bar's activity text after the window's own handler has run.
  auto handler = mainForm->PrintPreview->OnStateChange;
  mainForm->PrintPreview->OnStateChange = [this, handler](preview::TPreviewControl& sender) {
    handler(sender);
    const QCursor* cursor = QApplication::overrideCursor();
    // Panel 6 is the activity panel, spActivity in the window's own numbering.
    FStatesSeen.push_back({sender.State(), mainForm->StatusBar->PanelText(6),
                           cursor != nullptr ? std::optional(cursor->shape()) : std::nullopt});
  };
}

void MainFormFixture::OpenReportOnLoan(int row) {
  form1->TabControl1->setCurrentIndex(0);
  const QRect cell = form1->DBGrid3->visualRect(form1->DBGrid3->model()->index(row, 0));
  ASSERT_TRUE(cell.isValid()) << "loan row " << row << " is not shown";
  // The cell's rectangle is in viewport coordinates, so the clicks go to the viewport and not to
  // the grid itself.
  QTest::mouseClick(form1->DBGrid3->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(form1->DBGrid3->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
}

void MainFormFixture::GiveFocusBack() {
  QTest::qWait(100);
  mainForm->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
}

void MainFormFixture::ActivateAgain() {
  if (!FOtherWindow) {
    FOtherWindow = std::make_unique<QWidget>();
    FOtherWindow->resize(200, 100);
  }
  // Activating another window first takes the activation away from the report window, so that it
  // is really activated anew below.
  FOtherWindow->show();
  FOtherWindow->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FOtherWindow.get()));
  FOtherWindow->hide();
  mainForm->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
}

std::vector<MainFormFixture::TStateSeen> MainFormFixture::TakeStatesSeen() {
  // Leaves the record empty, so the next call returns only later states.
  return std::exchange(FStatesSeen, {});
}

}  // namespace quenda::report_window::testing
