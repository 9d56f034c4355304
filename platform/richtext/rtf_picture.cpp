/*
 * Collects the bytes of a picture as the reader delivers them and turns them into an image with
 * the size to show it at. DecodePicture picks a decoder by the kind the file states, and each
 * decoder checks the pixel count against the caller's limit before it allocates the image.
 * ShownSize settles the display size apart from the image's own resolution, so a decoded image may
 * hold more or fewer pixels than it is shown with. Failures come back as a null image with the
 * reason in Problem.
 */
#include "platform/richtext/rtf_picture.h"

#include <png.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_header.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/painter_dc.h"
#include "platform/richtext/hex_digit.h"

namespace quenda::richtext {

namespace {

constexpr double kTwipsPerScreenPixel = 15.0;
// An inch is 2540 hundredths of a millimetre and 96 screen pixels, so a metafile 2540 units wide
// is one inch, or 96 pixels.
constexpr double kHundredthMmPerScreenPixel = 2540.0 / 96.0;
// Metafiles become images at twice the screen's resolution, so print stays sharp enough.
constexpr double kMetafileOversampling = 2.0;
constexpr double kMaxMetafileSide = 32767;
// A picture is shown at most 100 inches wide or high, whatever the file asks.
constexpr double kMaxShownSide = 9600;

// The size the document asks for, in screen pixels: the goal size when given, else the stated
// size, else `natural`; then the scaling.
QSizeF ShownSize(const TRtfPicture& picture, QSizeF natural) {
  QSizeF size = natural;
  // Both goal sides must be positive to count; with only one, the stated size is tried next. A
  // goal width of 1440 twips gives 96 pixels.
  if (picture.GoalWidth > 0 && picture.GoalHeight > 0) {
    size = {picture.GoalWidth / kTwipsPerScreenPixel, picture.GoalHeight / kTwipsPerScreenPixel};
  } else if (picture.Width > 0 && picture.Height > 0) {
    const double unit = picture.Kind == TRtfPicture::TKind::Emf ? kHundredthMmPerScreenPixel : 1.0;
    size = {picture.Width / unit, picture.Height / unit};
  }
  // A scale of zero or less is taken as 100 percent, so a damaged value cannot make the picture
  // vanish or flip.
  const double scaleX = picture.ScaleX > 0 ? picture.ScaleX / 100.0 : 1.0;
  const double scaleY = picture.ScaleY > 0 ? picture.ScaleY / 100.0 : 1.0;
  size = {size.width() * scaleX, size.height() * scaleY};
  // Both sides shrink by the same factor: 19200 by 100 becomes 9600 by 50.
  if (size.width() > kMaxShownSide || size.height() > kMaxShownSide) {
    size.scale(kMaxShownSide, kMaxShownSide, Qt::KeepAspectRatio);
  }
  return size;
}

// The product is formed in 64 bits, as two large int sides would overflow an int.
bool TooManyPixels(QSize size, std::int64_t maxPixels) {
  return static_cast<std::int64_t>(size.width()) * size.height() > maxPixels;
}

// PNG through libpng's simplified interface, which keeps its complaints in the image's message:
// Qt's reader leaves libpng's errors to libpng, which writes them to standard error itself.
TDecodedPicture DecodePng(const TRtfPicture& picture, std::int64_t maxPixels) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // This step reads only the header, so the size is known before memory is set aside for pixels.
  if (png_image_begin_read_from_memory(&png, picture.Data.constData(),
                                       static_cast<std::size_t>(picture.Data.size())) == 0) {
    return {{}, {}, QStringLiteral("the picture's data is not an image: ") + png.message};
  }
  // libpng counts in unsigned 32 bits and QSize in int, so the sides are capped before the cast to
  // keep them from turning negative.
  const QSize size(static_cast<int>(std::min<png_uint_32>(png.width, INT_MAX)),
                   static_cast<int>(std::min<png_uint_32>(png.height, INT_MAX)));
  if (TooManyPixels(size, maxPixels)) {
    png_image_free(&png);
    return {{}, {}, QStringLiteral("the picture has too many pixels")};
  }
  // The libpng format and the QImage format must describe the same bytes: red, green, blue, alpha,
  // with the colours not premultiplied.
  png.format = PNG_FORMAT_RGBA;
  QImage image(size, QImage::Format_RGBA8888);
  // A failed allocation leaves the image null, and testing that first keeps libpng from being
  // handed a null buffer. The stride passed is QImage's own, so the rows land where Qt expects
  // them.
  if (image.isNull() ||
      png_image_finish_read(&png, nullptr, image.bits(),
                            static_cast<png_int_32>(image.bytesPerLine()), nullptr) == 0) {
    png_image_free(&png);
    return {{}, {}, QStringLiteral("the picture cannot be decoded: ") + png.message};
  }
  return {image, ShownSize(picture, QSizeF(image.size())), {}};
}

TDecodedPicture DecodeJpeg(const TRtfPicture& picture, std::int64_t maxPixels) {
  QByteArray data = picture.Data;
  // QBuffer reads from this array by pointer, so the array is declared before it and outlives both
  // buffer and reader.
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  // Asked before read(), the size comes without the image being decoded, which lets the pixel
  // limit act in time.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) {
    return {{}, {}, QStringLiteral("the picture's data is not an image")};
  }
  if (TooManyPixels(size, maxPixels)) {
    return {{}, {}, QStringLiteral("the picture has too many pixels")};
  }
  QImage image = reader.read();
  if (image.isNull()) {
    return {{}, {}, QStringLiteral("the picture cannot be decoded: ") + reader.errorString()};
  }
  return {image, ShownSize(picture, QSizeF(image.size())), {}};
}

