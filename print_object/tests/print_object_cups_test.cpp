// A recorded report printed through a real CUPS queue on the PDF back end and read back: its
// pages, their paper, and its text with each page's own number.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QPrinterInfo>

#include "platform/gdi/font_substitutions.h"
#include "platform/printing/printer.h"
#include "platform/printing/system_printer.h"
#include "print_object/print_object.h"
#include "print_object/tests/print_rig.h"
#include "testing/cups_pdf.h"

namespace quenda::print_object {
namespace {

using namespace quenda::testing::cups;

// Makes the PDF queue the program's printer; false when CUPS has no such queue.
bool UsePdfQueue() {
  const QPrinterInfo info = QPrinterInfo::printerInfo(kPdfQueue);
  // A machine without the queue makes the tests skip and not fail.
  if (info.isNull())
    return false;
  // The program's printer is replaced as a whole, with a list that holds just this queue, so
  // nothing can be sent to another one.
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(
      std::vector<std::shared_ptr<printing::TPrinterDevice>>{
          std::make_shared<printing::TSystemPrinter>(info)},
      0));
  gdi::InstallFontSubstitutions();
  return true;
}

// WaitForPdf finds the job by its title, so each test needs its own. The milliseconds keep a PDF
// left by an earlier run from being taken for this one.
QString UniqueTitle() {
  return QString("quenda-report-%1").arg(QDateTime::currentMSecsSinceEpoch());
}

TEST(PrintObjectCups, AThreePageReportArrivesAsAThreePagePdfWithItsPageNumbers) {
  if (!UsePdfQueue())
    GTEST_SKIP() << "no CUPS queue \"" << kPdfQueue
                 << "\" (scripts/test-services.sh adds it where CUPS can run)";
  const QString title = UniqueTitle();

  TMWPrintObject prn;
  prn.SetTitle(title);
  prn.SetOrientation(poLandscape);
  prn.SetPrintPageNumbers(true);
  prn.Start();
  prn.SetFontInformation("Arial", 12, {});
  prn.SetHeaderInformation(1, 0.6f, "Amortization schedule", 1, "Arial", 14, {});
  prn.SetHeaderDimensions(0.5f, 0.5f, 10.5f, 0.9f, true, 1, 230);
  prn.SetPageNumberInformation(7.6f, "Page %d", 1, true, "Arial", 10, {});
  for (int page = 1; page <= 3; ++page) {
    prn.WriteLine(1.0f, 2.0f, QString("Installment block %1").arg(page));
    prn.DrawLine(1.0f, 2.5f, 9.0f, 2.5f, 2);
    // NewPage stands only between pages. A call after the third would record a fourth, empty page.
    if (page < 3)
      prn.NewPage();
  }
  // Printing happens inside this call, so the PDF cannot be waited for any earlier.
  prn.Quit();

  const QString pdf = WaitForPdf(title);
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << title.toStdString();
  // A landscape Letter job arrives turned on the portrait sheet.
  EXPECT_EQ(PageSizeInPoints(pdf), "612 x 792");
  EXPECT_EQ(PageCountOf(pdf), 3);
  const QString text = TextOf(pdf);
  for (int page = 1; page <= 3; ++page) {
    EXPECT_TRUE(text.contains(QString("Installment block %1").arg(page))) << text.toStdString();
    // The total can be right on page 1 because the whole report is recorded before its first page
    // is printed.
    EXPECT_TRUE(text.contains(QString("Page %1 of 3").arg(page))) << text.toStdString();
  }
  // The header is set once, and each page break and the final Quit write it again, hence three.
  EXPECT_EQ(text.count("Amortization schedule"), 3);
  QFile::remove(pdf);
}

TEST(PrintObjectCups, PagesTwoToThreeOfFiveArePrintedWithTheirOwnNumbers) {
  if (!UsePdfQueue())
    GTEST_SKIP() << "no CUPS queue \"" << kPdfQueue << "\"";
  const QString title = UniqueTitle();
  TMWPrintObject prn;
  prn.SetTitle(title);
  std::vector<QImage> previewed;
  testing::UseReplayingPreview(prn, previewed, true);
  testing::TestWindows().ChosenPages = std::pair{2, 3};  // in the print dialog
  prn.SetPrintPageNumbers(true);
  prn.Start();
  prn.SetPageNumberInformation(9.0f, "Page %d", 1, true, "Arial", 10, {});
  for (int page = 1; page <= 5; ++page) {
    prn.WriteLine(1.0f, 2.0f, QString("Body %1").arg(page));
    if (page < 5)
      prn.NewPage();
  }
  prn.Quit();

  const QString pdf = WaitForPdf(title);
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << title.toStdString();
  EXPECT_EQ(PageSizeInPoints(pdf), "612 x 792");
  EXPECT_EQ(PageCountOf(pdf), 2);
  const QString text = TextOf(pdf);
  // The numbers are those of the recorded report: the first printed sheet says 2 of 5, not 1 of 2.
  EXPECT_TRUE(text.contains("Page 2 of 5")) << text.toStdString();
  EXPECT_TRUE(text.contains("Page 3 of 5")) << text.toStdString();
  EXPECT_TRUE(text.contains("Body 3")) << text.toStdString();
  // Bodies 1 and 4 lie just outside the range on either side, so a range shifted by one page would
  // show up here.
  EXPECT_FALSE(text.contains("Body 1")) << text.toStdString();
  EXPECT_FALSE(text.contains("Body 4")) << text.toStdString();
  // The printing progress: a half for each page, then the end.
  const std::vector<std::int32_t>& progress = testing::TestWindows().ProgressPositions;
  // Must hold before end() - 3 is formed below. The step is 100 / (3 + 1 - 2) = 50, so the two
  // pages give 50 and 100, and the update after the page loop gives 100 once more.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(std::vector<std::int32_t>(progress.end() - 3, progress.end()),
            (std::vector<std::int32_t>{50, 100, 100}));
  QFile::remove(pdf);
}

