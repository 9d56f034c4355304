#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace quenda::report_window {

// The report window as a lender first sees it, rendered offscreen: the register on `folder` is
// opened without being shown, loan `loanNumber` (counted from 1 in the register's order, as
// quenda-register add-loan prints it) is made current as a click on it does, and the report
// window is shown on it at `size` and built as on its first showing. Messages the windows would
// show go to standard error. The password is handed to the register and not kept. Raises
// std::runtime_error when there is no such loan or the register cannot be opened.
QImage SnapshotReportWindow(const QString& folder, QString password, int loanNumber, QSize size);

}  // namespace quenda::report_window
