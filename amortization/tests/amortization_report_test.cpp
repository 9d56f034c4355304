// The amortization report on the windowless print object: what the page records, the picture
// under the table, and the runs that must not start or must not stay open.

#include "amortization/amortization_report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "amortization/tests/report_rig.h"
#include "print_object/print_run.h"
#include "testing/reading.h"

namespace quenda::amortization {
namespace {

using namespace testing;

// Gives each test its own empty picture folder, a print object with the window's settings and test
// windows that note what is previewed. The tests then compare the recorded texts, command kinds
// and page image with the expected ones.
class AmortizationReport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected cells depend on this locale: day before month, and a comma as the decimal
    // separator.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ASSERT_TRUE(Folder.isValid());
    TAmortizationReport::ConfigurePrintObject(Prn);
  }
  // The default locale belongs to the whole process, so it is put back for the tests that follow.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // The report is new for each call but Prn is shared, so a second Run in one test also shows that
  // the print object can be used again.
  void Run(const TReportInputs& inputs) {
    TAmortizationReport(Prn, Folder.path()).RunReport(inputs);
  }
  // Either trace counts as open: the print object's own status, or pages still held by the shared
  // print run.
  bool RunIsOpen() const {
    return Prn.PrintingStatus() || print_object::PrintRun().ReportPages != nullptr;
  }
  bool HasPicture() const {
    return std::count(Previewed.Kinds.begin(), Previewed.Kinds.end(), print_object::commGraphic) >
           0;
  }

  QTemporaryDir Folder;
  print_object::TMWPrintObject Prn;
  TPreviewed Previewed;
  QStringList Errors;
  // Built from Previewed and Errors, so it must stay declared after them; it is then also
  // destroyed before them.
  TInstalledTestWindows Windows{Previewed, Errors};
};

