// The progress of a run, the print dialog's choice of pages, and clearing a caller's canvas.

#include <gtest/gtest.h>

#include "platform/printing/printer.h"
#include "print_object/print_errors.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/print_strings.h"
#include "print_object/tests/print_rig.h"

namespace quenda::print_object {
namespace {

using namespace quenda::print_object::testing;
using namespace quenda::gdi::vcl;

// A run of `pages` pages on Statement sheets, each page numbered.
void RecordPages(TMWPrintObject& prn, int pages) {
  // Paper and the numbering switch are set before Start. The format given afterwards is not enough
  // by itself: page numbers are recorded only with the switch on.
  prn.SetPaperSize(PAPER_STATEMENT);
  prn.SetPrintPageNumbers(true);
  prn.Start();
  prn.SetPageNumberInformation(8.0f, "Page %d", 1, true, "Arial", 10, {});
  for (int page = 1; page <= pages; ++page) {
    prn.WriteLine(1.0f, 2.0f, QString("Body %1").arg(page));
    // Only between pages. Quit closes the last one, and another NewPage would add an empty sheet
    // and upset the page counts the tests rely on.
    if (page < pages)
      prn.NewPage();
  }
}

TEST(PrintObjectProgress, RecordingShowsTheProgressAsSetAndItsBarStopsAtItsMaximum) {
  InstallPrinter(SixHundredDpiPrinter());
  TTestWindows& windows = TestWindows();
  TMWPrintObject prn;
  // The defaults, read before anything is set: progress shown, its own background colour, and a
  // full-size start percentage.
  EXPECT_TRUE(prn.ShowProgress());
  EXPECT_EQ(prn.ProgressFormColor(), clInfoBk);
  EXPECT_EQ(prn.StartPercent(), P6_Full);
  prn.SetProgressFormColor(clTeal);
  prn.SetProgressTextColor(clYellow);
  prn.SetShowCancelBtn(true);
  prn.SetProgressBarMax(10);
  prn.SetProgressBarInc(4);
  prn.Start();
  ASSERT_NE(windows.Progress, nullptr);
  // Refers to the state of this run's progress, which is gone after Abort, so it is not used below
  // that call.
  const TProgressState& progress = *windows.Progress;
  EXPECT_TRUE(progress.Showing());
  EXPECT_EQ(progress.PanelColor(), clTeal);
  EXPECT_EQ(progress.TextColor(), clYellow);
  EXPECT_TRUE(progress.CancelVisible());
  EXPECT_EQ(progress.CancelCaption(), "Cancel");
  EXPECT_EQ(progress.DisplayText(), "Preparing Report.......");
  EXPECT_EQ(progress.Max(), 10);

  // Increment moves by the step of 4 and IncBar by its argument: 4, then 4 + 3 = 7. The next step
  // would give 11 and is held at the maximum of 10.
  prn.Increment();
  prn.IncBar(3);
  EXPECT_EQ(progress.Position(), 7);
  prn.Increment();
  EXPECT_EQ(progress.Position(), 10);  // not 11
  // UpdateBar sets the position and does not add to it. From 2, with the maximum raised to 20, an
  // advance of 30 would reach 32 and stops at 20.
  prn.UpdateBar(2);
  prn.SetProgressMax(20);
  prn.IncBar(30);
  EXPECT_EQ(progress.Position(), 20);
  // 70000 does not fit in 16 bits. The call fails without moving the bar, so it leaves no entry in
  // the list below.
  EXPECT_THROW(prn.SetProgressMax(70000), ERangeError);
  EXPECT_EQ(windows.ProgressPositions, (std::vector<std::int32_t>{0, 4, 7, 10, 2, 20}));

  prn.Abort();
  EXPECT_EQ(windows.Progress, nullptr);
  prn.UpdateBar(5);  // no run: nothing to move
  EXPECT_EQ(windows.ProgressPositions.size(), 6u);
}

TEST(PrintObjectProgress, WithoutProgressOrCancelButtonNoneIsShown) {
  InstallPrinter(SixHundredDpiPrinter());
  TTestWindows& windows = TestWindows();
  TMWPrintObject prn;
  prn.Start();
  ASSERT_NE(windows.Progress, nullptr);
  EXPECT_FALSE(windows.Progress->CancelVisible());
  prn.Abort();

  // The setting is changed between runs, as the progress is created by Start.
  prn.SetShowProgress(false);
  prn.Start();
  EXPECT_EQ(windows.Progress, nullptr);
  prn.Increment();
  prn.Quit();
  // The single 0 comes from the first run. Neither Increment nor Quit reports a position when
  // there is no progress to show.
  EXPECT_EQ(windows.ProgressPositions, std::vector<std::int32_t>{0});
}

TEST(PrintObjectProgress, PrintingPagesTwoToThreeOfFiveReportsFiftyThenAHundred) {
  printing::TVirtualPrinter& printer = InstallPrinter(SixHundredDpiPrinter());
  TTestWindows& windows = TestWindows();
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  UseReplayingPreview(prn, previewed, true);
  // What the user picks in the dialog. Only these two of the five recorded pages go to the
  // printer.
  windows.ChosenPages = std::pair{2, 3};
  std::vector<bool> cancelShown;
  // Runs when the first page is printed. The button was not asked for with SetShowCancelBtn, and
  // without that it stays hidden while recording.
  prn.OnFirstPage = [&](TMWPrintObject&) {
    cancelShown.push_back(windows.Progress->CancelVisible());
  };
  RecordPages(prn, 5);
  prn.Quit();

  ASSERT_EQ(windows.OfferedRanges.size(), 1u);
  // The dialog is offered the whole report, from page 1 to page 5, with all of it preselected.
  const TPageRange offered = windows.OfferedRanges[0];
  EXPECT_EQ(std::tuple(offered.MinPage, offered.MaxPage, offered.FromPage, offered.ToPage),
            std::tuple(1, 5, 1, 5));
  ASSERT_EQ(printer.Jobs().size(), 1u);
  EXPECT_EQ(printer.Jobs()[0].Pages.size(), 2u);
  // Recording starts at 0; printing starts again at 0, a half per page, 100 at the end.
  EXPECT_EQ(windows.ProgressPositions, (std::vector<std::int32_t>{0, 0, 50, 100, 100}));
  EXPECT_EQ(windows.ProgressTexts,
            (std::vector<QString>{LoadStr(sPreparingReport), LoadStr(sPrintingReport)}));
  EXPECT_EQ(cancelShown, std::vector<bool>{true});  // printing can always be cancelled
  EXPECT_EQ(windows.Progress, nullptr);
}

TEST(PrintObjectProgress, TheDialogCancelledPrintsNothingAndWithoutDialogEveryPageIsPrinted) {
  printing::TVirtualPrinter& printer = InstallPrinter(SixHundredDpiPrinter());
  const printing::TDeviceMode before = printer.DeviceMode();
  TTestWindows& windows = TestWindows();
  struct Case {
    bool showDialog;
    bool cancelled;
    std::size_t offered;
    std::size_t sheets;  // 0: no job at all
  };
  // An empty choice stands for a cancelled dialog. In the second case the dialog is off, no range
  // is offered, and the pair of zeros has no effect: all three pages are printed.
  for (const Case& c : {Case{true, true, 1, 0}, Case{false, false, 0, 3}}) {
    windows.OfferedRanges.clear();
    windows.ChosenPages = c.cancelled ? std::nullopt : std::optional(std::pair{0, 0});
    // Both cases use the same printer and its jobs add up, so only the difference belongs to this
    // case.
    const std::size_t jobs = printer.Jobs().size();
    int beforePrint = 0;
    TMWPrintObject prn;
    prn.BeforePrint = [&](TMWPrintObject&) { ++beforePrint; };
    prn.SetShowPrintDialog(c.showDialog);
    // Differs from the printer's own orientation, so that the comparison with the mode saved at
    // the start can show whether it was put back.
    prn.SetOrientation(poLandscape);
    RecordPages(prn, 3);
    prn.Quit();
    EXPECT_EQ(windows.OfferedRanges.size(), c.offered);
    EXPECT_EQ(printer.Jobs().size() - jobs, c.sheets == 0 ? 0u : 1u);
    if (c.sheets != 0) {
      EXPECT_EQ(printer.Jobs().back().Pages.size(), c.sheets);
    }
    // BeforePrint belongs to the printing, not to the run: a cancelled dialog must not raise it.
    EXPECT_EQ(beforePrint, c.sheets == 0 ? 0 : 1);
    // The run is cleaned up and the printer has its own paper back.
    EXPECT_FALSE(prn.PrintingStatus());
    EXPECT_EQ(PrintRun().ReportPages, nullptr);
    EXPECT_EQ(printer.DeviceMode().PaperSize, before.PaperSize);
    EXPECT_EQ(printer.DeviceMode().Orientation, before.Orientation);
  }
}

TEST(PrintObjectProgress, TheDialogsPrinterOrientationIsTakenAndTheReportKeepsItsPaper) {
  printing::TVirtualPrinter& printer = InstallPrinter(SixHundredDpiPrinter());
  TTestWindows& windows = TestWindows();
  // The user turns the paper and picks another paper in the dialog.
  windows.ChosenPages.reset();
  struct TTurningWindows : TTestWindows {
    // Acts as a user who changes the device mode while the dialog is open and then confirms. The
    // page range is left as offered, so the whole report is printed.
    bool ExecutePrintDialog(printing::TPrinter& printer, TPageRange&) override {
      printing::TDeviceMode mode;
      mode.Fields = printing::TDeviceMode::dmOrientation | printing::TDeviceMode::dmPaperSize;
      mode.Orientation = printing::TDeviceMode::kLandscape;
      mode.PaperSize = 9;  // A4
      printer.Device()->SetDeviceMode(mode);
      return true;
    }
  };
  // Has to be in place before the run, since Quit asks the installed windows for the dialog.
  SetPrintWindows(std::make_unique<TTurningWindows>());
  TMWPrintObject prn;
  RecordPages(prn, 1);
  prn.Quit();
  ASSERT_EQ(printer.Jobs().size(), 1u);
  // Statement (5.5 x 8.5 inches) turned, at 600 dpi.
  EXPECT_EQ(printer.Jobs()[0].Pages[0].size(), QSize(5100, 3300));
}

TEST(PrintObjectProgress, ClearingTheCanvasFillsOnlyACallersImageAndKeepsTheBrush) {
  InstallPrinter(SixHundredDpiPrinter());
  TBitmap image(400, 300);
  TMWPrintObject prn;
  prn.SetPrinterCanvas(&image.Canvas());
  prn.Start();
  prn.SetMargins(0.5f, 3.0f, 0.5f, 4.0f);  // right and bottom margins at 384 and 288 pixels
  // A colour that neither clearing call uses. It must still be the brush colour after all the
  // fills.
  image.Canvas().Brush().SetColor(clYellow);
  // Reading the image ends the canvas's drawing; the canvas takes it up again.
  const auto boxOf = [&image](QColor color) {
    const QRect box = BoxOf(image.Image(), color);
    // Called for its effect alone: it takes drawing up again after Image() has ended it, so that
    // the next clearing call has a canvas to draw on.
    image.Canvas();
    return box;
  };
  prn.ClearCanvas(clBlue);
  // The fill starts at the image's corner and not at the left and top margins; only the right and
  // bottom margins limit it, and both are exclusive.
  EXPECT_EQ(boxOf(Qt::blue), QRect(0, 0, 384, 288));
  struct Case {
    MeasureType unit;
    std::int32_t x1, y1, x2, y2;
  };
  for (const Case& c :
       {Case{mtInches, 1, 1, 2, 2}, Case{mtMM, 25, 25, 51, 51}, Case{mtPixels, 96, 96, 192, 192}}) {
    SCOPED_TRACE(c.unit);
    prn.SetMeasure(c.unit);
    prn.ClearCanvasArea(c.x1, c.y1, c.x2, c.y2, clRed);
    // 25 and 51 mm are 94.49 and 192.76 pixels.
    const int low = c.unit == mtMM ? 94 : 96;
    // QPoint corners are inclusive, so an area up to 192 ends at pixel 191. 51 mm truncates to 192
    // as well, which is why only the low edge differs between the units.
    EXPECT_EQ(boxOf(Qt::red), QRect(QPoint(low, low), QPoint(191, 191)));
    // Covers the red area again; otherwise the next case would measure the union of both.
    prn.ClearCanvas(clBlue);
  }
  EXPECT_EQ(image.Canvas().Brush().Color(), clYellow);
  prn.Quit();

  // Outside direct image drawing there is nothing to clear.
  std::vector<QImage> previewed;
  // The same object now records for a preview, and its page is not the caller's image, so
  // ClearCanvas must leave it alone.
  UseReplayingPreview(prn, previewed);
  prn.Start();
  TBitmap& page = PrintRun().PreviewWindow->GetCurrentPage();
  prn.ClearCanvas(clBlue);
  EXPECT_TRUE(BoxOf(page.Image(), Qt::blue).isEmpty());
  prn.Abort();
}

TEST(PrintObjectProgress, CancellingHidesTheProgressWhileAskingAndShowsItAgain) {
  InstallPrinter(SixHundredDpiPrinter());
  std::vector<bool> showingWhileAsked;
  struct TAskingWindows : TTestWindows {
    // The windows object is handed over below, so it writes its findings to a vector that the test
    // keeps.
    std::vector<bool>* Showing = nullptr;
    bool AskAbortPrinting() override {
      // Noted at the very moment of the question; after OnCancelPrint returns, the progress is
      // showing again and the difference could no longer be seen.
      Showing->push_back(Progress->Showing());
      return false;
    }
  };
  auto windows = std::make_unique<TAskingWindows>();
  // Must come before the move, which leaves this pointer empty. From then on the windows are
  // reached through TestWindows().
  windows->Showing = &showingWhileAsked;
  SetPrintWindows(std::move(windows));
  TMWPrintObject prn;
  prn.Start();
  prn.OnCancelPrint();
  EXPECT_EQ(showingWhileAsked, std::vector<bool>{false});
  EXPECT_TRUE(TestWindows().Progress->Showing());
  EXPECT_TRUE(prn.PrintingStatus());  // No keeps the run going
  prn.Abort();
}

}  // namespace
}  // namespace quenda::print_object
