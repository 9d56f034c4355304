#pragma once

#include <QString>

namespace quenda::printing {

// How a job the spooler took ended.
enum class TJobEnd { Completed, Cancelled, Aborted };

// Waits until the spooler's job `requestId` ("queue-12", as a job reports it) has ended, and
// tells how. Raises EPrinterError when the name is no request id, the spooler cannot be asked
// or no longer knows the job.
TJobEnd WaitForJobEnd(const QString& requestId);

// "completed", "cancelled" or "aborted".
QString JobEndText(TJobEnd end);

}  // namespace quenda::printing
