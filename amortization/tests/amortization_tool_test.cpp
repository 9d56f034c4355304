// quenda-amortization: the schedule as CSV, the refusals with status 2, and the demo page's
// picture as docs/ shows it.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "amortization/tests/report_rig.h"

namespace quenda::amortization {
namespace {

using namespace testing;

// Options and values alternate, which With() and the cut in the refusal cases rely on: the first
// eight entries are the four pairs before --term.
const QStringList kDemo{"--date", "2023-05-07", "--amount", "10000",  "--rate",
                        "2",      "--period",   "Mensual",  "--term", "12"};

// A Spanish desktop: a comma as its decimal separator.
QProcessEnvironment SpanishEnvironment() {
  return LocaleEnvironment("es_ES.UTF-8");
}

// Works on its own copy, so kDemo stays as it is. The option must be in the list: its value is
// taken to be the entry right after it.
QStringList With(QStringList args, const QString& option, const QString& value) {
  args[args.indexOf(option) + 1] = value;
  return args;
}

TEST(AmortizationTool, WritesTheScheduleAsCsvWithAPointWhateverTheLocale) {
  const TToolRun run = RunTool(kDemo, SpanishEnvironment());
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Out.startsWith("row,date,cuota,capital,interes,saldo\n"));
  const std::vector<QStringList> rows = CsvRows(run.Out);
  ASSERT_EQ(rows.size(), 12u);
  // CsvRows cuts at each comma, so a decimal comma would turn 945,595947265625 into two cells and
  // fail this comparison, not just look different.
  EXPECT_EQ(rows[0], QStringList({"1", "2023-06-07", "945.595947265625", "745.595947265625", "200",
                                  "9254.404296875"}));
  EXPECT_EQ(rows[1], QStringList({"2", "2023-07-07", "945.595947265625", "760.507873535156",
                                  "185.088088989258", "8493.896484375"}));
  EXPECT_EQ(rows[11][1], "2024-05-07");
  EXPECT_EQ(rows[11][5], "0.000732421875");
  EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
}

TEST(AmortizationTool, AnUnmatchedPeriodLeavesTheDatesEmpty) {
  const TToolRun run = RunTool(With(kDemo, "--period", "Bimestral"));
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  const std::vector<QStringList> rows = CsvRows(run.Out);
  // An empty date still keeps its place between two commas, so the amounts stay in their columns
  // and the cuota is still cell 2.
  ASSERT_EQ(rows.size(), 12u);
  for (const QStringList& row : rows)
    EXPECT_EQ(row[1], "") << row.join(',').toStdString();
  EXPECT_EQ(rows[0][2], "945.595947265625");
}

TEST(AmortizationTool, BadInputEndsWithStatusTwoAndTheReason) {
  struct TCase {
    QStringList Args;
    const char* Reason;
  };
  // The refusals arise at different stages. Option parsing rejects a missing or unknown option, a
  // bad date or a blank in the term; the schedule rejects a rate of 0 or a term of 31. Both must
  // end with status 2. An empty printer name is refused as well, since the option's presence
  // counts and not its value.
  const TCase cases[] = {
      {With(kDemo, "--rate", "0"), "rate must be above 0"},
      {With(kDemo, "--term", "0"), "term must be from 1 to 30"},
      {With(kDemo, "--term", "31"), "term must be from 1 to 30"},
      {With(kDemo, "--term", "doce"), "term is not a whole number"},
      {With(kDemo, "--amount", "10,000"), "amount is not a number"},
      {With(kDemo, "--amount", "-5"), "amount is not a number"},
      {With(kDemo, "--rate", "2%"), "rate is not a number"},
      {With(kDemo, "--date", "2023-02-30"), "date must be a real date"},
      {With(kDemo, "--date", "7/5/2023"), "date must be a real date"},
      {With(kDemo, "--term", " 12"), "term is not a whole number: \" 12\""},
      {kDemo.mid(0, 8), "--term is required"},
      {kDemo + QStringList{"--printer", "QuendaPDF"}, "--printer goes with --print"},
      {kDemo + QStringList{"--printer", ""}, "--printer goes with --print"},
      {kDemo + QStringList{"--colour"}, "unknown option --colour"},
      {kDemo + QStringList{"--png", "out/s.txt"}, "\"out/s.txt\" must end in .png"},
  };
  for (const TCase& c : cases) {
    const TToolRun run = RunTool(c.Args);
    EXPECT_EQ(run.ExitCode, 2) << c.Args.join(' ').toStdString();
    EXPECT_TRUE(run.Err.contains(c.Reason)) << run.Err.toStdString();
    // Input is checked before the CSV header is written, so a refused call must leave standard
    // output empty, without even a heading.
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
  }
}

TEST(AmortizationTool, TheDemoPagesPictureIsTheOneInDocs) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString png = QDir(folder.path()).filePath("demo.png");
  // The locale is part of the picture, since the page shows its figures with the locale's
  // separator. It must be the one named in the regeneration command below.
  const TToolRun run = RunTool(kDemo + QStringList{"--png", png}, SpanishEnvironment());
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Out.isEmpty());

  // A file that cannot be loaded gives a null image of size 0 x 0, which the size check stops. The
  // expected size is 11 * 96 = 1056 by 8.5 * 96 = 816.
  const QImage page(png);
  // Landscape Letter at the screen's 96 dots per inch: the preview at 100 %.
  ASSERT_EQ(page.size(), QSize(1056, 816));
  const QImage documented(QString(QUENDA_DOCS_DIR) + "/amortization-demo.png");
  // Both sides are brought to one format first, because QImage's comparison treats images of
  // different formats as unequal even where their colours agree.
  EXPECT_TRUE(page.convertToFormat(QImage::Format_RGB32) ==
              documented.convertToFormat(QImage::Format_RGB32))
      << "docs/amortization-demo.png is not the demo page: regenerate it with "
         "LC_ALL=es_ES.UTF-8 build/bin/quenda-amortization --date 2023-05-07 --amount 10000 "
         "--rate 2 --period Mensual --term 12 --png docs/amortization-demo.png";
}

TEST(AmortizationTool, AnUnknownPrinterEndsWithStatusOneAndNothingPrinted) {
  // Run selects the printer before it starts the report, so an unknown name ends the tool before a
  // page is recorded.
  const TToolRun run = RunTool(kDemo + QStringList{"--print", "--printer", "NoSuchQueue"});
  EXPECT_EQ(run.ExitCode, 1);
  // Named as unknown, or no printer at all on a machine without CUPS.
  EXPECT_TRUE(run.Err.contains("there is no printer named \"NoSuchQueue\"") ||
              run.Err.contains("no printer is installed"))
      << run.Err.toStdString();
}

TEST(AmortizationTool, APictureThatCannotBeWrittenIsNamed) {
  // The name ends in .png and so passes the option check; the failure comes only when the finished
  // page is saved, hence status 1 and not 2.
  const TToolRun run = RunTool(kDemo + QStringList{"--png", "/nonexistent-folder/demo.png"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Err.contains("/nonexistent-folder/demo.png")) << run.Err.toStdString();
}

}  // namespace
}  // namespace quenda::amortization
