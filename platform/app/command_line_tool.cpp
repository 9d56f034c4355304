#include "platform/app/command_line_tool.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace quenda::app {
namespace {

void ToolMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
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

}  // namespace quenda::app
