/*
 * Holds a bitmap as a QImage together with the depth and palette it should have as a DIB, and
 * converts between the two. The DIB is built on demand and cached; Modified drops it and announces
 * the change. Canvas opens a painter on the image, and it stays open between calls, so code that
 * touches the pixels goes through FinishCanvas first. Loading turns a BMP into the image, while
 * saving and opaque drawing use the DIB.
 */
#include "platform/gdi/vcl_bitmap.h"

#include <QPainter>

#include "platform/gdi/bmp_file.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/masked_blit.h"
#include "platform/gdi/painter_dc.h"
#include "platform/gdi/qt_pen_brush.h"

namespace quenda::gdi::vcl {
namespace {

std::uint16_t BitCountOf(TPixelFormat format) {
  switch (format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf32bit:
      return 32;
    // Formats without a case of their own are written with 24 bits.
    default:
      return 24;
  }
}

TPixelFormat FormatOf(std::uint16_t bitCount) {
  switch (bitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 32:
      return pf32bit;
    // Other depths, such as 16 bits, become pf24bit, so a file of that kind is saved again with 24
    // bits.
    default:
      return pf24bit;
  }
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(std::int32_t width, std::int32_t height) {
  SetSize(width, height);
}

TBitmap::~TBitmap() {
  // The painter has to end while FImage still exists, whatever the order of the members.
  FinishCanvas();
}

// Takes things down from the outside in: the canvas lets go of the device context, which goes
// before the painter it draws with. The cached DIB goes too, as it may predate the last drawing. A
// canvas reference held by a caller then has no handle until Canvas() is called again.
void TBitmap::FinishCanvas() const {
  if (!FPainter)
    return;
  FCanvas.SetHandle(nullptr);
  FDc.reset();
  FPainter->end();
  FPainter.reset();
  FDib.reset();
}

void TBitmap::Modified() {
  FDib.reset();
  Changed();
}

void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  if (width == Width() && height == Height())
    return;
  FinishCanvas();
  QImage resized;
  // A zero or negative size leaves a null image, which is the empty bitmap.
  if (width > 0 && height > 0) {
    resized = QImage(width, height, QImage::Format_RGB32);
    if (resized.isNull())
      throw TGdiError("There is not enough memory for the bitmap");
    resized.fill(Qt::white);
    QPainter painter(&resized);
    // Old pixels keep their place at the top left; what does not fit is cut off.
    painter.drawImage(0, 0, FImage);
  }
  FImage = resized;
  Modified();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == FPixelFormat)
    return;
  // The image is not converted, so going to pf1bit and back loses no colour. Only the next DIB
  // changes.
  FPixelFormat = value;
  Modified();
}

TColor TBitmap::Pixel(std::int32_t x, std::int32_t y) const {
  const QImage& image = Image();
  if (!image.valid(x, y))
    return clNone;
  return static_cast<TColor>(FromQColor(QColor(image.pixel(x, y))));
}

void TBitmap::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
  FinishCanvas();
  // A point outside the image is ignored, without a change notice.
  if (!FImage.valid(x, y))
    return;
  FImage.setPixel(x, y, ToQColor(ColorToRGB(color)).rgb());
  Modified();
}

TCanvas& TBitmap::Canvas() {
  // An open painter is reused, so successive calls draw on the same device context. An empty
  // bitmap returns a canvas without a handle.
  if (!FPainter && !FImage.isNull()) {
    FPainter = std::make_unique<QPainter>(&FImage);
    FDc = std::make_unique<TPainterDc>(*FPainter);
    FCanvas.SetHandle(FDc.get());
  }
  FDib.reset();
  return FCanvas;
}

TColor TBitmap::TransparentColor() const {
  // Unless a colour was set, the bottom left pixel is the key; with no pixels at all this is
  // clNone.
  return FTransparentColor ? *FTransparentColor : Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
  FTransparentColor = value;
  Changed();
}

const QImage& TBitmap::Image() const {
  FinishCanvas();
  return FImage;
}

void TBitmap::SetImage(const QImage& image) {
  FinishCanvas();
  FImage = image.convertToFormat(QImage::Format_RGB32);
  Modified();
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this)
    return;
  FinishCanvas();
  // Image() also ends any painting still open on the source.
  FImage = source.Image();
  FPalette = source.FPalette;
  FPixelFormat = source.FPixelFormat;
  FTransparentColor = source.FTransparentColor;
  SetTransparent(source.Transparent());
  Modified();
}

const TDib& TBitmap::Dib() const {
  FinishCanvas();
  if (!FDib) {
    const std::uint16_t bits = BitCountOf(FPixelFormat);
    // The palette is used only if it fits the depth: at most 2, 16 or 256 entries for 1, 4 or 8
    // bits. Otherwise ImageToDib gets the image as it is.
    const bool paletted = bits <= 8 && !FPalette.isEmpty() && FPalette.size() <= (1 << bits);
    FDib = ImageToDib(paletted ? FImage.convertToFormat(QImage::Format_Indexed8, FPalette) : FImage,
                      bits);
  }
  return *FDib;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty())
    return;
  TDeviceContext& dc = canvas.RequiredHandle();
  if (Transparent()) {
    QImage keyed = Image().convertToFormat(QImage::Format_ARGB32);
    // The key is a fully opaque value, as are the converted pixels, so the comparison is exact; a
    // near match stays visible.
    const QRgb key = ToQColor(ColorToRGB(TransparentColor())).rgb();
    for (int y = 0; y < keyed.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
      for (int x = 0; x < keyed.width(); ++x) {
        if (row[x] == key)
          row[x] = 0;
      }
    }
    DrawImageMasked(dc, rect, keyed);
    return;
  }
  // Deleting scan lines rather than blending them keeps colours exact, as GDI's colour-on-colour
  // stretching does.
  const TStretchBltMode oldMode = dc.SetStretchBltMode(TStretchBltMode::ColorOnColor);
  dc.StretchDIBits(rect, {0, 0, Width(), Height()}, Dib().View(), raster_op::SrcCopy);
  // The context belongs to the caller, so its stretch mode is put back.
  dc.SetStretchBltMode(oldMode);
}

void TBitmap::LoadFromStream(QIODevice& stream) {
  const QByteArray bytes = stream.readAll();
  const TDib dib = ReadBmp(bytes);
  const QImage image = DibToImage(dib.View());
  // Parsing comes before the first change to the bitmap, so a file that throws leaves the old
  // picture in place.
  FinishCanvas();
  FImage = image;
  FPixelFormat = FormatOf(dib.Header.BitCount);
  FPalette.clear();
  // Above 8 bits, Colors may hold bit-field masks, which must not be taken for a palette.
  if (dib.Header.BitCount <= 8) {
    for (const std::uint32_t c : dib.Colors)
      FPalette.push_back(0xFF000000u | c);
  }
  Modified();
}

void TBitmap::SaveToStream(QIODevice& stream) const {
  const QByteArray bytes = WriteBmp(Dib());
  // A short write counts as a failure too, not only an error result.
  if (stream.write(bytes) != bytes.size()) {
    throw TGdiError("The bitmap could not be written: " + stream.errorString().toStdString());
  }
}

}  // namespace quenda::gdi::vcl
