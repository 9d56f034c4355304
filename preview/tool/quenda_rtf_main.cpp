// quenda-rtf: rich-text files from the command line, without a display.
//   quenda-rtf text FILE     prints the text, each paragraph on its own line, in UTF-8
//   quenda-rtf pages FILE -o OUT.ppv [--size W H] [--margin MM]
//                            lays the text over as many pages as it needs into a page file
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>

#include "platform/app/command_arguments.h"
#include "platform/app/command_line_tool.h"
#include "platform/richtext/plain_text.h"
#include "preview/tool/rich_text_pages.h"

namespace {

const char* const kUsage =
    "Usage: quenda-rtf text FILE\n"
    "  or:  quenda-rtf pages FILE -o OUT.ppv [--size W H] [--margin MM]\n"
    "W and H are the paper's width and height in hundredths of a millimetre (A4 when not\n"
    "given), MM the margin on every side in millimetres (20 when not given).\n";

int Text(const QString& fileName, QTextStream& err) {
  const quenda::richtext::TRtfDocument document =
      quenda::preview::tool::ReadRichTextForCommand(fileName, err);
  err.flush();
  const QByteArray text = quenda::richtext::PlainText(*document.Document).toUtf8();
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  quenda::app::PrepareCommandLineTool();
  QGuiApplication app(argc, argv);
  return quenda::app::RunTool(
      {"quenda-rtf", kUsage}, QGuiApplication::arguments().mid(1),
      [](QStringList args, QTextStream& out, QTextStream& err) {
        const QString command = args.isEmpty() ? QString() : args.takeFirst();
        if (command == u"text") {
          return Text(quenda::app::TArguments(args).Positional(1, 1).front(), err);
        }
        if (command == u"pages") {
          return quenda::preview::tool::RichTextPagesCommand(args, out, err);
        }
        quenda::app::RefuseCommand(command);
      });
}
