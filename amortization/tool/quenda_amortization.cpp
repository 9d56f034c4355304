// quenda-amortization: TarnisPreview's schedule from the command line, through the same
// computation and report: as CSV on standard output, as the picture of its page, or printed.
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "amortization/amortization_report.h"
#include "amortization/amortization_schedule.h"
#include "amortization/page_snapshot.h"
#include "platform/app/command_line_tool.h"
#include "platform/app/file_errors.h"
#include "platform/gdi/font_substitutions.h"
#include "platform/printing/printer.h"
#include "print_object/print_windows.h"

namespace {

using namespace quenda::amortization;

const char kUsage[] =
    "usage: quenda-amortization --date YYYY-MM-DD --amount A --rate R --period NAME --term N\n"
    "                          [--png OUT.png] [--print [--printer NAME]]\n"
    "  Without --png or --print the schedule is written to standard output as CSV.\n"
    "  A and R are plain decimal numbers (R in percent per period); NAME is one of Diario,\n"
    "  Semanal, Quincenal, Mensual, Anual (any other leaves the dates empty); N is 1 to 30.\n"
    "  --png writes the page as the preview shows it at 100 %; --print prints it on the named\n"
    "  printer or the system's default one.\n";

// Input that is not what the program takes: exit status 2.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TOptions {
  TReportInputs Inputs;
  QString Png;
  bool Print = false;
  std::optional<QString> Printer;
};

TOptions ParseOptions(QStringList args) {
  const QStringList valued{"--date", "--amount", "--rate",   "--period",
                           "--term", "--png",    "--printer"};
  std::map<QString, QString> values;
  TOptions options;
  while (!args.isEmpty()) {
    const QString name = args.takeFirst();
    if (name == "--print") {
      options.Print = true;
    } else if (valued.contains(name) && !args.isEmpty() && !values.contains(name)) {
      values[name] = args.takeFirst();
    } else {
      throw EUsage(QString("unexpected argument \"%1\"").arg(name).toStdString());
    }
  }
  for (const char* required : {"--date", "--amount", "--rate", "--period", "--term"}) {
    if (!values.contains(required))
      throw EUsage(QString("%1 is missing").arg(required).toStdString());
  }
  if (values.contains("--printer") && !options.Print)
    throw EUsage("--printer goes with --print");
  const QString date = values["--date"];
  options.Inputs.Disbursement = QDate::fromString(date, "yyyy-MM-dd");
  if (!options.Inputs.Disbursement.isValid())
    throw EUsage(
        QString("the date must be a real date as YYYY-MM-DD: \"%1\"").arg(date).toStdString());
  options.Inputs.AmountText = values["--amount"];
  options.Inputs.RateText = values["--rate"];
  options.Inputs.PeriodText = values["--period"];
  options.Inputs.TermText = values["--term"];
  options.Png = values["--png"];
  if (values.contains("--printer"))
    options.Printer = values["--printer"];
  return options;
}

void WriteCsv(const std::vector<TScheduleRow>& rows) {
  QTextStream out(stdout);
  // A point as the decimal separator, whatever the locale: CSV readers split on commas.
  const QLocale c = QLocale::c();
  out << "row,date,cuota,capital,interes,saldo\n";
  for (const TScheduleRow& row : rows) {
    out << row.Number << ',' << (row.DueDate ? row.DueDate->toString(Qt::ISODate) : QString())
        << ',' << FormatAmount(row.Cuota, c) << ',' << FormatAmount(row.Capital, c) << ','
        << FormatAmount(row.Interes, c) << ',' << FormatAmount(row.Saldo, c) << '\n';
  }
}

// The runs of this tool have no windows: the preview keeps the page it shows, every page is
// printed without a dialog, and what a run reports as failed is said on standard error and
// fails the tool.
class TToolWindows : public quenda::print_object::TWindowlessRun {
 public:
  TToolWindows(QImage& page, bool& failed) : FPage(page), FFailed(failed) {}
  std::unique_ptr<quenda::print_object::TPreviewSurface> MakePreview() override {
    return std::make_unique<TPageSnapshot>(FPage);
  }
  void ShowError(const QString& text) override {
    QTextStream(stderr) << "quenda-amortization: " << text << Qt::endl;
    FFailed = true;
  }

 private:
  QImage& FPage;
  bool& FFailed;
};

void WritePng(const QImage& page, const QString& fileName) {
  QImageWriter writer(fileName, "png");
  if (page.isNull() || !writer.write(page))
    throw std::runtime_error(quenda::app::FileErrorMessage(quenda::app::TFileFailure::Write,
                                                           fileName, writer.errorString()));
}

// Records the report and shows it (`preview`, onto the tool's page picture) or prints it.
void RunReport(const TReportInputs& inputs, bool preview) {
  quenda::print_object::TMWPrintObject prn;
  TAmortizationReport::ConfigurePrintObject(prn);
  prn.SetPreview(preview);
  bool printed = false;
  prn.AfterPrint = [&printed](quenda::print_object::TMWPrintObject&) { printed = true; };
  TAmortizationReport(prn, QCoreApplication::applicationDirPath()).RunReport(inputs);
  if (!preview && !printed)
    throw std::runtime_error("the page was not printed");
}

int Run(const TOptions& options) {
  // The computation refuses what has no schedule before anything is drawn or printed.
  const std::vector<TScheduleRow> rows = ComputeSchedule(ScheduleInputOf(options.Inputs));
  if (options.Png.isEmpty() && !options.Print) {
    WriteCsv(rows);
    return 0;
  }
  quenda::gdi::InstallFontSubstitutions();
  QImage page;
  bool failed = false;
  quenda::print_object::SetPrintWindows(std::make_unique<TToolWindows>(page, failed));
  if (!options.Png.isEmpty()) {
    RunReport(options.Inputs, true);
    if (failed)
      return 1;
    WritePng(page, options.Png);
  }
  if (options.Print) {
    quenda::printing::TPrinter::Global().SelectNamed(options.Printer);
    RunReport(options.Inputs, false);
  }
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  quenda::app::PrepareCommandLineTool();
  QGuiApplication application(argc, argv);
  QTextStream err(stderr);
  try {
    return Run(ParseOptions(QGuiApplication::arguments().mid(1)));
  } catch (const EUsage& error) {
    err << "quenda-amortization: " << error.what() << '\n' << kUsage;
    return 2;
  } catch (const EScheduleInput& error) {
    err << "quenda-amortization: " << error.what() << '\n';
    return 2;
  } catch (const std::exception& error) {
    err << "quenda-amortization: " << error.what() << '\n';
    return 1;
  }
}
