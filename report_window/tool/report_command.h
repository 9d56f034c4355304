#pragma once

#include <QTextStream>

#include "report_window/tool/report_arguments.h"

namespace quenda::report::tool {

// Builds, writes and prints what `options` ask for. Progress of --all goes to `progress`, one
// line per loan; the files written go to `out`. Answers the exit status: 0, or 1 when a loan's
// report could not be built, written or printed (each reason goes to `progress`; --all goes on
// with the other loans). Raises std::exception when the register cannot be read at all.
int RunReportCommand(const TReportOptions& options, QTextStream& out, QTextStream& progress);

}  // namespace quenda::report::tool
