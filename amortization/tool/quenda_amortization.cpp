// quenda-amortization: TarnisPreview's schedule from the command line, through the same
// computation and report: as CSV on standard output, as the picture of its page, or printed.
#include <QApplication>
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
#include "platform/app/error_handler.h"
#include "platform/app/file_errors.h"
#include "platform/gdi/font_substitutions.h"
#include "platform/printing/printer.h"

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
  QString Printer;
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

// The print object for a run without a window: no preview, progress or print dialog.
void ConfigureWindowless(quenda::print_object::TMWPrintObject& prn) {
  TAmortizationReport::ConfigurePrintObject(prn);
  prn.SetShowProgress(false);
  prn.SetShowPrintDialog(false);
}

void WritePng(const TReportInputs& inputs, const QString& fileName) {
  quenda::print_object::TMWPrintObject prn;
  ConfigureWindowless(prn);
  QImage page;
  prn.PreviewFactory = [&page] { return std::make_unique<TPageSnapshot>(page); };
  TAmortizationReport(prn, QCoreApplication::applicationDirPath()).RunReport(inputs);
  QImageWriter writer(fileName, "png");
  if (page.isNull() || !writer.write(page))
    throw std::runtime_error(quenda::app::FileErrorMessage(quenda::app::TFileFailure::Write,
                                                           fileName, writer.errorString()));
}

void Print(const TReportInputs& inputs, const QString& printerName) {
  quenda::printing::TPrinter& printer = quenda::printing::TPrinter::Global();
  if (!printer.Installed())
    throw std::runtime_error("no printer is installed");
  if (!printerName.isEmpty()) {
    const qsizetype index = printer.Printers().indexOf(printerName);
    if (index < 0)
      throw std::runtime_error(
          QString("there is no printer named \"%1\"").arg(printerName).toStdString());
    printer.SetPrinterIndex(static_cast<int>(index));
  }
  quenda::print_object::TMWPrintObject prn;
  ConfigureWindowless(prn);
  prn.SetPreview(false);
  bool printed = false;
  prn.AfterPrint = [&printed](quenda::print_object::TMWPrintObject&) { printed = true; };
  TAmortizationReport(prn, QCoreApplication::applicationDirPath()).RunReport(inputs);
  if (!printed)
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
  if (!options.Png.isEmpty())
    WritePng(options.Inputs, options.Png);
  if (options.Print)
    Print(options.Inputs, options.Printer);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  quenda::app::PrepareCommandLineTool();
  QApplication application(argc, argv);
  QTextStream err(stderr);
  // What the print object would show in a message box is an error of this run.
  bool failed = false;
  quenda::app::SetMessageSink([&err, &failed](quenda::app::TMessageKind kind, const QString& text) {
    err << "quenda-amortization: " << text << Qt::endl;
    failed = failed || kind == quenda::app::TMessageKind::mkError;
  });
  try {
    const int status = Run(ParseOptions(QApplication::arguments().mid(1)));
    return failed ? 1 : status;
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
