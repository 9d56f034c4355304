/*
 * Drives the printer through one job: Begin opens it, the caller pairs StartSheet with
 * SheetPrinted for each page, and End closes it, at the latest from the destructor.
 */
#include "preview/document/print_job.h"

#include <tuple>

namespace quenda::preview {

TPrintJob::~TPrintJob() {
  std::ignore = End(false);
}

void TPrintJob::Begin(const QString& title) {
  FPrinter.SetTitle(title);
  try {
    FPrinter.BeginDoc();
  } catch (...) {
    FPrinter.SetTitle({});
    throw;
  }
  FSheetsPrinted = 0;
  FOpen = true;
}

void TPrintJob::StartSheet() {
  if (FSheetsPrinted > 0) {
    FPrinter.NewPage();
  }
}

std::exception_ptr TPrintJob::End(bool succeeded) {
  if (!FOpen) {
    return nullptr;
  }
  // Cleared before the printer is called, so a later End returns at once even if closing fails
  // here.
  FOpen = false;
  std::exception_ptr failure;
  try {
    if (!succeeded && FPrinter.Printing()) {
      FPrinter.Abort();
    }
    if (FPrinter.Printing()) {
      if (FSheetsPrinted > 0) {
        FPrinter.EndDoc();
      } else {
        FPrinter.EndDocWithoutPages();
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  FPrinter.SetTitle({});
  return failure;
}

}  // namespace quenda::preview
