#pragma once

// TBitmap: a picture of pixels, read from and written to BMP files of 1, 4, 8, 24 and 32 bits,
// drawn through its device-independent bits, and with a canvas of its own to draw on.

#include <QImage>
#include <QList>
#include <memory>
#include <optional>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/gdi/vcl_graphic.h"

class QPainter;

namespace quenda::gdi {
class TPainterDc;
}

namespace quenda::gdi::vcl {

enum TPixelFormat : std::uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(std::int32_t width, std::int32_t height);
  ~TBitmap() override;

  std::int32_t Width() const override { return FImage.width(); }
  std::int32_t Height() const override { return FImage.height(); }
  bool Empty() const override { return FImage.isNull(); }
  // New pixels are white; existing ones keep their place.
  void SetSize(std::int32_t width, std::int32_t height);
  void SetWidth(std::int32_t value) { SetSize(value, Height()); }
  void SetHeight(std::int32_t value) { SetSize(Width(), value); }

  // What a saved file holds; paletted formats keep the palette they were loaded with, or get a
  // grey ramp.
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat value);

  TColor Pixel(std::int32_t x, std::int32_t y) const;  // clNone outside the bitmap
  void SetPixel(std::int32_t x, std::int32_t y, TColor color);

  // The canvas draws on the bitmap's pixels; reading the bitmap finishes what it drew.
  TCanvas& Canvas();

  // Drawn with this colour left out: the one set, else the bottom-left pixel's.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);

  const QImage& Image() const;  // Format_RGB32
  void SetImage(const QImage& image);
  void Assign(const TBitmap& source);

  // The bits in PixelFormat, bottom-up, as StretchDIBits and BMP files take them.
  const TDib& Dib() const;

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  void LoadFromStream(QIODevice& stream) override;
  void SaveToStream(QIODevice& stream) const override;

 private:
  void FinishCanvas() const;
  void Modified();

  QImage FImage;
  QList<QRgb> FPalette;
  TPixelFormat FPixelFormat = pfDevice;
  std::optional<TColor> FTransparentColor;
  mutable std::optional<TDib> FDib;
  mutable TCanvas FCanvas;
  mutable std::unique_ptr<QPainter> FPainter;
  mutable std::unique_ptr<TPainterDc> FDc;
};

}  // namespace quenda::gdi::vcl
