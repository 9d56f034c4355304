#include "preview/document/printer_canvas.h"

#include "platform/gdi/gdi_objects.h"

namespace quenda::preview {

gdi::TDeviceMetrics PrinterDeviceMetrics(const printing::TPrinterMetrics& metrics) {
  gdi::TDeviceMetrics device;
  device.LogPixelsX = metrics.PixelsPerInchX;
  device.LogPixelsY = metrics.PixelsPerInchY;
  device.HorzRes = metrics.PrintableSize.width();
  device.VertRes = metrics.PrintableSize.height();
  const auto millimetres = [](int pixels, int pixelsPerInch) {
    return pixelsPerInch > 0 ? static_cast<std::int32_t>(pixels * 254LL / (pixelsPerInch * 10LL))
                             : 0;
  };
  device.HorzSizeMm = millimetres(device.HorzRes, device.LogPixelsX);
  device.VertSizeMm = millimetres(device.VertRes, device.LogPixelsY);
  device.PhysicalWidth = metrics.PhysicalSize.width();
  device.PhysicalHeight = metrics.PhysicalSize.height();
  device.PhysicalOffsetX = metrics.PhysicalOffset.x();
  device.PhysicalOffsetY = metrics.PhysicalOffset.y();
  device.Technology = gdi::technology::RasPrinter;
  return device;
}

TPrinterCanvas::TPrinterCanvas(printing::TPrinter& printer)
    : FDc(printer.Job().Painter(), PrinterDeviceMetrics(printer.Device()->Metrics())) {
  SetHandle(&FDc);
}

TPrinterCanvas::~TPrinterCanvas() {
  // The canvas lets go of its objects in the device context before the context goes.
  SetHandle(nullptr);
}

}  // namespace quenda::preview
