#pragma once

#include <QStringList>
#include <QTextStream>
#include <optional>

#include "preview/tool/command_arguments.h"

namespace quenda::preview::tool {

// The commands of quenda-pages. Each takes the arguments after its name, writes what it reports
// to `out` and returns the exit status; bad input raises an exception with a message for the
// user, and misuse raises TUsageError.
int InfoCommand(const QStringList& args, QTextStream& out);
int ExtractCommand(const QStringList& args, QTextStream& out);
int PackCommand(const QStringList& args, QTextStream& out);
int RenderCommand(const QStringList& args, QTextStream& out);
int TiffCommand(const QStringList& args, QTextStream& out);
int PdfCommand(const QStringList& args, QTextStream& out);
// Prints on the program's printer object (TPreviewDocument::Printer()); progress goes to
// `progress`.
int PrintCommand(const QStringList& args, QTextStream& out, QTextStream& progress);
// Selects the printer of that name, or keeps the system's default without one; raises
// std::runtime_error when no printer is installed or none has the name.
void SelectNamedPrinter(const std::optional<QString>& name);
int PrintersCommand(const QStringList& args, QTextStream& out);

// The page numbers of a list like "3,1,3" or "2-5,7", in its order.
QList<int> ParsePageList(const QString& text);

}  // namespace quenda::preview::tool
