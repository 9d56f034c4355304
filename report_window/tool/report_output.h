#pragma once

#include <QString>

namespace quenda::preview {
class TPreviewDocument;
}

namespace quenda::report::tool {

// Writes every page of `document` to `target` as the extension says: .pdf, .ppv or .tif.
void WriteReport(preview::TPreviewDocument& document, const QString& target);

// The name of a loan's file in the folder of --all: the client's name and the loan's number,
// with what a file name cannot hold replaced.
QString ReportFileName(const QString& clientName, int loanNumber, const QString& format);

}  // namespace quenda::report::tool
