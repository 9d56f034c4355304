// Print runs of the print object: page breaks with their events, printing every recorded page,
// direct drawing on a caller's canvas, and what a run leaves behind when it ends.

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/gdi/font_substitutions.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/tests/print_rig.h"

namespace quenda::print_object {
namespace {

using namespace quenda::print_object::testing;

TEST(PrintObjectRun, APageHoldsTheLinesOfItsDetailAreaAndEveryPageIsPrinted) {
  printing::TVirtualPrinter& printer = InstallPrinter(SixHundredDpiPrinter());
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  UseReplayingPreview(prn, previewed, true);
  int closed = 0;
  int opened = 0;
  prn.OnNewPage = [&](TMWPrintObject&) { ++closed; };
  prn.AfterNewPage = [&](TMWPrintObject& sender) {
    ++opened;
    EXPECT_FALSE(sender.AutomaticPaging());  // events run without paging
  };
  prn.SetAutomaticPaging(true);
  prn.SetPaperSize(PAPER_STATEMENT);  // small sheets keep the printed images small
  prn.Start();
  prn.SetFontInformation("Arial", 10, {});
  prn.SetDetailTopBottom(1.0f, 7.5f);
  const Word linesPerPage = prn.GetLinesInDetailArea();
  std::int32_t written = 0;
  while (PrintRun().TotalPages < 3) {
    prn.NextLine();
    prn.WriteLine(1.0f, -2, QString::number(++written));
  }
  EXPECT_EQ(TextsOf(RecordedPage(1)).size(), linesPerPage);
  EXPECT_EQ(TextsOf(RecordedPage(2)).size(), linesPerPage);
  EXPECT_EQ(LastText(RecordedPage(3)).Y(), 1.0f);  // a new page begins on the area's top
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(opened, 2);

  prn.Quit();
  EXPECT_EQ(closed, 3);  // once more for the last page
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(previewed.size(), 3u);
  ASSERT_EQ(printer.Jobs().size(), 1u);
  ASSERT_EQ(printer.Jobs()[0].Pages.size(), 3u);
  EXPECT_EQ(printer.Jobs()[0].Pages[0].size(), QSize(3300, 5100));
  EXPECT_TRUE(printer.Jobs()[0].Ended);
  // The run is over: its document and preview are gone.
  EXPECT_FALSE(prn.PrintingStatus());
  EXPECT_EQ(PrintRun().ReportPages, nullptr);
  EXPECT_EQ(PrintRun().PreviewWindow, nullptr);
}

TEST(PrintObjectRun, ACallersCanvasIsDrawnOnAtOnceAndNothingIsRecorded) {
  InstallPrinter(SixHundredDpiPrinter());
  gdi::InstallFontSubstitutions();
  gdi::vcl::TBitmap image(400, 300);
  TMWPrintObject prn;
  prn.SetPrinterCanvas(&image.Canvas());
  prn.Start();
  EXPECT_EQ(PrintRun().ReportPages, nullptr);
  prn.SetMargins(0.5f, 3.0f, 0.5f, 4.0f);  // the image page: 384 x 288 pixels
  Word width = 0;
  Word height = 0;
  prn.GetPixelsPerPage(width, height);
  EXPECT_EQ(width, 384);
  EXPECT_EQ(height, 288);
  prn.SetFontInformation("Arial", 10, {});
  prn.SetBrushColor(gdi::vcl::clYellow);
  prn.WriteLine(1.0f, 1.5f, "directo");
  prn.SetMeasure(mtMM);
  prn.WriteLine(50.8f, 63.5f, "mm");  // 2 and 2.5 inches
  const Word lineHeight = prn.GetLineHeightPixels();
  prn.Quit();
  EXPECT_FALSE(prn.PrintingStatus());
  EXPECT_EQ(prn.PrinterCanvas(), nullptr);
  const QRect box = BoxOf(image.Image(), Qt::yellow);
  EXPECT_EQ(box.topLeft(), QPoint(96, 144));
  EXPECT_EQ(box.bottom(), 240 + lineHeight - 1);
}

TEST(PrintObjectRun, AWrappedTextKeptOnOnePageStartsANewOneWhenItDoesNotFit) {
  InstallPrinter(SixHundredDpiPrinter());
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  UseReplayingPreview(prn, previewed);
  prn.Start();
  prn.SetFontInformation("Courier New", 10, {});
  prn.SetDetailTopBottom(1.0f, 7.5f);
  const Single width = prn.GetTextWidthInches("abc");
  const Single lineHeight = prn.GetLineHeightInches();
  prn.SetYPosition(7.5f - 2.5f * lineHeight);  // two lines left, three wanted
  prn.WriteLineWrap(1.0f, 1.0f + width, -2, "aaa bbb ccc", true, true);
  EXPECT_EQ(PrintRun().TotalPages, 2);
  EXPECT_TRUE(TextsOf(RecordedPage(1)).empty());
  EXPECT_EQ(TextsOf(RecordedPage(2)), (std::vector<QString>{"aaa", "bbb", "ccc"}));
  EXPECT_EQ(prn.GetYPosition(), 1.0f);  // the kept position is the new page's top
  prn.Abort();
  EXPECT_EQ(PrintRun().ReportPages, nullptr);
  EXPECT_TRUE(previewed.empty());
}

TEST(PrintObjectRun, CancellingWhileRecordingFiresOnCancelWhilePrintingStopsWithoutIt) {
  printing::TVirtualPrinter& printer = InstallPrinter(SixHundredDpiPrinter());
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  int cancelled = 0;
  int printed = 0;
  prn.OnCancel = [&](TMWPrintObject&) { ++cancelled; };
  prn.AfterPrint = [&](TMWPrintObject&) { ++printed; };
  TestWindows().AbortAnswer = true;
  prn.SetPaperSize(PAPER_STATEMENT);

  prn.Start();
  prn.WriteLine(1.0f, 1.0f, "kept");
  prn.OnCancelPrint();
  EXPECT_FALSE(prn.PrintingStatus());
  EXPECT_EQ(cancelled, 1);
  prn.WriteLine(1.0f, 2.0f, "dropped");  // every layout step now does nothing
  EXPECT_EQ(TextsOf(RecordedPage(1)), std::vector<QString>{"kept"});
  prn.Abort();

  // Printing: the Cancel click arrives while the pages go out, after the first one.
  UseReplayingPreview(prn, previewed, true);
  prn.OnFirstPage = [&](TMWPrintObject& sender) {
    QTimer::singleShot(0, [&sender] { sender.OnCancelPrint(); });
  };
  prn.Start();
  prn.NewPage();
  prn.NewPage();
  prn.Quit();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(printed, 1);  // the job is ended normally after the last page printed
  ASSERT_EQ(printer.Jobs().size(), 1u);
  EXPECT_EQ(printer.Jobs()[0].Pages.size(), 1u);
  EXPECT_TRUE(printer.Jobs()[0].Ended);
}

TEST(PrintObjectRun, AnEmptyPagePrintsAnEmptySheetFromTheTopOfTheDetailArea) {
  printing::TVirtualPrinter& printer = InstallPrinter(SixHundredDpiPrinter());
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  UseReplayingPreview(prn, previewed, true);
  Single yAfterEmptyPage = 0;
  prn.OnFirstPage = [&](TMWPrintObject& sender) {
    sender.SetYPosition(5.0f);
    sender.PrintPage(TMWPageList(), 1);
    yAfterEmptyPage = sender.GetYPosition();
  };
  prn.SetPaperSize(PAPER_STATEMENT);
  prn.Start();
  prn.SetDetailTopBottom(2.0f, 7.0f);
  prn.WriteLine(1.0f, 3.0f, "first");
  prn.NewPage();
  prn.NewPage();  // the second page gets nothing
  prn.WriteLine(1.0f, 3.0f, "third");
  prn.Quit();
  EXPECT_EQ(yAfterEmptyPage, 2.0f);
  ASSERT_EQ(printer.Jobs().size(), 1u);
  const std::vector<QImage>& sheets = printer.Jobs()[0].Pages;
  ASSERT_EQ(sheets.size(), 3u);
  QImage blank(sheets[1].size(), sheets[1].format());
  blank.fill(Qt::white);
  EXPECT_EQ(sheets[1], blank);
  EXPECT_NE(sheets[2], blank);
}

}  // namespace
}  // namespace quenda::print_object
