// The demo schedule printed by quenda-amortization through a real CUPS queue on the PDF back end
// and read back.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTransform>

#include "amortization/tests/report_rig.h"
#include "testing/cups_pdf.h"
#include "testing/reading.h"

namespace quenda::amortization {
namespace {

using namespace quenda::testing::cups;
using namespace quenda::amortization::testing;

// The back end names the file after the job's title, "Print Preview Test".
const char kJobFile[] = "Print_Preview_Test";

void RemoveEarlierJobs() {
  const QDir folder(PdfOutputFolder());
  for (const QString& name : folder.entryList({"*.pdf"}, QDir::Files)) {
    if (name.contains(kJobFile))
      QFile::remove(folder.filePath(name));
  }
}

TEST(AmortizationCups, TheDemoPageArrivesAsOneLandscapeLetterPageWithItsText) {
  if (PdfQueue().isNull())
    GTEST_SKIP() << "no CUPS queue \"" << kPdfQueue
                 << "\" (scripts/test-services.sh adds it where CUPS can run)";
  RemoveEarlierJobs();
  const TToolRun run =
      RunTool({"--date", "2023-05-07", "--amount", "10000", "--rate", "2", "--period", "Mensual",
               "--term", "12", "--print", "--printer", kPdfQueue},
              LocaleEnvironment("en_US.UTF-8"));
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();

  const QString pdf = WaitForPdf(kJobFile);
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF for the job";
  EXPECT_EQ(PageCountOf(pdf), 1);
  // A landscape Letter job arrives turned on the portrait sheet.
  EXPECT_EQ(PageSizeInPoints(pdf), "612 x 792");
  const QString text = TextOf(pdf);
  for (const char* expected :
       {"Tabla de Amortización", "Zentavo", "La Tierra de La Vessa Tárnis", "Fecha", "Saldo",
        "945.595947265625", "760.507873535156", "0.000732421875", "Page 1 of 1",
        "::La Union de Los Cuatro Elementos en Uno."})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                            << text.toStdString();
  // What a reader sees on the sheet, turned back to landscape, is the text the job carries.
  const QImage sheet = RenderPdfPage(pdf, 1, 200).transformed(QTransform().rotate(90));
  EXPECT_TRUE(quenda::testing::ReadsAs(sheet, text));
  QFile::remove(pdf);
}

}  // namespace
}  // namespace quenda::amortization
