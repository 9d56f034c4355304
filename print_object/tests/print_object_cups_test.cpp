// A recorded report printed through a real CUPS queue on the PDF back end and read back: its
// pages, their paper, and its text with each page's own number.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QPrinterInfo>

#include "platform/gdi/font_substitutions.h"
#include "platform/printing/printer.h"
#include "platform/printing/system_printer.h"
#include "platform/printing/tests/cups_pdf.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"

namespace quenda::print_object {
namespace {

using namespace quenda::printing::testing;

TEST(PrintObjectCups, AThreePageReportArrivesAsAThreePagePdfWithItsPageNumbers) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(kPdfQueue);
  if (info.isNull())
    GTEST_SKIP() << "no CUPS queue \"" << kPdfQueue
                 << "\" (scripts/test-services.sh adds it where CUPS can run)";
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(
      std::vector<std::shared_ptr<printing::TPrinterDevice>>{
          std::make_shared<printing::TSystemPrinter>(info)},
      0));
  gdi::InstallFontSubstitutions();
  const QString title = QString("quenda-report-%1").arg(QDateTime::currentMSecsSinceEpoch());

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
    if (page < 3)
      prn.NewPage();
  }
  prn.Quit();

  const QString pdf = WaitForPdf(PdfOutputFolder(), title);
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << title.toStdString();
  // A landscape Letter job arrives turned on the portrait sheet.
  EXPECT_EQ(WaitForPageSize(pdf), "612 x 792");
  EXPECT_EQ(PageCountOf(pdf), 3);
  const QString text = TextOf(pdf);
  for (int page = 1; page <= 3; ++page) {
    EXPECT_TRUE(text.contains(QString("Installment block %1").arg(page))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("Page %1 of 3").arg(page))) << text.toStdString();
  }
  EXPECT_EQ(text.count("Amortization schedule"), 3);
  QFile::remove(pdf);
}

}  // namespace
}  // namespace quenda::print_object
