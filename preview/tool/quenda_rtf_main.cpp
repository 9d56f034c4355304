// quenda-rtf: rich-text files from the command line, without a display.
//   quenda-rtf text FILE     prints the text, each paragraph on its own line, in UTF-8
//   quenda-rtf pages FILE -o OUT.ppv [--size W H] [--margin MM]
//                            lays the text over as many pages as it needs into a page file
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>

#include "platform/app/command_line_tool.h"
#include "platform/richtext/plain_text.h"
#include "preview/tool/rich_text_pages.h"

namespace {

const char* const kUsage =
    "usage: quenda-rtf text FILE\n"
    "       quenda-rtf pages FILE -o OUT.ppv [--size W H] [--margin MM]\n"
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
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = QGuiApplication::arguments().mid(1);
  const QString command = args.isEmpty() ? QString() : args.takeFirst();
  try {
    if (command == u"text" && args.size() == 1) {
      return Text(args.front(), err);
    }
    if (command == u"pages") {
      return quenda::preview::tool::RichTextPagesCommand(args, out, err);
    }
    err << kUsage;
    return 2;
  } catch (const quenda::preview::tool::TUsageError& error) {
    err << "quenda-rtf: " << error.Message << '\n' << kUsage;
    return 2;
  } catch (const std::exception& error) {
    out.flush();
    err << "quenda-rtf: " << error.what() << '\n';
    return 1;
  }
}