TEST(PrintObjectCups, AnEmptyPageArrivesAsAnEmptySheetBetweenItsNeighbours) {
  if (!UsePdfQueue())
    GTEST_SKIP() << "no CUPS queue \"" << kPdfQueue << "\"";
  const QString title = UniqueTitle();
  TMWPrintObject prn;
  prn.SetTitle(title);
  prn.Start();
  prn.SetFontInformation("Arial", 12, {});
  prn.WriteLine(1.0f, 2.0f, "Before the empty page");
  prn.NewPage();
  // The first call closes the page with text, the second closes a page nothing was written on. No
  // header or page number is set, so that page has to stay white.
  prn.NewPage();
  prn.WriteLine(1.0f, 2.0f, "After the empty page");
  prn.Quit();

  const QString pdf = WaitForPdf(title);
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << title.toStdString();
  // An assertion that stops the test, because pages 2 and 3 are rendered below.
  ASSERT_EQ(PageCountOf(pdf), 3);
  const QString text = TextOf(pdf);
  EXPECT_TRUE(text.contains("Before the empty page")) << text.toStdString();
  EXPECT_TRUE(text.contains("After the empty page")) << text.toStdString();
  // Both images get the same pixel format, since QImage compares format as well as content.
  QImage empty = RenderPdfPage(pdf, 2, 30).convertToFormat(QImage::Format_RGB32);
  QImage blank(empty.size(), empty.format());
  blank.fill(Qt::white);
  // A failed rendering would give a null image, and the blank made from its size would be null
  // too, so the comparison alone would pass.
  EXPECT_FALSE(empty.isNull());
  EXPECT_EQ(empty, blank);
  // The counterpart: a page with text must differ from the blank, which shows that the rendering
  // picks up what was printed.
  EXPECT_NE(RenderPdfPage(pdf, 3, 30).convertToFormat(QImage::Format_RGB32), blank);
  QFile::remove(pdf);
}

}  // namespace
}  // namespace quenda::print_object
