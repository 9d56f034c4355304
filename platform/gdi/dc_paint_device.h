#pragma once

// TDcPaintDevice: a QPaintDevice drawn through TDcPaintEngine into a TDeviceContext. Its size
// and resolution are what QPainter lays out with (fonts in points use the resolution).

#include <QPaintDevice>
#include <QSize>
#include <memory>

#include "platform/gdi/dc_paint_engine.h"

namespace quenda::gdi {

class TDcPaintDevice final : public QPaintDevice {
 public:
  TDcPaintDevice(TDeviceContext& dc, QSize size, int dpiX, int dpiY);
  ~TDcPaintDevice() override;

  QPaintEngine* paintEngine() const override { return FEngine.get(); }

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize FSize;
  int FDpiX;
  int FDpiY;
  std::unique_ptr<TDcPaintEngine> FEngine;
};

}  // namespace quenda::gdi