TEST_F(AmortizationReport, TheDemoPageCarriesItsTitlesHeadsAndCells) {
  Run(DemoInputs());

  EXPECT_EQ(Previewed.Shown, 1);
  EXPECT_EQ(Previewed.PageCount, 1);
  const std::vector<QString> opening{"Tabla de Amortización",
                                     "Sistema Frances",
                                     "Cuota Fija, Amortización Creciente, Interes Decreciente",
                                     "Fecha del Prestamo: 7/5/23",
                                     "Importe del Prestamo: 10000      Interes: 2% ",
                                     "Periodo: Mensual     Plazo: 12",
                                     "Fecha",
                                     "Cuota",
                                     "Capital",
                                     "Interes",
                                     "Saldo"};
  // Stops the test before the range below could reach past the end; the 11 texts are six title
  // lines and five column heads.
  ASSERT_GE(Previewed.Texts.size(), opening.size());
  EXPECT_EQ(std::vector<QString>(Previewed.Texts.begin(), Previewed.Texts.begin() + 11), opening);

  const std::vector<QStringList> rows = Previewed.Rows(5, 12);
  // The comparisons below index rows 0, 1 and 11, so a short table has to stop the test here.
  ASSERT_EQ(rows.size(), 12u);
  // 10000 - 745.595947265625 is 9254.404052734375, but floats of that size lie 1/1024 apart, so
  // the balance becomes 9254.404296875.
  EXPECT_EQ(rows[0], QStringList({"7/6/23", "945,595947265625", "745,595947265625", "200",
                                  "9254,404296875"}));
  EXPECT_EQ(rows[1], QStringList({"7/7/23", "945,595947265625", "760,507873535156",
                                  "185,088088989258", "8493,896484375"}));
  // The twelfth monthly payment falls a year after 7 May 2023, and its balance keeps the rounding
  // remainder.
  EXPECT_EQ(rows[11][0], "7/5/24");
  EXPECT_EQ(rows[11][4], "0,000732421875");

  for (const char* furniture :
       {"Zentavo", "La Tierra de La Vessa Tárnis", "::La Union de Los Cuatro Elementos en Uno."})
    EXPECT_NE(std::find(Previewed.Texts.begin(), Previewed.Texts.end(), QString(furniture)),
              Previewed.Texts.end())
        << furniture;
  // The page as the preview shows it at 100 %, enlarged as a reader leans in, carries every
  // recorded text legibly.
  QStringList recorded;
  for (const QString& text : Previewed.Texts)
    recorded << text;
  EXPECT_TRUE(
      quenda::testing::ReadsAs(Previewed.Page.scaled(Previewed.Page.size() * 2, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation),
                               recorded.join(' ')));
  // Without "Mirobel.bmp" the table ends with its empty lines and no picture.
  EXPECT_FALSE(HasPicture());
  EXPECT_FALSE(RunIsOpen());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// Guards the step of 2 that PrintAmortizationTable sets over the 1 of ConfigurePrintObject; with 1
// the positions would read 0, 1, 2, 3, 4, 100.
TEST_F(AmortizationReport, TheProgressAdvancesTwoStepsALineAndEndsAtOneHundred) {
  TReportInputs inputs = DemoInputs();
  inputs.TermText = "3";
  Run(inputs);

  // Shown at 0, the column heads and three rows at 2 each, then done.
  EXPECT_EQ(Previewed.ProgressPositions, std::vector<std::int32_t>({0, 2, 4, 6, 8, 100}));
  EXPECT_EQ(Previewed.ProgressPanelColor, gdi::vcl::clAqua);
  EXPECT_TRUE(Previewed.ProgressCancelVisible);
}

TEST_F(AmortizationReport, AnUnmatchedPeriodLeavesTheDateColumnEmpty) {
  TReportInputs inputs = DemoInputs();
  // Not in PeriodNames, so the kind is pkNone and no date is written; the rows below are therefore
  // read as four cells, not five.
  inputs.PeriodText = "Bimestral";
  Run(inputs);

  EXPECT_EQ(Previewed.Texts[5], "Periodo: Bimestral     Plazo: 12");
  const std::vector<QStringList> rows = Previewed.Rows(4, 12);
  ASSERT_EQ(rows.size(), 12u);
  // The same amounts as in the monthly demo: the rate is per period, so the kind affects the dates
  // alone.
  EXPECT_EQ(rows[0],
            QStringList({"945,595947265625", "745,595947265625", "200", "9254,404296875"}));
  EXPECT_EQ(rows[11][3], "0,000732421875");
}

TEST_F(AmortizationReport, MirobelBmpBesideTheProgramIsDrawnAtTheBottomLeftCorner) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QDir(Folder.path()).filePath(kPictureFileName), "BMP"));

  Run(DemoInputs());

  EXPECT_TRUE(HasPicture());
  // 11 by 8.5 inches at 96 pixels per inch. The same scale puts the picture's corner at 48, 768,
  // and the first point sampled is the centre of its 40 by 20 pixels.
  ASSERT_EQ(Previewed.Page.size(), QSize(1056, 816));
  // At the left margin (0.5 inch) and the bottom limit (8 inches), at its own size.
  EXPECT_EQ(Previewed.Page.pixelColor(48 + 20, 768 + 10), QColor(Qt::red));
  // 45 pixels from the left edge is past the picture's width of 40, so a stretched picture would
  // fail here.
  EXPECT_NE(Previewed.Page.pixelColor(48 + 45, 768 + 10), QColor(Qt::red));
}

TEST_F(AmortizationReport, ARateOfZeroIsRefusedBeforeARunOpens) {
  // "000" parses as a number, so the refusal has to come from its value and not from its text.
  for (const char* rate : {"0", "000"}) {
    TReportInputs inputs = DemoInputs();
    inputs.RateText = rate;
    EXPECT_THROW(Run(inputs), EScheduleInput) << rate;
    EXPECT_EQ(Previewed.Shown, 0) << rate;
    EXPECT_FALSE(RunIsOpen()) << rate;
  }
  // The next report runs as usual.
  Run(DemoInputs());
  EXPECT_EQ(Previewed.Shown, 1);
}

TEST_F(AmortizationReport, AFailureWhileRecordingEndsTheRun) {
  QFile damaged(QDir(Folder.path()).filePath(kPictureFileName));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // The file exists, so the report goes on to load it, and the failure comes after the table has
  // been recorded.
  damaged.write("BM not a bitmap");
  damaged.close();

  EXPECT_ANY_THROW(Run(DemoInputs()));
  // The exception skips Quit, so no preview is shown.
  EXPECT_EQ(Previewed.Shown, 0);
  EXPECT_FALSE(RunIsOpen());
}

}  // namespace
}  // namespace quenda::amortization
