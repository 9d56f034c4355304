#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "preview/store/paper_sizes.h"
#include "preview/store/units.h"

namespace quenda::report::tool {

// What quenda-report was asked to do.
struct TReportOptions {
  QString RegisterFolder;
  // The loan's number as quenda-register add-loan prints it; every loan when AllLoans.
  int LoanNumber = 1;
  bool AllLoans = false;
  // A file (one loan) or a folder (every loan); empty when only printing.
  QString Output;
  // The files' kind in the folder of --all: "pdf", "ppv" or "tif".
  QString Format;
  preview::TUnits Units = preview::mmHiMetric;
  preview::TPaperType Paper = preview::pLetter;
  QString RichTextFile;
  bool Print = false;
  std::optional<QString> PrinterName;
  bool Wait = false;  // until each print job has ended
};

// The usage text shown with a misuse.
extern const char* const kReportUsage;

// Raises app::TUsageError for a misuse.
TReportOptions ParseReportArguments(const QStringList& args);

// The output kinds, by file extension.
QStringList ReportFormats();

}  // namespace quenda::report::tool