// Plays the metafile onto a white image. The image is drawn larger than it is shown, while the
// returned size stays the shown one, so the extra pixels serve as resolution.
TDecodedPicture DecodeMetafile(const TRtfPicture& picture, std::int64_t maxPixels) {
  const auto bytes = emf::AsBytes(picture.Data);
  try {
    const emf::TEmfHeader header = emf::ParseHeader(bytes);
    // The frame is in hundredths of a millimetre. Its edges are subtracted as doubles because the
    // difference of two extreme integers may not fit the integer type.
    const QSizeF natural(
        (static_cast<double>(header.Frame.Right) - header.Frame.Left) / kHundredthMmPerScreenPixel,
        (static_cast<double>(header.Frame.Bottom) - header.Frame.Top) / kHundredthMmPerScreenPixel);
    const QSizeF shown = ShownSize(picture, natural);
    double scale = kMetafileOversampling;
    const double pixels = shown.width() * shown.height() * scale * scale;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(pixels >= 1.0)) {
      return {{}, {}, QStringLiteral("the metafile has no size")};
    }
    // The pixel count grows with the square of the scale, hence the root. A picture shown at 400
    // by 300 needs 480000 pixels at scale 2; with a limit of 120000 the scale is multiplied by 0.5
    // and the image comes out at 400 by 300.
    if (pixels > static_cast<double>(maxPixels)) {
      scale *= std::sqrt(static_cast<double>(maxPixels) / pixels);
    }
    if (shown.width() * scale > kMaxMetafileSide || shown.height() * scale > kMaxMetafileSide) {
      return {{}, {}, QStringLiteral("the metafile is too long and narrow to show")};
    }
    // The cast truncates, so a very thin side could reach 0; it is kept at one pixel to give a
    // valid image.
    const QSize imageSize(std::max(1, static_cast<int>(shown.width() * scale)),
                          std::max(1, static_cast<int>(shown.height() * scale)));
    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and a metafile need not paint its whole frame.
    image.fill(Qt::white);
    {
      // The inner scope ends the painting before the image is returned: the device context goes
      // first, then the painter it draws with.
      QPainter painter(&image);
      gdi::TPainterDc dc(painter);
      emf::PlayMetafile(bytes, dc, {0, 0, imageSize.width(), imageSize.height()});
    }
    return {image, shown, {}};
  } catch (const gdi::TGdiError& e) {
    return {
        {}, {}, QStringLiteral("the metafile cannot be played: ") + QString::fromUtf8(e.what())};
  }
}

}  // namespace

void TRtfPicture::AddHexDigits(std::span<const std::uint8_t> text, std::size_t limit) {
  for (const std::uint8_t c : text) {
    const int value = HexDigitValue(c);
    if (value < 0) {
      continue;
    }
    // The first digit of a pair waits in FHighNibble, which outlasts the call, because a line
    // break or token boundary may split a pair. "4" at the end of one call and "1" at the start of
    // the next still make the byte 0x41.
    if (FHighNibble < 0) {
      FHighNibble = value;
      continue;
    }
    if (static_cast<std::size_t>(Data.size()) >= limit) {
      TooLarge = true;
      return;
    }
    Data.append(static_cast<char>(FHighNibble * 16 + value));
    FHighNibble = -1;
  }
}

void TRtfPicture::AddBinary(std::span<const std::uint8_t> bytes, std::size_t limit) {
  // Taking the smaller value first keeps the unsigned subtraction from wrapping. With a limit of
  // 10 and 8 bytes held, room is 2: of 5 new bytes 2 are taken and TooLarge is set.
  const std::size_t room = limit - std::min(limit, static_cast<std::size_t>(Data.size()));
  if (bytes.size() > room) {
    TooLarge = true;
  }
  const std::size_t taken = std::min(room, bytes.size());
  Data.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(taken));
}

TDecodedPicture DecodePicture(const TRtfPicture& picture, std::int64_t maxPixels) {
  // Data that hit the limit is cut short, so it is refused here and not handed to a decoder.
  if (picture.TooLarge) {
    return {{}, {}, QStringLiteral("the picture is larger than a document may hold")};
  }
  switch (picture.Kind) {
    case TRtfPicture::TKind::Png:
      return DecodePng(picture, maxPixels);
    case TRtfPicture::TKind::Jpeg:
      return DecodeJpeg(picture, maxPixels);
    case TRtfPicture::TKind::Emf:
      return DecodeMetafile(picture, maxPixels);
    case TRtfPicture::TKind::WindowsMetafile:
      return {{}, {}, QStringLiteral("Windows metafile pictures are left out")};
    case TRtfPicture::TKind::Other:
      break;
  }
  return {{}, {}, QStringLiteral("a picture of an unsupported kind is left out")};
}

}  // namespace quenda::richtext
