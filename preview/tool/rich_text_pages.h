#pragma once

#include <QStringList>
#include <QTextStream>

#include "platform/app/command_arguments.h"
#include "platform/richtext/rtf_reader.h"

namespace quenda::preview::tool {

using app::TArguments;
using app::ToInt;
using app::TUsageError;

// Reads a rich-text file for a command; its errors name the file, and what the reader left out
// goes to `err`.
richtext::TRtfDocument ReadRichTextForCommand(const QString& fileName, QTextStream& err);

// quenda-rtf pages FILE -o OUT.ppv [--size W H] [--margin MM]: lays a rich-text file over as
// many pages as it needs and writes them as a page file; what the reader left out goes to `err`. W
// and H in hundredths of a millimetre (A4 when not given), the margin on every side in millimetres
// (20 when not given). Bad input raises an exception with a message for the user, misuse
// TUsageError.
int RichTextPagesCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace quenda::preview::tool
