/*
 * Keeps a metafile as validated EMF bytes beside its parsed header and a display size in 0.01 mm.
 * Loading from a stream and setting bytes both end in the same check, and the fields change only
 * after it passes. The size starts from the header's frame but can be set separately. Pixel sizes
 * are worked out from it at the screen's resolution, and drawing plays the bytes into the caller's
 * rectangle.
 */
#include "platform/emf/metafile.h"

#include <QIODevice>
#include <QtEndian>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_error.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_recorder.h"
#include "platform/emf/emf_records.h"
#include "platform/emf/saturating_round.h"
#include "platform/emf/emf_validator.h"
#include "platform/gdi/mul_div.h"
#include "platform/gdi/vcl_canvas.h"

namespace quenda::emf {

namespace {

constexpr std::int32_t kHundredthsOfMmPerInch = 2540;
// A page is a few hundred kilobytes; a size field beyond this is a damaged stream, not a page.
constexpr std::uint32_t kMaxMetafileBytes = 256u << 20;

std::int32_t ScreenDpiX() {
  return ScreenReferenceDevice().LogPixelsX;
}
std::int32_t ScreenDpiY() {
  return ScreenReferenceDevice().LogPixelsY;
}

}  // namespace

TMetafile::TMetafile(const TMetafile& source) : TGraphic() {
  Assign(source);
}

TMetafile& TMetafile::operator=(const TMetafile& source) {
  Assign(source);
  return *this;
}

void TMetafile::Assign(const TMetafile& source) {
  if (&source == this) {
    return;
  }
  FBytes = source.FBytes;
  FHeader = source.FHeader;
  FMMWidth = source.FMMWidth;
  FMMHeight = source.FMMHeight;
  SetTransparent(source.Transparent());
  Changed();
}

void TMetafile::Clear() {
  FBytes.clear();
  FHeader = {};
  FMMWidth = 0;
  FMMHeight = 0;
  Changed();
}

void TMetafile::SetBytes(const QByteArray& bytes) {
  // Throws on a bad image before any field is assigned, so the metafile keeps its former content.
  TEmfHeader header = ValidateMetafile(AsBytes(bytes));
  // Bytes after the image's declared end are dropped.
  FBytes = bytes.left(header.TotalBytes);
  // A frame from an outside file may span more than 32 bits holds.
  FMMWidth = RoundToInt32(static_cast<double>(header.Frame.Right) - header.Frame.Left);
  FMMHeight = RoundToInt32(static_cast<double>(header.Frame.Bottom) - header.Frame.Top);
  FHeader = std::move(header);
  Changed();
}

std::int32_t TMetafile::Width() const {
  // At 96 pixels per inch, 5080 units of 0.01 mm (two inches) give 5080 * 96 / 2540 = 192 pixels.
  return gdi::MulDiv(FMMWidth, ScreenDpiX(), kHundredthsOfMmPerInch);
}

std::int32_t TMetafile::Height() const {
  return gdi::MulDiv(FMMHeight, ScreenDpiY(), kHundredthsOfMmPerInch);
}

void TMetafile::SetWidth(std::int32_t value) {
  SetMMWidth(gdi::MulDiv(value, kHundredthsOfMmPerInch, ScreenDpiX()));
}

void TMetafile::SetHeight(std::int32_t value) {
  SetMMHeight(gdi::MulDiv(value, kHundredthsOfMmPerInch, ScreenDpiY()));
}

void TMetafile::SetMMWidth(std::int32_t value) {
  // Alters the reported size alone: the bytes and the header's frame stay as recorded.
  if (value != FMMWidth) {
    FMMWidth = value;
    Changed();
  }
}

void TMetafile::SetMMHeight(std::int32_t value) {
  if (value != FMMHeight) {
    FMMHeight = value;
    Changed();
  }
}

void TMetafile::Draw(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) const {
  if (Empty() || !canvas.HandleAllocated()) {
    return;
  }
  PlayMetafile(AsBytes(FBytes), *canvas.Handle(), rect);
}

void TMetafile::LoadFromStream(QIODevice& stream) {
  QByteArray bytes = stream.read(kHeaderBaseSize);
  if (bytes.size() < static_cast<qsizetype>(kHeaderBaseSize)) {
    throw EInvalidMetafile("The stream ends before a metafile header");
  }
  // The offsets read here and below, up to 48, lie inside the 88 bytes already checked for.
  const auto total = qFromLittleEndian<std::uint32_t>(bytes.constData() + 48);
  if (qFromLittleEndian<std::uint32_t>(bytes.constData()) != EMR_HEADER ||
      qFromLittleEndian<std::uint32_t>(bytes.constData() + 40) != kEmfSignature ||
      total < kHeaderBaseSize || total > kMaxMetafileBytes) {
    throw EInvalidMetafile("The stream does not hold an enhanced metafile here");
  }
  // The lower bound on the total keeps this unsigned subtraction from wrapping; a total of 88 asks
  // for 0 more bytes.
  bytes += stream.read(total - kHeaderBaseSize);
  if (bytes.size() != static_cast<qsizetype>(total)) {
    throw EInvalidMetafile("The stream ends inside a metafile of " + std::to_string(total) +
                           " bytes");
  }
  SetBytes(bytes);
}

void TMetafile::SaveToStream(QIODevice& stream) const {
  // A failed write returns -1 and a partial one a smaller count, so this one test catches both.
  if (stream.write(FBytes) != FBytes.size()) {
    throw gdi::TGdiError("Cannot write the metafile: " + stream.errorString().toStdString());
  }
}

}  // namespace quenda::emf
