/*
 * Turns the bitmap blocks of a metafile record into a view with header, colour table or masks, and
 * rows. The header is read first and checked step by step, because the later sizes are computed
 * from its fields. Valid forms that are not drawn leave early with no bitmap, while contradictions
 * go to the record's Fail, which throws.
 */
#include "platform/emf/dib_reader.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/gdi/dib.h"

namespace quenda::emf {

namespace {

constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
constexpr std::uint32_t kBiJpeg = 4;
constexpr std::uint32_t kBiPng = 5;

bool IsSupportedBitCount(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

std::optional<gdi::TDibView> ReadDib(const TByteReader& record, std::uint32_t offBmi,
                                     std::uint32_t cbBmi, std::uint32_t offBits,
                                     std::uint32_t cbBits, std::uint32_t usage) {
  // Offsets in this sub-reader count from the bitmap header, and reads through it cannot pass
  // cbBmi.
  const TByteReader bmi = record.Sub(offBmi, cbBmi, 1, "bitmap header");
  gdi::TBitmapInfoHeader h;
  h.Size = bmi.U32(0);
  // Once this holds, cbBmi is at least 40, so the fixed fields up to byte 39 are all present. It
  // also keeps cbBmi - h.Size below from wrapping.
  if (h.Size < kBitmapInfoHeaderSize || h.Size > cbBmi) {
    record.Fail("bitmap header size " + std::to_string(h.Size) + " is below 40 or beyond the " +
                std::to_string(cbBmi) + " bytes given for it");
  }
  h.Width = bmi.I32(4);
  h.Height = bmi.I32(8);
  h.Planes = bmi.U16(12);
  h.BitCount = bmi.U16(14);
  h.Compression = bmi.U32(16);
  h.SizeImage = bmi.U32(20);
  h.XPelsPerMeter = bmi.I32(24);
  h.YPelsPerMeter = bmi.I32(28);
  h.ClrUsed = bmi.U32(32);
  h.ClrImportant = bmi.U32(36);
  // Has to come before the checks on depth: a JPEG or PNG header may give a bit count of 0, which
  // would otherwise be refused as invalid instead of skipped.
  if (h.Compression == gdi::kBiRle4 || h.Compression == gdi::kBiRle8 || h.Compression == kBiJpeg ||
      h.Compression == kBiPng || usage == kDibPalColors) {
    return std::nullopt;
  }
  // A negative height marks rows stored top-down. Widening before taking the absolute value
  // matters for -2147483648, which has no positive counterpart in 32 bits.
  const std::uint64_t height = static_cast<std::uint64_t>(std::llabs(std::int64_t{h.Height}));
  if (h.Width <= 0 || height == 0 || h.Planes != 1 || !IsSupportedBitCount(h.BitCount)) {
    record.Fail("bitmap of " + std::to_string(h.Width) + " x " + std::to_string(h.Height) +
                " pixels, " + std::to_string(h.Planes) + " planes and " +
                std::to_string(h.BitCount) + " bits per pixel is not a valid bitmap");
  }
  if (h.Compression != gdi::kBiRgb &&
      !(h.Compression == gdi::kBiBitfields && (h.BitCount == 16 || h.BitCount == 32))) {
    record.Fail("bitmap compression " + std::to_string(h.Compression) + " with " +
                std::to_string(h.BitCount) + " bits per pixel is not valid");
  }
  // Both factors are at most 2^31, so the 64-bit product cannot wrap. A bitmap of 8192 x 8192 is
  // exactly 2^26 pixels and still passes.
  if (static_cast<std::uint64_t>(h.Width) * height > kMaxDibPixels) {
    record.Fail("bitmap of " + std::to_string(h.Width) + " x " + std::to_string(height) +
                " pixels exceeds the limit of " + std::to_string(kMaxDibPixels) + " pixels");
  }
  gdi::TDibView dib;
  dib.Header = h;
  if (h.BitCount <= 8) {
    const std::uint32_t maxColors = 1u << h.BitCount;
    if (h.ClrUsed > maxColors) {
      record.Fail("bitmap colour table of " + std::to_string(h.ClrUsed) + " entries exceeds the " +
                  std::to_string(maxColors) + " of its depth");
    }
    // Writers that leave the count at 0 do not always store the full table; take the entries
    // that are there and say so in the header, so readers index only what exists.
    const std::uint32_t stored = (cbBmi - h.Size) / 4;
    // For an 8-bit bitmap with a count of 0, a 40-byte header and 104 bytes in cbBmi, 16 entries
    // are stored, so 16 are taken and not 256. A count given in the header is not reduced: if the
    // block is too short for it, the Bytes call below fails.
    const std::uint32_t entries = h.ClrUsed != 0 ? h.ClrUsed : std::min(maxColors, stored);
    if (entries == 0) {
      record.Fail("bitmap of " + std::to_string(h.BitCount) + " bits has no colour table");
    }
    dib.Header.ClrUsed = entries;
    dib.ColorTable = bmi.Bytes(h.Size, entries, 4, "colour table");
  } else if (h.Compression == gdi::kBiBitfields) {
    // The three masks follow a plain 40-byte header; later header versions hold them inside.
    dib.ColorTable = bmi.Bytes(kBitmapInfoHeaderSize, 3, 4, "colour masks");
  }
  const std::uint64_t stride = gdi::DibStride(h.Width, h.BitCount);
  // The need is computed from width, height and depth; SizeImage is copied into the header but not
  // relied on. The pixel limit above keeps this product small.
  if (stride * height > cbBits) {
    record.Fail("bitmap of " + std::to_string(h.Width) + " x " + std::to_string(height) +
                " pixels at " + std::to_string(h.BitCount) + " bits needs " +
                std::to_string(stride * height) + " bytes, the record gives " +
                std::to_string(cbBits));
  }
  // Takes just the bytes the rows need, so padding at the end of the block is left out. This call
  // also checks them against the record itself.
  dib.Bits = record.Bytes(offBits, stride * height, 1, "bitmap bits");
  return dib;
}

}  // namespace quenda::emf
