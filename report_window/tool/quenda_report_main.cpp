// quenda-report: the loans' Master Reports from the command line, through the same page
// builders as the report window, written to files or printed without a display.

#include <QGuiApplication>
#include <QTextStream>
#include <exception>

#include "platform/app/command_line_tool.h"
#include "preview/tool/command_arguments.h"
#include "report_window/tool/report_command.h"

int main(int argc, char* argv[]) {
  quenda::app::PrepareCommandLineTool();
  QGuiApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  using namespace quenda::report::tool;
  try {
    const TReportOptions options = ParseReportArguments(QGuiApplication::arguments().mid(1));
    return RunReportCommand(options, out, err);
  } catch (const quenda::preview::tool::TUsageError& error) {
    err << "quenda-report: " << error.Message << '\n' << kReportUsage;
    return 2;
  } catch (const std::exception& error) {
    out.flush();
    err << "quenda-report: " << error.what() << '\n';
    return 1;
  }
}
