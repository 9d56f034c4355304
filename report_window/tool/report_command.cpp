#include "report_window/tool/report_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "loan_register/installment_summary.h"
#include "loan_register/loan_tables.h"
#include "loan_register/register_password.h"
#include "platform/app/error_handler.h"
#include "platform/app/file_errors.h"
#include "platform/app/general_format.h"
#include "platform/app/password_setting.h"
#include "platform/printing/printer.h"
#include "platform/richtext/rtf_reader.h"
#include "preview/document/preview_document.h"
#include "preview/tool/pages_commands.h"
#include "report_window/report/master_report.h"
#include "report_window/report/register_report_data.h"
#include "report_window/report/report_defaults.h"
#include "report_window/tool/report_output.h"

namespace quenda::report::tool {

namespace {

constexpr char kRegisterPicture[] = "Quenda.bmp";

void OpenRegister(loan_register::TLoanStore& store, const QString& folder) {
  if (!loan_register::RegisterFilesExist(folder)) {
    throw std::runtime_error(QStringLiteral("no register in \"%1\": run quenda-register init first")
                                 .arg(folder)
                                 .toStdString());
  }
  std::optional<QString> password = loan_register::RegisterPasswordFromTerminal(folder);
  if (!password) {
    throw std::runtime_error("no database password: set QUENDA_DB_PASSWORD");
  }
  try {
    store.OpenForReading(folder, *password);
  } catch (...) {
    app::WipeString(*password);
    throw;
  }
  app::WipeString(*password);
}

// The register's picture; none leaves its place blank, as in the window.
QImage ReadPicture(const QString& fileName) {
  QImage picture;
  if (QFileInfo::exists(fileName) && !picture.load(fileName)) {
    throw std::runtime_error(app::FileErrorMessage(app::TFileFailure::Open, fileName));
  }
  return picture;
}

// The rich-text file named, else the register's own when it is there; none keeps the default.
std::unique_ptr<QTextDocument> ReadRichText(const TReportOptions& options, QTextStream& progress) {
  QString fileName = options.RichTextFile;
  if (fileName.isEmpty()) {
    fileName = RichTextFileIn(options.RegisterFolder);
    if (fileName.isEmpty()) {
      return nullptr;
    }
  }
  try {
    richtext::TRtfDocument document = richtext::ReadRtfFile(fileName);
    for (const QString& warning : document.Warnings) {
      progress << "quenda-report: " << fileName << ": " << warning << Qt::endl;
    }
    return std::move(document.Document);
  } catch (const richtext::ERtfError& error) {
    throw std::runtime_error(fileName.toStdString() + ": " + error.what());
  }
}

void PrintReport(preview::TPreviewDocument& document, bool wait, QTextStream& out) {
  bool finished = false;
  document.OnAfterPrint = [&finished](preview::TPreviewDocument&) {
    finished = !preview::TPreviewDocument::Printer().Aborted();
  };
  document.Print();
  document.OnAfterPrint = nullptr;
  if (!finished) {
    throw std::runtime_error("the print job was aborted");
  }
  const QString requestId = preview::TPreviewDocument::Printer().LastRequestId();
  if (preview::tool::ReportRequest(requestId, wait, out) != 0) {
    throw std::runtime_error(
        QStringLiteral("the print job %1 did not complete").arg(requestId).toStdString());
  }
}

// The paper of the page-setup dialog: the paper's portrait size with the report's margins.
preview::TPageSetupParameters PageSetupFor(preview::TPreviewDocument& document,
                                           const preview::TPageSetupParameters& margins,
                                           preview::TPaperType paper) {
  preview::TPageSetupParameters setup = margins;
  document.GetPaperTypeSize(paper, setup.PageWidth, setup.PageHeight, preview::mmHiMetric);
  return setup;
}

// Builds one loan's report into the report's document; the reason when it fails.
class TLoanReports {
 public:
  TLoanReports(const TReportOptions& options, QTextStream& progress) : FReport(FDocument) {
    OpenRegister(FStore, options.RegisterFolder);
    FPicture = ReadPicture(QDir(options.RegisterFolder).filePath(kRegisterPicture));
    if (const auto richText = ReadRichText(options, progress)) {
      FReport.SetRichText(*richText);
    }
    // A few pages in memory are enough: each report is written, then dropped.
    FDocument.SetCacheSize(2);
    FDocument.SetUnits(options.Units);
    PrepareReportDocument(FDocument);
    FReport.SetUnitsCaption(UnitsMenuCaption(options.Units));
    FReport.SetPageSetup(PageSetupFor(FDocument, FReport.PageSetup(), options.Paper));
  }

