#include "print_object/printer_page_canvas.h"

#include "platform/printing/printer_device_metrics.h"

namespace quenda::print_object {
TPrinterPageCanvas::TPrinterPageCanvas(printing::TPrinter& printer)
    : FPrinter(printer), FMetrics(printing::PrinterDeviceMetrics(printer.Device()->Metrics())) {
  FCanvas.Font().SetPixelsPerInch(FMetrics.LogPixelsY);
  Attach();
}

TPrinterPageCanvas::~TPrinterPageCanvas() {
  FCanvas.SetHandle(nullptr);
}

void TPrinterPageCanvas::NewPage() {
  FCanvas.SetHandle(nullptr);
  FDc.reset();
  FPrinter.NewPage();
  Attach();
}

void TPrinterPageCanvas::Attach() {
  // A new sheet has a new painter state; the device context is made for each sheet.
  FDc = std::make_unique<gdi::TPainterDc>(FPrinter.Job().Painter(), FMetrics);
  FCanvas.SetHandle(FDc.get());
}

}  // namespace quenda::print_object
