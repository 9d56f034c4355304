#include "report_window/tool/report_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "loan_register/installment_summary.h"
#include "loan_register/loan_tables.h"
#include "loan_register/register_password.h"
#include "platform/app/error_handler.h"
#include "platform/app/file_errors.h"
#include "platform/app/general_format.h"
#include "platform/app/password_setting.h"
#include "platform/printing/printer.h"
#include "platform/richtext/rtf_reader.h"
#include "preview/document/pdf_library.h"
#include "preview/document/preview_document.h"
#include "preview/tool/pages_commands.h"
#include "report_window/report/master_report.h"
#include "report_window/report/register_report_data.h"
#include "report_window/report/report_defaults.h"
#include "report_window/tool/report_output.h"
#include "report_window/tool/report_pipeline.h"

namespace quenda::report::tool {

namespace {

// Pages a report keeps in memory: the twelve notes, the picture page and some pages of text.
constexpr int kReportPagesInMemory = 32;

constexpr char kRegisterPicture[] = "Quenda.bmp";

void OpenRegister(loan_register::TLoanStore& store, const QString& folder) {
  if (!loan_register::RegisterExists(folder)) {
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
  document.OnAfterPrint = [&finished](preview::TPreviewDocument& printed) {
    finished = !printed.Printer().Aborted();
  };
  document.Print();
  document.OnAfterPrint = nullptr;
  if (!finished) {
    throw std::runtime_error("the print job was aborted");
  }
  const QString requestId = document.Printer().LastRequestId();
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

// The register the run reads, and its picture.
class TRegisterReader {
 public:
  explicit TRegisterReader(const TReportOptions& options) {
    OpenRegister(FStore, options.RegisterFolder);
    FPicture = ReadPicture(QDir(options.RegisterFolder).filePath(kRegisterPicture));
  }

  int LoanCount() const { return FStore.tPrestamos.RecordCount(); }

  TMasterReportData Read(int loanNumber) {
    if (!SelectLoan(FStore, loanNumber)) {
      // The caller names the loan already.
      throw std::runtime_error(QStringLiteral("not in the register, which holds %1 loans")
                                   .arg(LoanCount())
                                   .toStdString());
    }
    return ReadMasterReportData(FStore, Installment(), FPicture);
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
  QImage FPicture;
};

// A report document with one loan's report built into it, and where that report goes.
class TReportSlot {
 public:
  TReportSlot(const TReportOptions& options, const QTextDocument* richText) : FReport(FDocument) {
    if (richText != nullptr) {
      FReport.SetRichText(*richText);
    }
    // A report's pages stay in memory until it is written: a few megabytes for all the slots,
    // and no round trip through the working file for each page.
    FDocument.SetCacheSize(kReportPagesInMemory);
    FDocument.SetUnits(options.Units);
    PrepareReportDocument(FDocument);
    FReport.SetUnitsCaption(UnitsMenuCaption(options.Units));
    FReport.SetPageSetup(PageSetupFor(FDocument, FReport.PageSetup(), options.Paper));
  }

  preview::TPreviewDocument& Document() { return FDocument; }
  preview::TPdfLibrary& PdfLibrary() { return FPdfLibrary; }
  // Empty when the report is only printed.
  const QString& Target() const { return FTarget; }

  void Build(const TMasterReportData& data, int loanNumber, const QString& target) {
    FTarget = target;
    FReport.SetData(data);
    FDocument.SetPrintJobTitle(
        QStringLiteral("Master Report - %1 - loan %2").arg(data.ClientName).arg(loanNumber));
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
  preview::TPreviewDocument FDocument;
  TMasterReport FReport;
  // The slot's own: the program's one library writes one file at a time. One thread: the
  // pipeline already keeps every core writing.
  preview::TPdfLibrary FPdfLibrary{1};
  QString FTarget;
};

// Where a loan's report goes: the file named, or its own file in the folder of --all; empty
// when it is only printed.
QString TargetFor(const TReportOptions& options, const TMasterReportData& data, int loanNumber) {
  if (!options.AllLoans || options.Output.isEmpty()) {
    return options.Output;
  }
  return QDir(options.Output).filePath(ReportFileName(data.ClientName, loanNumber, options.Format));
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
    printing::TPrinter::Global().SelectNamed(options.PrinterName);
  }
  TRegisterReader reader(options);
  const std::unique_ptr<QTextDocument> richText = ReadRichText(options, progress);
  // Reports take turns in the pipeline's slots: one is built while the others are written.
  std::vector<std::unique_ptr<TReportSlot>> reports;
  if (options.AllLoans && !options.Output.isEmpty()) {
    CreateFolder(options.Output);
  }

  int failed = 0;
  TReportPipeline pipeline({
      .Build =
          [&](int slot, int loan) {
            const TMasterReportData data = reader.Read(loan);
            reports.at(slot)->Build(data, loan, TargetFor(options, data, loan));
          },
      .Write =
          [&](int slot, int) {
            TReportSlot& report = *reports.at(slot);
            if (!report.Target().isEmpty()) {
              WriteReport(report.Document(), report.Target(), report.PdfLibrary());
            }
          },
      .Finish =
          [&](int slot, int loan, const QString& error) {
            TReportSlot& report = *reports.at(slot);
            QString reason = error;
            if (reason.isEmpty() && !report.Target().isEmpty()) {
              out << report.Target() << Qt::endl;
            }
            if (reason.isEmpty() && options.Print) {
              try {
                PrintReport(report.Document(), options.Wait, out);
              } catch (const std::exception& printError) {
                reason = QString::fromStdString(printError.what());
              }
            }
            if (!reason.isEmpty()) {
              progress << "quenda-report: loan " << loan << ": " << reason << Qt::endl;
              ++failed;
            }
          },
  });
  // One report needs no more than one slot.
  const int slotCount = options.AllLoans ? pipeline.SlotCount() : 1;
  for (int slot = 0; slot < slotCount; ++slot) {
    reports.push_back(std::make_unique<TReportSlot>(options, richText.get()));
  }
  if (!options.AllLoans) {
    pipeline.Add(options.LoanNumber);
  } else {
    const int count = reader.LoanCount();
    for (int loan = 1; loan <= count; ++loan) {
      progress << "loan " << loan << " of " << count << Qt::endl;
      pipeline.Add(loan);
    }
  }
  pipeline.Flush();
  return failed == 0 ? 0 : 1;
}

}  // namespace quenda::report::tool
