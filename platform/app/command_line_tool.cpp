/*
 * Gives command-line tools one frame: Qt set up without a display, help and version answered
 * centrally, and exceptions turned into messages and exit statuses. PrepareCommandLineTool comes
 * before the Qt application, RunTool after it.
 */
#include "platform/app/command_line_tool.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <exception>

#include "platform/app/command_arguments.h"

namespace quenda::app {
namespace {

void ToolMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
}

// The synopsis at the head of a usage text.
QString UsageLines(const QString& usage) {
  QString lines;
  for (const QString& line : usage.split('\n')) {
    // An indented line counts only once a "Usage:" line has been kept. A text that goes on with
    // "Commands:" stops there, so a misuse shows the synopsis and not the whole list.
    if (!line.startsWith(QLatin1String("Usage:")) && !(line.startsWith(' ') && !lines.isEmpty())) {
      break;
    }
    lines += line + '\n';
  }
  return lines;
}

}  // namespace

void UseOffscreenPlatformUnlessSet() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
}

void PrepareCommandLineTool() {
  UseOffscreenPlatformUnlessSet();
  qInstallMessageHandler(ToolMessageHandler);
}

int RunTool(const TToolInfo& tool, const QStringList& args, const TToolBody& body) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  // Looked for anywhere in the arguments and before the body runs, so a command followed by --help
  // changes nothing.
  if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
    out << tool.Usage;
    return 0;
  }
  if (args.contains(QLatin1String("--version"))) {
    out << tool.Name << " (Quenda) " << QUENDA_VERSION << '\n';
    return 0;
  }
  try {
    return body(args, out, err);
  } catch (const TUsageError& error) {
    out.flush();
    err << tool.Name << ": " << error.Message << '\n'
        << UsageLines(QString::fromUtf8(tool.Usage)) << "Try '" << tool.Name
        << " --help' for more information.\n";
    return 2;
  } catch (const std::exception& error) {
    out.flush();
    err << tool.Name << ": " << error.what() << '\n';
    return 1;
  }
}

}  // namespace quenda::app
