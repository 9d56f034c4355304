#pragma once

// TPrintTarget: what a print run draws on now and how. The parts of TMWPrintObject ask it for
// the current canvas and for the run's mode (recording, drawing on a caller's image, printing the
// recorded pages). The run changes it, and the print object itself sets the caller's image and,
// to read or write the paper outside a run, the printing flag; the other parts only read it. It
// reaches the
// program's run record through the reference it is given, so no part looks for it globally.

#include <memory>

#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_canvas.h"
#include "print_object/print_run.h"
#include "print_object/printer_page_canvas.h"

namespace quenda::print_object {

class TPrintTarget {
 public:
  explicit TPrintTarget(TPrintRun& run) : FRun(run) {}
  TPrintTarget(const TPrintTarget&) = delete;
  TPrintTarget& operator=(const TPrintTarget&) = delete;

  // The printer's sheet, the caller's canvas or the page image, in that order.
  gdi::vcl::TCanvas& Canvas() const;
  // Positions arrive in the caller's unit while recording or drawing on a caller's image;
  // replayed commands already hold inches.
  bool Normalising() const { return DryRun || ImagePrinting; }
  // The document the open run records into.
  TMWPages& Pages() const { return *FRun.ReportPages; }
  std::int32_t TotalPages() const { return FRun.TotalPages; }
  TPreviewSurface* PreviewWindow() const { return FRun.PreviewWindow.get(); }

  // The page image the run records on or replays onto.
  gdi::vcl::TBitmap* ThePrinter = nullptr;
  // The printer's sheet while the recorded pages are printed.
  std::unique_ptr<TPrinterPageCanvas> PrinterPage;
  // A caller's canvas: set before Start, the run draws on it at once and records nothing.
  gdi::vcl::TCanvas* ImageCanvas = nullptr;
  bool DryRun = false;
  bool PreviewMode = true;
  bool PrintingOK = false;
  bool ImagePrinting = false;
  // The recorded pages are being printed: cancelling then fires no OnCancel.
  bool IsPrinting = false;

 private:
  TPrintRun& FRun;
};

}  // namespace quenda::print_object
