#include "preview/document/print_job.h"

namespace quenda::preview {

void TPrintJob::Begin(const QString& title) {
  FPrinter.SetTitle(title);
  FPrinter.BeginDoc();
  FSheetsPrinted = 0;
}

void TPrintJob::StartSheet() {
  if (FSheetsPrinted > 0) {
    FPrinter.NewPage();
  }
}

std::exception_ptr TPrintJob::End(bool succeeded) {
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
