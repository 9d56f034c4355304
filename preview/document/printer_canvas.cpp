#include "preview/document/printer_canvas.h"

#include "platform/printing/printer_device_metrics.h"

namespace quenda::preview {

TPrinterCanvas::TPrinterCanvas(printing::TPrinter& printer)
    : FDc(printer.Job().Painter(), printing::PrinterDeviceMetrics(printer.Device()->Metrics())) {
  SetHandle(&FDc);
}

TPrinterCanvas::~TPrinterCanvas() {
  // The canvas lets go of its objects in the device context before the context goes.
  SetHandle(nullptr);
}

}  // namespace quenda::preview
