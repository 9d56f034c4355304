/*
 * Answers QPainter's questions about size and resolution from the values given at construction,
 * and owns the engine that passes the painting on. The engine keeps a reference to the device
 * context, which must outlive this device.
 */
#include "platform/gdi/dc_paint_device.h"

#include <cmath>

namespace quenda::gdi {

// A resolution of zero or less becomes 96, so metric can divide by it.
TDcPaintDevice::TDcPaintDevice(TDeviceContext& dc, QSize size, int dpiX, int dpiY)
    : FSize(size),
      FDpiX(dpiX > 0 ? dpiX : 96),
      FDpiY(dpiY > 0 ? dpiY : 96),
      FEngine(std::make_unique<TDcPaintEngine>(dc)) {}

TDcPaintDevice::~TDcPaintDevice() = default;

int TDcPaintDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return FSize.width();
    case PdmHeight:
      return FSize.height();
    case PdmWidthMM:
      // 960 pixels at 96 dpi give 254 mm.
      return static_cast<int>(std::lround(FSize.width() * 25.4 / FDpiX));
    case PdmHeightMM:
      return static_cast<int>(std::lround(FSize.height() * 25.4 / FDpiY));
    case PdmNumColors:
      return 0x7FFFFFFF;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
      return FDpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
      return FDpiY;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
  }
  return 0;
}

}  // namespace quenda::gdi
