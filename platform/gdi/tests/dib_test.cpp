// Device-independent bitmaps from outside: every supported layout decodes, every lie is refused.

#include "platform/gdi/dib.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi_error.h"

namespace quenda::gdi {
namespace {

TDib Dib(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
         std::vector<std::uint32_t> colors, std::vector<std::uint8_t> data) {
  TDib dib;
  dib.Header.Width = width;
  dib.Header.Height = height;
  dib.Header.BitCount = bits;
  dib.Header.Compression = compression;
  if (bits <= 8)
    dib.Header.ClrUsed = static_cast<std::uint32_t>(colors.size());
  dib.Colors = std::move(colors);
  dib.Bits = std::move(data);
  return dib;
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

TEST(Dib, RunLengthEncodedBitmapsDecode) {
  // RLE8, 4 x 2, bottom row first: a run of two reds then an absolute run of green, blue;
  // end of line; a delta over one pixel and a run of one green; end of bitmap.
  const TDib rle8 = Dib(4, 2, 8, kBiRle8, {0, kRed, kGreen, kBlue},
                        {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1});
  const QImage a = DibToImage(rle8.View());
  EXPECT_EQ(a.pixel(0, 1), 0xFFFF0000u);
  EXPECT_EQ(a.pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(a.pixel(2, 1), 0xFF00FF00u);
  EXPECT_EQ(a.pixel(3, 1), 0xFF0000FFu);
  EXPECT_EQ(a.pixel(0, 0), 0xFF000000u);  // skipped by the delta: colour 0
  EXPECT_EQ(a.pixel(1, 0), 0xFF00FF00u);

  // RLE4: a run of three pixels alternating colours 1 and 2.
  const TDib rle4 = Dib(3, 1, 4, kBiRle4, {0, kRed, kGreen}, {3, 0x12, 0, 1});
  const QImage b = DibToImage(rle4.View());
  EXPECT_EQ(b.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(b.pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(b.pixel(2, 0), 0xFFFF0000u);
}

TEST(Dib, RunsBeyondTheBitmapAreCutNotWritten) {
  const TDib wild = Dib(2, 1, 8, kBiRle8, {0, kRed}, {255, 1, 0, 2, 200, 200, 3, 1});
  const QImage image = DibToImage(wild.View());
  EXPECT_EQ(image.pixel(1, 0), 0xFFFF0000u);
}

TEST(Dib, BitmapsThatLieAreRefused) {
  struct TCase {
    const char* Name;
    TDib Bitmap;
  };
  const TCase cases[] = {
      {"no width", Dib(0, 1, 24, kBiRgb, {}, {0, 0, 0, 0})},
      {"bits missing", Dib(4, 4, 24, kBiRgb, {}, std::vector<std::uint8_t>(47))},
      {"odd bit count", Dib(1, 1, 7, kBiRgb, {}, {0, 0, 0, 0})},
      {"colour table short", Dib(1, 1, 8, kBiRgb, {kRed}, {5, 0, 0, 0})},
      {"masks missing", Dib(1, 1, 32, kBiBitfields, {}, {0, 0, 0, 0})},
      {"unknown compression", Dib(1, 1, 24, 9, {}, {0, 0, 0, 0})},
      {"run cut short", Dib(4, 1, 8, kBiRle8, {0, kRed}, {0, 4, 1})},
      {"too many pixels", Dib(100000, 100000, 1, kBiRgb, {0, kRed}, {})},
      {"top-down run lengths", Dib(1, -1, 8, kBiRle8, {0, kRed}, {1, 1})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDib dib = c.Bitmap;
    if (std::string(c.Name) == "colour table short")
      dib.Header.ClrUsed = 200;
    EXPECT_THROW(DibToImage(dib.View()), TGdiError);
  }
}

TEST(Dib, SixteenBitsDefaultToFiveFiveFive) {
  const TDib dib = Dib(1, 1, 16, kBiRgb, {}, {0x1F, 0x00, 0, 0});
  EXPECT_EQ(DibToImage(dib.View()).pixel(0, 0), 0xFF0000FFu);
}

}  // namespace
}  // namespace quenda::gdi
