// quenda-amortization: TarnisPreview's schedule from the command line, through the same
// computation and report: as CSV on standard output, as the picture of its page, or printed.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>
#include <map>
#include <stdexcept>

#include "amortization/amortization_report.h"
#include "amortization/amortization_schedule.h"
#include "amortization/page_snapshot.h"
#include "platform/app/command_arguments.h"
#include "platform/app/command_line_tool.h"
#include "platform/app/picture_file.h"
#include "platform/app/safe_file.h"
#include "platform/gdi/font_substitutions.h"
#include "platform/printing/printer.h"
#include "print_object/print_windows.h"

namespace {

using namespace quenda::amortization;
using quenda::app::TArguments;
using quenda::app::TUsageError;

const char kUsage[] =
    "Usage: quenda-amortization LOAN [-o OUT.csv] [--png OUT.png] [--print [--printer NAME]]\n"
    "LOAN is --date YYYY-MM-DD --amount A --rate R --period NAME --term N.\n"
    "Without --png or --print the schedule is written as CSV, to OUT.csv or standard output.\n"
    "A and R are plain decimal numbers (R in percent per period); NAME is one of Diario,\n"
    "Semanal, Quincenal, Mensual, Anual (any other leaves the dates empty); N is 1 to 30.\n"
    "--png writes the page as the preview shows it at 100 %; --print prints it on the named\n"
    "printer or the system's default one.\n";

struct TOptions {
  TReportInputs Inputs;
  QString Csv;
  QString Png;
  bool Print = false;
  std::optional<QString> Printer;
};

TOptions ParseOptions(const QStringList& args) {
  TArguments arguments(args);
  TOptions options;
  std::map<QString, QString> values;
  for (const char* name : {"--date", "--amount", "--rate", "--period", "--term"}) {
    if (const auto value = arguments.Take(name, 1))
      values[name] = value->front();
  }
  options.Csv = arguments.Take("-o", 1).value_or(QStringList{QString()}).front();
  options.Png = arguments.Take("--png", 1).value_or(QStringList{QString()}).front();
  options.Print = arguments.TakeFlag("--print");
  if (const auto printer = arguments.Take("--printer", 1)) {
    if (!options.Print)
      throw TUsageError{"--printer goes with --print"};
    options.Printer = printer->front();
  }
  arguments.Positional(0, 0);  // an option the tool does not know is told before a missing one
  for (const char* required : {"--date", "--amount", "--rate", "--period", "--term"}) {
    if (!values.contains(required))
      throw TUsageError{QString("%1 is required").arg(required)};
  }
  const QString date = values["--date"];
  options.Inputs.AmountText = values["--amount"];
  options.Inputs.RateText = values["--rate"];
  options.Inputs.PeriodText = values["--period"];
  // Spaces or a plus sign would pass the schedule's reading and then show on the page as typed.
  options.Inputs.TermText = values["--term"];
  if (options.Inputs.TermText.contains(QRegularExpression("[\\s+]")))
    throw TUsageError{QString("term is not a whole number: \"%1\"").arg(options.Inputs.TermText)};
  if (!options.Csv.isEmpty() && (options.Print || !options.Png.isEmpty()))
    throw TUsageError{"-o writes the CSV; it does not go with --png or --print"};
  if (!options.Png.isEmpty())
    quenda::app::RequireExtension(options.Png, "png");
  if (!options.Csv.isEmpty())
    quenda::app::RequireExtension(options.Csv, "csv");
  options.Inputs.Disbursement = QDate::fromString(date, "yyyy-MM-dd");
  if (!options.Inputs.Disbursement.isValid())
    throw TUsageError{QString("the date must be a real date as YYYY-MM-DD: \"%1\"").arg(date)};
  return options;
}

void WriteCsv(const std::vector<TScheduleRow>& rows, QIODevice& device) {
  QTextStream out(&device);
  // A point as the decimal separator, whatever the locale: CSV readers split on commas.
  const QLocale c = QLocale::c();
  out << "row,date,cuota,capital,interes,saldo\n";
  for (const TScheduleRow& row : rows) {
    // Years past 9999 too, which Qt's ISO format leaves empty.
    out << row.Number << ',' << (row.DueDate ? c.toString(*row.DueDate, "yyyy-MM-dd") : QString())
        << ',' << FormatAmount(row.Cuota, c) << ',' << FormatAmount(row.Capital, c) << ','
        << FormatAmount(row.Interes, c) << ',' << FormatAmount(row.Saldo, c) << '\n';
  }
  out.flush();
  if (out.status() != QTextStream::Ok)
    throw std::runtime_error("the schedule could not be written");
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

// Records the report and shows it (`preview`, onto the tool's page picture) or prints it.
void RunReport(const TReportInputs& inputs, bool preview) {
  quenda::print_object::TMWPrintObject prn;
  TAmortizationReport::ConfigurePrintObject(prn);
  prn.SetPreview(preview);
  bool printed = false;
  prn.AfterPrint = [&printed](quenda::print_object::TMWPrintObject&) { printed = true; };
  TAmortizationReport(prn, quenda::amortization::PictureFolder()).RunReport(inputs);
  if (!preview && !printed)
    throw std::runtime_error("the page was not printed");
}

int Run(const TOptions& options) {
  // The computation refuses what has no schedule before anything is drawn or printed.
  const std::vector<TScheduleRow> rows = ComputeSchedule(ScheduleInputOf(options.Inputs));
  if (options.Png.isEmpty() && !options.Print) {
    if (options.Csv.isEmpty()) {
      QFile out;
      out.open(stdout, QIODevice::WriteOnly);
      WriteCsv(rows, out);
    } else {
      quenda::app::WriteFileSafely(options.Csv, [&rows](QIODevice& file) { WriteCsv(rows, file); });
    }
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
    quenda::app::SavePictureSafely(options.Png, page);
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
  return quenda::app::RunTool({"quenda-amortization", kUsage}, QGuiApplication::arguments().mid(1),
                              [](const QStringList& args, QTextStream&, QTextStream& err) {
                                const TOptions options = ParseOptions(args);
                                try {
                                  return Run(options);
                                } catch (const EScheduleInput& error) {
                                  // Input the schedule refuses is a misuse, told without the
                                  // usage: its reason says what to change.
                                  err << "quenda-amortization: " << error.what() << '\n';
                                  return 2;
                                }
                              });
}
