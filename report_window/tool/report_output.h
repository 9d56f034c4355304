#pragma once

#include <QString>

namespace quenda::preview {
class TPdfLibrary;
class TPreviewDocument;
}  // namespace quenda::preview

namespace quenda::report::tool {

// Writes every page of `document` to `target` as the extension says: .pdf, .ppv or .tif. A PDF
// is made by `pdfLibrary`, which writes one file at a time: reports written at once each need
// their own.
void WriteReport(preview::TPreviewDocument& document, const QString& target,
                 preview::TPdfLibrary& pdfLibrary);

// The name of a loan's file in the folder of --all: the client's name and the loan's number,
// with what a file name cannot hold replaced.
QString ReportFileName(const QString& clientName, int loanNumber, const QString& format);

}  // namespace quenda::report::tool
