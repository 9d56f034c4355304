// quenda-rtf: reads rich-text files from the command line, without a display.
//   quenda-rtf text FILE     prints the text, each paragraph on its own line, in UTF-8
#include <QGuiApplication>
#include <cstdio>

#include "platform/app/command_line_tool.h"
#include "platform/richtext/plain_text.h"
#include "platform/richtext/rtf_reader.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: quenda-rtf text FILE\n");
  return 2;
}

int Text(const QString& fileName) {
  try {
    const quenda::richtext::TRtfDocument document = quenda::richtext::ReadRtfFile(fileName);
    for (const QString& warning : document.Warnings) {
      std::fprintf(stderr, "quenda-rtf: %s: %s\n", qPrintable(fileName), qPrintable(warning));
    }
    const QByteArray text = quenda::richtext::PlainText(*document.Document).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const quenda::richtext::ERtfError& e) {
    std::fprintf(stderr, "quenda-rtf: %s: %s\n", qPrintable(fileName), e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  quenda::app::PrepareCommandLineTool();
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == u"text") {
    return Text(args[2]);
  }
  return Usage();
}
