// The progress window of a run: what recording shows on it, its bar, and its Cancel button
// asking "Abort printing?" before the run stops.

#include "print_object/windows/print_bar_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include "platform/printing/printer.h"
#include "platform/printing/virtual_printer.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/windows/print_object_windows.h"
#include "print_object/windows/tests/modal_answer.h"

namespace quenda::print_object::windows {
namespace {

using testing::WhenShown;

// Searches Qt's list of top-level windows because the run hands out no pointer to its progress
// window. A hidden form does not count, so nullptr covers both "never shown" and "closed again";
// the test uses it both ways.
TPrintBarForm* ShownProgress() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* form = dynamic_cast<TPrintBarForm*>(window); form != nullptr && form->isVisible())
      return form;
  }
  return nullptr;
}

TEST(PrintBarForm, RecordingShowsItsCaptionBarAndCancelWhichAsksBeforeStoppingTheRun) {
  // The global printer holds one virtual device, chosen by index 0, so the run needs no real
  // printer on the machine.
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(
      std::vector<std::shared_ptr<printing::TPrinterDevice>>{
          std::make_shared<printing::TVirtualPrinter>(printing::TVirtualPrinterSetup{})},
      0));
  InstallPrintObjectWindows();
  TMWPrintObject prn;
  int cancelled = 0;
  prn.OnCancel = [&](TMWPrintObject&) { ++cancelled; };
  prn.SetShowCancelBtn(true);
  prn.SetProgressBarMax(8);
  prn.SetProgressFormColor(gdi::vcl::clTeal);
  prn.Start();
  TPrintBarForm* form = ShownProgress();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->size(), QSize(287, 87));
  EXPECT_EQ(form->findChild<QLabel*>("PrintCaption")->text(), "Preparing Report.......");
  EXPECT_EQ(form->findChild<QWidget*>("PrintPanel")->palette().color(QPalette::Window),
            QColor(0, 128, 128));
  auto* bar = form->findChild<QProgressBar*>("PrintBar");
  // Two steps of 5 make 10, past the maximum of 8: the bar has to stop at 8 rather than overrun.
  prn.IncBar(5);
  prn.IncBar(5);
  EXPECT_EQ(bar->value(), 8);
  EXPECT_EQ(bar->maximum(), 8);

  // The question hides the window; No goes on, Yes stops the run.
  auto* cancel = form->findChild<QPushButton*>("CancelBtn");
  ASSERT_TRUE(cancel->isVisible());
  std::vector<bool> progressShownWhileAsked;
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    // The answer is registered before the click because the question is asked while click() runs;
    // the status is checked as soon as click() returns. `answer` is captured by value, the other
    // variables by reference.
    WhenShown<QMessageBox>([&, answer](QMessageBox& box) {
      EXPECT_EQ(box.text(), "Abort printing?");
      progressShownWhileAsked.push_back(form->isVisible());
      box.button(answer)->click();
    });
    cancel->click();
    // No must leave the run printing and Yes must end it, so the loop has to put No first.
    EXPECT_EQ(prn.PrintingStatus(), answer == QMessageBox::No);
  }
  EXPECT_EQ(progressShownWhileAsked, (std::vector<bool>{false, false}));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(cancelled, 1);
  // After Yes the run has stopped but its window is still up; it has to be gone once Abort
  // returns.
  prn.Abort();
  EXPECT_EQ(ShownProgress(), nullptr);
  SetPrintWindows(nullptr);
}

}  // namespace
}  // namespace quenda::print_object::windows
