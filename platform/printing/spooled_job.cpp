/*
 * Waits for a spooled print job to end by asking CUPS for its state repeatedly. WaitForJobEnd
 * splits the request id into queue and job number and polls EndOf until it reports an end, which
 * JobEndText puts into words. Failed queries and unknown jobs raise EPrinterError.
 */
#include "platform/printing/spooled_job.h"

#include <cups/cups.h>

#include <QThread>
#include <optional>

#include "platform/printing/printer_error.h"

namespace quenda::printing {

namespace {

// The job's state once it has ended; nothing while it is pending, held or printing.
std::optional<TJobEnd> EndOf(const QString& queue, int id) {
  const auto failure = [&](const QString& reason) {
    return EPrinterError(QString("the spooler cannot tell the state of job %1-%2: %3")
                             .arg(queue)
                             .arg(id)
                             .arg(reason)
                             .toStdString());
  };
  cups_job_t* jobs = nullptr;
  // Asks for all jobs, ended ones included and whoever owns them; among active jobs alone, a
  // finished one would look unknown.
  const int count =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
  if (count < 0) {
    throw failure(QString::fromUtf8(cupsLastErrorString()));
  }
  bool known = false;
  std::optional<TJobEnd> end;
  for (int i = 0; i < count; ++i) {
    if (jobs[i].id != id) {
      continue;
    }
    known = true;
    switch (jobs[i].state) {
      case IPP_JSTATE_COMPLETED:
        end = TJobEnd::Completed;
        break;
      case IPP_JSTATE_CANCELED:
        end = TJobEnd::Cancelled;
        break;
      case IPP_JSTATE_ABORTED:
        end = TJobEnd::Aborted;
        break;
      default:
        end.reset();
    }
  }
  // Freed before the throw below, which would otherwise leak the list.
  cupsFreeJobs(count, jobs);
  if (!known) {
    throw failure(QStringLiteral("it no longer knows the job"));
  }
  return end;
}

}  // namespace

TJobEnd WaitForJobEnd(const QString& requestId) {
  // Splits at the last dash, since a queue name may contain dashes: "front-desk-12" is job 12 on
  // "front-desk".
  const qsizetype dash = requestId.lastIndexOf('-');
  bool isNumber = false;
  const int id = requestId.mid(dash + 1).toInt(&isNumber);
  if (dash <= 0 || !isNumber || id <= 0) {
    throw EPrinterError(
        QString("\"%1\" is not the request id of a print job").arg(requestId).toStdString());
  }
  const QString queue = requestId.left(dash);
  for (;;) {
    if (const std::optional<TJobEnd> end = EndOf(queue, id)) {
      return *end;
    }
    // Blocks the calling thread between queries, with no time limit: a held job keeps it waiting.
    QThread::msleep(250);
  }
}

QString JobEndText(TJobEnd end) {
  switch (end) {
    case TJobEnd::Completed:
      return QStringLiteral("completed");
    case TJobEnd::Cancelled:
      return QStringLiteral("cancelled");
    case TJobEnd::Aborted:
      return QStringLiteral("aborted");
  }
  return {};
}

}  // namespace quenda::printing
