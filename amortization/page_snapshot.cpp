/*
 * Replays the first recorded page of a run onto the page bitmap and keeps a copy for the caller;
 * with no pages the caller's image stays untouched.
 */
#include "amortization/page_snapshot.h"

#include "print_object/print_object.h"
#include "print_object/print_run.h"

namespace quenda::amortization {

void TPageSnapshot::ShowModal(print_object::TMWPrintObject& printObject) {
  const print_object::TMWPages& pages = print_object::RecordedPages();
  if (pages.Count() < 1)
    return;
  printObject.SetScale(1.0f);
  gdi::vcl::TBitmap& image = GetCurrentPage();
  ClearPageImage();
  printObject.SetPrnPrinter(image);
  printObject.PrintPage(*pages.Get(1), 1);
  // copy() detaches the kept image from the page bitmap.
  FPage = image.Image().copy();
}

}  // namespace quenda::amortization
