// A bitmap file is outside input: the amortization program prints "Mirobel.bmp" from its own
// folder. Each input is read as a bitmap and, when it reads, drawn stretched onto a small
// picture, as a report draws it on its page.
#include <QBuffer>
#include <cstdint>

#include "fuzz/gui_fuzzer.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_canvas.h"

namespace {

constexpr int kSide = 64;
// Pictures up to 2^28 pixels read; drawing one that large takes seconds, not a fault, so only
// those of up to 4 million pixels are drawn.
constexpr std::int64_t kMaxDrawnPixels = std::int64_t{1} << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenda::gdi;
  QBuffer stream;
  stream.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  stream.open(QIODevice::ReadOnly);
  vcl::TBitmap bitmap;
  try {
    bitmap.LoadFromStream(stream);
  } catch (const TGdiError&) {
    return 0;
  }
  if (std::int64_t{bitmap.Width()} * bitmap.Height() > kMaxDrawnPixels)
    return 0;
  vcl::TBitmap page(kSide, kSide);
  page.Canvas().StretchDraw({0, 0, kSide, kSide}, bitmap);
  return 0;
}
