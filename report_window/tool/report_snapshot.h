#pragma once

#include <QStringList>
#include <QTextStream>

namespace quenda::report::tool {

// quenda-report DIR --loan N --snapshot OUT.png [--size W H]: the report window on the loan,
// rendered offscreen to a PNG file whose path is printed. It needs widgets, so it runs under a
// QApplication, which the caller makes when IsSnapshotCommand says so.
bool IsSnapshotCommand(const QStringList& args);
int RunSnapshotCommand(const QStringList& args, QTextStream& out);

}  // namespace quenda::report::tool
