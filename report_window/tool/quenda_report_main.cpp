// quenda-report: the loans' Master Reports from the command line, through the same page
// builders as the report window, written to files or printed without a display.

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "platform/app/command_line_tool.h"
#include "report_window/tool/report_command.h"
#include "report_window/tool/report_snapshot.h"

int main(int argc, char* argv[]) {
  quenda::app::PrepareCommandLineTool();
  using namespace quenda::report::tool;
  // Only the window's picture needs widgets; everything else runs on the plain GUI application.
  const bool snapshot = IsSnapshotCommand(QStringList(argv + 1, argv + argc));
  std::unique_ptr<QGuiApplication> application =
      snapshot ? std::make_unique<QApplication>(argc, argv)
               : std::make_unique<QGuiApplication>(argc, argv);
  return quenda::app::RunTool(
      {"quenda-report", kReportUsage}, QGuiApplication::arguments().mid(1),
      [snapshot](const QStringList& args, QTextStream& out, QTextStream& err) {
        return snapshot ? RunSnapshotCommand(args, out)
                        : RunReportCommand(ParseReportArguments(args), out, err);
      });
}