  int LoanCount() const { return FStore.tPrestamos.RecordCount(); }
  preview::TPreviewDocument& Document() { return FDocument; }
  const TMasterReportData& Data() const { return FReport.Data(); }

  void Build(int loanNumber) {
    if (!SelectLoan(FStore, loanNumber)) {
      // The caller names the loan already.
      throw std::runtime_error(QStringLiteral("not in the register, which holds %1 loans")
                                   .arg(LoanCount())
                                   .toStdString());
    }
    FReport.SetData(ReadMasterReportData(FStore, Installment(), FPicture));
    FDocument.SetPrintJobTitle(QStringLiteral("Master Report - %1 - loan %2")
                                   .arg(FReport.Data().ClientName)
                                   .arg(loanNumber));
    // The build shows its error through the application's handler; here that is a capture.
    QString error;
    const app::TMessageSink previous =
        app::SetMessageSink([&error](app::TMessageKind, const QString& text) { error = text; });
    FReport.GeneratePages();
    app::SetMessageSink(previous);
    if (!error.isEmpty()) {
      throw std::runtime_error(error.toStdString());
    }
  }

 private:
  // The window shows the computation's own complaint; a script's user reads what it means.
  QString Installment() const {
    try {
      return InstallmentCaption(FStore);
    } catch (const loan_register::EFloatingPointError& error) {
      throw std::runtime_error(QStringLiteral("has no installment at a rate of %1 % (%2)")
                                   .arg(app::FormatGeneral(FStore.tPrestamos.AsFloat("Interes")),
                                        QString::fromUtf8(error.what()))
                                   .toStdString());
    }
  }

  loan_register::TLoanStore FStore;
  preview::TPreviewDocument FDocument;
  TMasterReport FReport;
  QImage FPicture;
};

// Where a loan's report goes, once its data is known; empty for none.
using TTargetFor = std::function<QString(const TMasterReportData& data)>;

// Builds, writes and prints one loan's report; the reason goes to `progress` when it fails.
bool ReportLoan(TLoanReports& reports, const TReportOptions& options, int loanNumber,
                const TTargetFor& targetFor, QTextStream& out, QTextStream& progress) {
  try {
    reports.Build(loanNumber);
    const QString target = targetFor(reports.Data());
    if (!target.isEmpty()) {
      WriteReport(reports.Document(), target);
      out << target << Qt::endl;
    }
    if (options.Print) {
      PrintReport(reports.Document(), options.Wait, out);
    }
    return true;
  } catch (const std::exception& error) {
    progress << "quenda-report: loan " << loanNumber << ": " << error.what() << Qt::endl;
    return false;
  }
}

// The folder of --all, made with its parents when missing; the system's reason when it cannot be
// (a file of that name in the way: "Not a directory").
void CreateFolder(const QString& folder) {
  std::error_code error;
  std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
  if (error) {
    throw std::runtime_error(QStringLiteral("Cannot create folder \"%1\". %2")
                                 .arg(folder, QString::fromStdString(error.message()))
                                 .toStdString());
  }
}

}  // namespace

int RunReportCommand(const TReportOptions& options, QTextStream& out, QTextStream& progress) {
  if (options.Print) {
    preview::TPreviewDocument::Printer().SelectNamed(options.PrinterName);
  }
  TLoanReports reports(options, progress);
  if (!options.AllLoans) {
    const auto target = [&options](const TMasterReportData&) { return options.Output; };
    return ReportLoan(reports, options, options.LoanNumber, target, out, progress) ? 0 : 1;
  }

  if (!options.Output.isEmpty()) {
    CreateFolder(options.Output);
  }
  const int count = reports.LoanCount();
  int failed = 0;
  for (int loan = 1; loan <= count; ++loan) {
    const auto target = [&options, loan](const TMasterReportData& data) {
      return options.Output.isEmpty()
                 ? QString()
                 : QDir(options.Output)
                       .filePath(ReportFileName(data.ClientName, loan, options.Format));
    };
    progress << "loan " << loan << " of " << count << Qt::endl;
    if (!ReportLoan(reports, options, loan, target, out, progress)) {
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace quenda::report::tool
