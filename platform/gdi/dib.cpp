/*
 * Converts device-independent bitmaps to QImage and back. On the way in, DibToImage checks size,
 * depth and compression, prepares a colour table and an RGB32 image, and hands both to either the
 * run-length decoder or the uncompressed one. CachedDibToImage puts a small per-thread store of
 * earlier results in front of that path. On the way out, ImageToDib first brings the image to
 * indexed or RGB32 pixels and then packs them into rows. Uncompressed rows take their length from
 * DibStride in both directions, and the decoders rely on the checks DibToImage makes before
 * calling them.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/gdi/gdi_error.h"

namespace quenda::gdi {
namespace {

// Bitmaps of more pixels than this are refused rather than allocated (a 16k x 16k page).
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// The caller guarantees four bytes from `at`; DecodeUncompressed does so by asking for 12 bytes of
// masks first.
std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
         std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// A bit-field channel scaled to 8 bits.
struct TChannel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint32_t Max = 0;

  // A zero mask leaves Max at 0, which Extract answers with 0 instead of dividing by it. The mask
  // 0x7C00 gives Shift 10 and Max 31.
  explicit TChannel(std::uint32_t mask) : Mask(mask) {
    if (mask == 0)
      return;
    Shift = std::countr_zero(mask);
    Max = mask >> Shift;
  }
  // A full field becomes 255 and the rest round down: under the mask 0x7C00, a field of 31 gives
  // 255 and one of 16 gives 4080 / 31 = 131.
  std::uint32_t Extract(std::uint32_t pixel) const {
    return Max == 0 ? 0 : ((pixel & Mask) >> Shift) * 255 / Max;
  }
};

// For depths up to 8 bits the result has 2^bits entries, black beyond the stored ones, so no index
// taken from a pixel can fall outside it. An 8-bit bitmap with ClrUsed 10 needs 40 bytes here and
// still yields 256 entries.
std::vector<QRgb> ReadColorTable(const TDibView& dib) {
  const std::uint32_t bits = dib.Header.BitCount;
  if (bits > 8)
    return {};
  const std::uint32_t full = 1u << bits;
  // A count of 0 means a full table; a count above what the depth can index is cut down to it.
  const std::uint32_t used = dib.Header.ClrUsed == 0 ? full : std::min(dib.Header.ClrUsed, full);
  if (dib.ColorTable.size() < std::size_t{used} * 4) {
    throw TGdiError("The bitmap's colour table is shorter than its header says");
  }
  std::vector<QRgb> table(full, qRgb(0, 0, 0));
  for (std::uint32_t i = 0; i < used; ++i) {
    table[i] = qRgb(dib.ColorTable[i * 4 + 2], dib.ColorTable[i * 4 + 1], dib.ColorTable[i * 4]);
  }
  return table;
}

void DecodeUncompressed(const TDibView& dib, std::int64_t width, std::int64_t height, bool bottomUp,
                        const std::vector<QRgb>& table, QImage& image) {
  const std::uint32_t bits = dib.Header.BitCount;
  const std::uint64_t stride = DibStride(width, bits);
  // A stride covers `width` pixels, so once this holds, the row pointers and pixel reads below
  // stay inside dib.Bits.
  if (dib.Bits.size() < stride * static_cast<std::uint64_t>(height)) {
    throw TGdiError("The bitmap holds fewer bytes than its size needs");
  }
  // Without explicit masks, a 32-bit pixel is 0x00RRGGBB and a 16-bit one has five bits per
  // channel, its top bit ignored.
  std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  if (dib.Header.Compression == kBiBitfields) {
    if (bits != 16 && bits != 32)
      throw TGdiError("Bit fields need 16 or 32 bits per pixel");
    if (dib.ColorTable.size() < 12)
      throw TGdiError("The bitmap's colour masks are missing");
    for (int i = 0; i < 3; ++i)
      masks[i] = ReadLe32(dib.ColorTable, static_cast<std::size_t>(i) * 4);
  }
  const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
  // The depth is settled once, outside the pixel loop, so that each depth gets a loop of its own.
  const auto decode = [&](auto pixelAt) {
    for (std::int64_t y = 0; y < height; ++y) {
      const std::uint8_t* row = dib.Bits.data() + stride * static_cast<std::uint64_t>(y);
      auto* out =
          reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(bottomUp ? height - 1 - y : y)));
      for (std::int64_t x = 0; x < width; ++x)
        out[x] = pixelAt(row, x);
    }
  };
  const auto masked = [&](std::uint32_t p) {
    return qRgb(int(red.Extract(p)), int(green.Extract(p)), int(blue.Extract(p)));
  };
  switch (bits) {
    case 1:
      decode([&](const std::uint8_t* row, std::int64_t x) {
        // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of byte 1.
        return table[(row[x / 8] >> (7 - x % 8)) & 1];
      });
      break;
    case 4:
      decode([&](const std::uint8_t* row, std::int64_t x) {
        // Even pixels sit in the high half of a byte, odd ones in the low half: x = 3 reads the
        // low half of byte 1.
        return table[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
      });
      break;
    case 8:
      decode([&](const std::uint8_t* row, std::int64_t x) { return table[row[x]]; });
      break;
    case 16:
      decode([&](const std::uint8_t* row, std::int64_t x) {
        return masked(std::uint32_t{row[x * 2]} | std::uint32_t{row[x * 2 + 1]} << 8);
      });
      break;
    case 24:
      decode([](const std::uint8_t* row, std::int64_t x) {
        return qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
      });
      break;
    // Only 32 bits arrives here, since DibToImage refuses every depth but the six handled by this
    // switch.
    default:
      decode([&](const std::uint8_t* row, std::int64_t x) {
        return masked(std::uint32_t{row[x * 4]} | std::uint32_t{row[x * 4 + 1]} << 8 |
                      std::uint32_t{row[x * 4 + 2]} << 16 | std::uint32_t{row[x * 4 + 3]} << 24);
      });
  }
}

// Run-length encoded rows: pixels the runs do not reach stay colour 0 of the table.
void DecodeRle(const TDibView& dib, std::int64_t width, std::int64_t height,
               const std::vector<QRgb>& table, QImage& image) {
  const bool four = dib.Header.Compression == kBiRle4;
  image.fill(table[0]);
  std::int64_t x = 0, y = 0;
  std::size_t at = 0;
  const auto data = dib.Bits;
  // Runs and deltas may lead outside the image; such pixels are dropped while x still advances.
  // Compressed rows come bottom-up, so y = 0 is the last scan line.
  auto put = [&](std::uint32_t index) {
    if (x < width && y < height) {
      reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(height - 1 - y)))[x] = table[index];
    }
    ++x;
  };
  // Each step needs two bytes. Data that stops without an end-of-bitmap code, or with one odd byte
  // left, ends the decoding without an error.
  while (at + 1 < data.size() && y < height) {
    const std::uint8_t count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i)
        put(four ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      if (at + 1 >= data.size())
        break;
      // The offsets are unsigned bytes, so a delta moves only right and on to later rows.
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {  // absolute run, padded to 16 bits
      // Five 4-bit pixels take (5 + 1) / 2 = 3 bytes, and `at` then moves by 4 to skip the
      // padding. Only the 3 bytes must be present, so a last run may lack its pad byte; `at` then
      // passes the end and the loop stops.
      const std::size_t bytes = four ? (value + 1u) / 2 : value;
      if (at + bytes > data.size())
        throw TGdiError("A run of the compressed bitmap is cut short");
      for (int i = 0; i < value; ++i) {
        put(four ? (i % 2 == 0 ? data[at + i / 2] >> 4 : data[at + i / 2] & 0xF) : data[at + i]);
      }
      at += (bytes + 1) & ~std::size_t{1};
    }
  }
}

}  // namespace

// Rounds the row up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
// words, 32 bytes. The width limit keeps the 64-bit product from overflowing.
std::uint64_t DibStride(std::int64_t width, std::uint32_t bitCount) {
  if (width < 0 || width > std::numeric_limits<std::int32_t>::max()) {
    throw TGdiError("The bitmap width is out of range");
  }
  return (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
}

QImage DibToImage(const TDibView& dib) {
  const TBitmapInfoHeader& h = dib.Header;
  const std::int64_t width = h.Width;
  // Widened before the negation, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  const std::int64_t height = h.Height < 0 ? -std::int64_t{h.Height} : std::int64_t{h.Height};
  if (width <= 0 || height <= 0)
    throw TGdiError("The bitmap has no pixels");
  // Both factors come from 32-bit fields, so the 64-bit product cannot overflow. The check stands
  // before the image is allocated.
  if (width * height > kMaxPixels) {
    throw TGdiError("The bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels is too large");
  }
  const std::uint32_t bits = h.BitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    throw TGdiError("Bitmaps of " + std::to_string(bits) + " bits per pixel are not supported");
  }
  const bool rle = h.Compression == kBiRle8 || h.Compression == kBiRle4;
  if (h.Compression != kBiRgb && h.Compression != kBiBitfields && !rle) {
    throw TGdiError("Bitmap compression " + std::to_string(h.Compression) + " is not supported");
  }
  // DecodeRle writes bottom-up only, and its indices need a table of matching depth: an 8-bit run
  // can name colour 255, which a 16-entry table does not have.
  if (rle && (h.Height < 0 || bits != (h.Compression == kBiRle8 ? 8u : 4u))) {
    throw TGdiError("The compressed bitmap does not match its header");
  }
  const std::vector<QRgb> table = ReadColorTable(dib);
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull())
    throw TGdiError("There is not enough memory for the bitmap");
  if (rle) {
    DecodeRle(dib, width, height, table, image);
  } else {
    DecodeUncompressed(dib, width, height, h.Height > 0, table, image);
  }
  return image;
}

QImage CachedDibToImage(const TDibView& dib) {
  // The view does not own its bytes, so an entry keeps copies to compare later bitmaps against by
  // content.
  struct TConverted {
    TBitmapInfoHeader Header;
    std::vector<std::uint8_t> ColorTable;
    std::vector<std::uint8_t> Bits;
    QImage Image;
  };
  // A few bitmaps of moderate size: enough for the pictures a report repeats on its pages.
  constexpr std::size_t kKept = 4;
  constexpr std::size_t kLargestKept = 16 << 20;
  // One store per thread needs no lock. New entries go to the front and a hit does not move its
  // entry, so bitmaps leave in the order they were converted, however often they are used.
  thread_local std::deque<TConverted> converted;
  const auto same = [&dib](const TConverted& entry) {
    return entry.Header == dib.Header && std::ranges::equal(entry.ColorTable, dib.ColorTable) &&
           std::ranges::equal(entry.Bits, dib.Bits);
  };
  if (const auto found = std::ranges::find_if(converted, same); found != converted.end()) {
    // The copy shares pixels and cache key with the stored image until one of them is modified.
    return found->Image;
  }
  QImage image = DibToImage(dib);
  // The limit counts the bitmap's stored bytes, not the converted image, which can be far larger
  // for compressed or low-depth input.
  if (dib.Bits.size() <= kLargestKept) {
    if (converted.size() == kKept) {
      converted.pop_back();
    }
    converted.push_front({dib.Header,
                          {dib.ColorTable.begin(), dib.ColorTable.end()},
                          {dib.Bits.begin(), dib.Bits.end()},
                          image});
  }
  return image;
}

TDib ImageToDib(const QImage& source, std::uint16_t bitCount) {
  QImage image;
  if (bitCount <= 8) {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8) {
      throw TGdiError("Bitmaps of " + std::to_string(bitCount) +
                      " bits per pixel cannot be written");
    }
    const int colors = 1 << bitCount;
    // An image whose own colours fit the depth keeps them; otherwise it is reduced to greys.
    if (source.format() == QImage::Format_Indexed8 && source.colorCount() <= colors) {
      image = source;
    } else if (source.colorCount() > 0 && source.colorCount() <= colors) {
      // Formats with a table but several pixels to a byte are spread to one byte per pixel, as the
      // packing loop reads them.
      image = source.convertToFormat(QImage::Format_Indexed8, source.colorTable());
    } else {
      QList<QRgb> ramp;
      // Even steps from black to white: 4 bits give 0, 17, 34 and so on up to 255, 1 bit gives
      // just 0 and 255.
      for (int i = 0; i < colors; ++i)
        ramp.push_back(
            qRgb(i * 255 / (colors - 1), i * 255 / (colors - 1), i * 255 / (colors - 1)));
      image = source.convertToFormat(QImage::Format_Indexed8, ramp, Qt::ThresholdDither);
    }
  } else if (bitCount == 24 || bitCount == 32) {
    image = source.convertToFormat(QImage::Format_RGB32);
  } else {
    throw TGdiError("Bitmaps of " + std::to_string(bitCount) + " bits per pixel cannot be written");
  }
  TDib dib;
  dib.Header.Width = image.width();
  dib.Header.Height = image.height();
  dib.Header.BitCount = bitCount;
  const std::uint64_t stride = DibStride(image.width(), bitCount);
  dib.Header.SizeImage =
      static_cast<std::uint32_t>(stride * static_cast<std::uint64_t>(image.height()));
  if (bitCount <= 8) {
    // The alpha byte is cleared because it lands in the unused fourth byte of the stored colour
    // entry.
    for (const QRgb c : image.colorTable())
      dib.Colors.push_back(c & 0x00FFFFFF);
    // Padded with black to the full size, so that ClrUsed and the table agree: 3 colours at 4 bits
    // are written as 16 entries.
    dib.Colors.resize(std::size_t{1} << bitCount, 0);
    dib.Header.ClrUsed = static_cast<std::uint32_t>(dib.Colors.size());
  }
  // The zeroes matter: 1- and 4-bit pixels are or-ed in, and row padding and the fourth byte of
  // 32-bit pixels are never written.
  dib.Bits.assign(dib.Header.SizeImage, 0);
  for (int y = 0; y < image.height(); ++y) {
    std::uint8_t* out =
        dib.Bits.data() + stride * static_cast<std::uint64_t>(image.height() - 1 - y);
    const std::uint8_t* in = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      switch (bitCount) {
        case 1:
          out[x / 8] |= static_cast<std::uint8_t>((in[x] & 1) << (7 - x % 8));
          break;
        case 4:
          out[x / 2] |= static_cast<std::uint8_t>((in[x] & 0xF) << (x % 2 == 0 ? 4 : 0));
          break;
        case 8:
          out[x] = in[x];
          break;
        default: {
          const QRgb p = reinterpret_cast<const QRgb*>(in)[x];
          const int bytes = bitCount / 8;
          out[x * bytes] = static_cast<std::uint8_t>(qBlue(p));
          out[x * bytes + 1] = static_cast<std::uint8_t>(qGreen(p));
          out[x * bytes + 2] = static_cast<std::uint8_t>(qRed(p));
        }
      }
    }
  }
  return dib;
}

}  // namespace quenda::gdi
