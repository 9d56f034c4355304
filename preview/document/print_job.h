#pragma once

#include <QString>
#include <exception>

#include "platform/printing/printer.h"

namespace quenda::preview {

// One job on a printer, from its beginning to its end: each page after the first goes on a new
// sheet, and the end closes the job as it went, aborted when it failed and ended as empty when
// no page was printed, so that a queue is never left with a job open.
class TPrintJob {
 public:
  explicit TPrintJob(printing::TPrinter& printer) : FPrinter(printer) {}
  // A job still open is aborted.
  ~TPrintJob();
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  // Raises the printer's error when the job cannot begin; nothing is then open, and the title is
  // cleared again.
  void Begin(const QString& title);
  // Readies the sheet for the next page.
  void StartSheet();
  void SheetPrinted() { ++FSheetsPrinted; }
  int SheetsPrinted() const { return FSheetsPrinted; }
  // Closes the job and clears its title; nothing when no job is open. The queue's refusal at the
  // end is answered, not raised, so that the end can be announced before it is reported.
  [[nodiscard]] std::exception_ptr End(bool succeeded);

 private:
  printing::TPrinter& FPrinter;
  int FSheetsPrinted = 0;
  bool FOpen = false;
};

}  // namespace quenda::preview
