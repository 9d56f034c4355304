#pragma once

#include "platform/gdi/painter_dc.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/printing/printer.h"

namespace quenda::preview {

// A canvas on the page the running job draws: printer pixels from the printable area's corner,
// with the printer's resolution, sheet and printable area. One canvas serves one page; the next
// sheet gets a new one.
class TPrinterCanvas : public gdi::vcl::TCanvas {
 public:
  // Throws printing::EPrinterError when the printer is not printing.
  explicit TPrinterCanvas(printing::TPrinter& printer);
  ~TPrinterCanvas() override;
  TPrinterCanvas(const TPrinterCanvas&) = delete;
  TPrinterCanvas& operator=(const TPrinterCanvas&) = delete;

 private:
  gdi::TPainterDc FDc;
};

}  // namespace quenda::preview
