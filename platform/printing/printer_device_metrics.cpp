/*
 * Turns a printer's page geometry into device-context metrics, copying the pixel values and
 * deriving the millimetre sizes.
 */
#include "platform/printing/printer_device_metrics.h"

#include <cmath>

#include "platform/gdi/gdi_objects.h"

namespace quenda::printing {
namespace {

// Rounds to whole millimetres: 2400 pixels at 600 an inch are 101.6, so 102. A resolution of zero
// or less gives 0 and avoids the division.
std::int32_t Millimetres(std::int32_t pixels, std::int32_t pixelsPerInch) {
  return pixelsPerInch > 0 ? static_cast<std::int32_t>(std::lround(pixels * 25.4 / pixelsPerInch))
                           : 0;
}

}  // namespace

gdi::TDeviceMetrics PrinterDeviceMetrics(const TPrinterMetrics& metrics) {
  gdi::TDeviceMetrics device;
  device.LogPixelsX = metrics.PixelsPerInchX;
  device.LogPixelsY = metrics.PixelsPerInchY;
  device.HorzRes = metrics.PrintableSize.width();
  device.VertRes = metrics.PrintableSize.height();
  // Uses the resolution fields filled in above, so it must follow them.
  device.HorzSizeMm = Millimetres(device.HorzRes, device.LogPixelsX);
  device.VertSizeMm = Millimetres(device.VertRes, device.LogPixelsY);
  device.PhysicalWidth = metrics.PhysicalSize.width();
  device.PhysicalHeight = metrics.PhysicalSize.height();
  device.PhysicalOffsetX = metrics.PhysicalOffset.x();
  device.PhysicalOffsetY = metrics.PhysicalOffset.y();
  device.Technology = gdi::technology::RasPrinter;
  return device;
}

}  // namespace quenda::printing
