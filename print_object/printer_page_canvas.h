#pragma once

#include <memory>

#include "platform/gdi/painter_dc.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/printing/printer.h"

namespace quenda::print_object {

// The canvas of the sheet a running print job draws on. Its device pixels start at the corner of
// the printable area; the device reports the printer's resolution, sheet, printing offset and
// printable area, and its font measures points at the printer's resolution.
class TPrinterPageCanvas {
 public:
  // The printer's job must be running.
  explicit TPrinterPageCanvas(printing::TPrinter& printer);
  TPrinterPageCanvas(const TPrinterPageCanvas&) = delete;
  TPrinterPageCanvas& operator=(const TPrinterPageCanvas&) = delete;
  ~TPrinterPageCanvas();

  gdi::vcl::TCanvas& Canvas() { return FCanvas; }
  // The printer starts a new sheet; pen, brush and font carry over.
  void NewPage();

 private:
  void Attach();

  printing::TPrinter& FPrinter;
  gdi::TDeviceMetrics FMetrics;
  std::unique_ptr<gdi::TPainterDc> FDc;
  gdi::vcl::TCanvas FCanvas;
};

}  // namespace quenda::print_object
