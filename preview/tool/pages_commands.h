#pragma once

#include <QStringList>
#include <QTextStream>

#include "platform/app/command_arguments.h"
#include "preview/store/integer_list.h"

namespace quenda::preview {
class TPreviewDocument;
}

namespace quenda::preview::tool {

using app::TArguments;
using app::ToInt;
using app::TUsageError;

// The commands of quenda-pages. Each takes the arguments after its name, writes what it reports
// to `out` and returns the exit status; bad input raises an exception with a message for the
// user, and misuse raises TUsageError.
int InfoCommand(const QStringList& args, QTextStream& out);
int ExtractCommand(const QStringList& args, QTextStream& out);
int PackCommand(const QStringList& args, QTextStream& out);
int RenderCommand(const QStringList& args, QTextStream& out);
int TiffCommand(const QStringList& args, QTextStream& out);
int PdfCommand(const QStringList& args, QTextStream& out);
// Prints on the program's printer object (printing::TPrinter::Global()); progress goes to
// `progress`.
int PrintCommand(const QStringList& args, QTextStream& out, QTextStream& progress);
int PrintersCommand(const QStringList& args, QTextStream& out);
// Writes every page of `document` to `target` as one frame each, the way the tools write every
// file: the target takes the file only when every page went in; otherwise the error names the
// target and why the first page left out was refused, and the old file stays as it was. Answers
// the frames written.
int SaveEveryPageAsTIF(TPreviewDocument& document, const QString& target, int dotsPerInch);
// After a job the spooler took: "request id is QUEUE-N", and with `wait` how the job ended; the
// exit status, 1 for a job that did not complete.
int ReportRequest(const QString& requestId, bool wait, QTextStream& out);

// One item of a page list: a page (First == Last) or a range of pages.
struct TPageRange {
  int First;
  int Last;
};

// The items of a page list like "3,1,3" or "2-5,7", in its order; misuse raises TUsageError.
QList<TPageRange> ParsePageRanges(const QString& text);
// The pages the items name, in their order; a page beyond `pageCount` is refused, before any is
// listed, with an error for the user.
TIntegerList PagesOf(const QList<TPageRange>& ranges, int pageCount);

}  // namespace quenda::preview::tool
