#include "print_object/printer_page_canvas.h"

#include <cmath>

namespace quenda::print_object {
namespace {

std::int32_t Millimetres(std::int32_t pixels, std::int32_t pixelsPerInch) {
  return pixelsPerInch > 0 ? static_cast<std::int32_t>(std::lround(pixels * 25.4 / pixelsPerInch))
                           : 0;
}

gdi::TDeviceMetrics MetricsOf(const printing::TPrinterMetrics& printer) {
  gdi::TDeviceMetrics m;
  m.LogPixelsX = printer.PixelsPerInchX;
  m.LogPixelsY = printer.PixelsPerInchY;
  m.HorzRes = printer.PrintableSize.width();
  m.VertRes = printer.PrintableSize.height();
  m.HorzSizeMm = Millimetres(m.HorzRes, m.LogPixelsX);
  m.VertSizeMm = Millimetres(m.VertRes, m.LogPixelsY);
  m.PhysicalWidth = printer.PhysicalSize.width();
  m.PhysicalHeight = printer.PhysicalSize.height();
  m.PhysicalOffsetX = printer.PhysicalOffset.x();
  m.PhysicalOffsetY = printer.PhysicalOffset.y();
  m.Technology = gdi::technology::RasPrinter;
  return m;
}

}  // namespace

TPrinterPageCanvas::TPrinterPageCanvas(printing::TPrinter& printer)
    : FPrinter(printer), FMetrics(MetricsOf(printer.Device()->Metrics())) {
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
