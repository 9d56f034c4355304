#pragma once

#include <QString>
#include <functional>

namespace quenda::preview {
class TPreviewDocument;
}

namespace quenda::report::tool {

// Has `write` write a file beside `target` and renames it over `target` only when complete: a
// failed write leaves no new file and an existing `target` as it was. The error of a failed
// write names `target`.
void WriteReplacing(const QString& target, const std::function<void(const QString& file)>& write);

// Writes every page of `document` to `target` as the extension says: .pdf, .ppv or .tif.
void WriteReport(preview::TPreviewDocument& document, const QString& target);

// The name of a loan's file in the folder of --all: the client's name and the loan's number,
// with what a file name cannot hold replaced.
QString ReportFileName(const QString& clientName, int loanNumber, const QString& format);

}  // namespace quenda::report::tool
