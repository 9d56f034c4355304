/*
 * Converts between the bytes of a BMP file and a TDib. ReadBmp goes through the file header, the
 * info or core header, the masks or palette and then the pixel bytes, taking header fields through
 * a reader that throws at the end of the data. Whatever header it meets, it yields a 40-byte one
 * and four-byte colours, which is the form WriteBmp puts out.
 */
#include "platform/gdi/bmp_file.h"

#include <QtEndian>
#include <algorithm>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_error.h"

namespace quenda::gdi {
namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr qsizetype kCoreHeaderSize = 12;

// Reads little-endian fields at offsets from the start of the file and throws TGdiError when one
// would pass the end. It holds just a view, so the bytes must outlive it.
class TReader {
 public:
  explicit TReader(QByteArrayView bytes) : FBytes(bytes) {}
  void Need(qsizetype at, qsizetype size) const {
    if (at < 0 || size < 0 || at + size > FBytes.size()) {
      throw TGdiError("The bitmap file is cut short");
    }
  }
  std::uint16_t U16(qsizetype at) const {
    Need(at, 2);
    return qFromLittleEndian<quint16>(FBytes.data() + at);
  }
  std::uint32_t U32(qsizetype at) const {
    Need(at, 4);
    return qFromLittleEndian<quint32>(FBytes.data() + at);
  }
  std::int32_t I32(qsizetype at) const { return static_cast<std::int32_t>(U32(at)); }

 private:
  QByteArrayView FBytes;
};

void Put16(QByteArray& out, std::uint16_t v) {
  char b[2];
  qToLittleEndian<quint16>(v, b);
  out.append(b, 2);
}

void Put32(QByteArray& out, std::uint32_t v) {
  char b[4];
  qToLittleEndian<quint32>(v, b);
  out.append(b, 4);
}

}  // namespace

TDib ReadBmp(QByteArrayView bytes) {
  const TReader r(bytes);
  // Covers the signature, the pixel offset and the four-byte header size, which are needed before
  // the kind of header is known.
  r.Need(0, kFileHeaderSize + 4);
  if (bytes[0] != 'B' || bytes[1] != 'M')
    throw TGdiError("The file is not a bitmap");
  const std::uint32_t offBits = r.U32(10);
  const std::uint32_t headerSize = r.U32(kFileHeaderSize);
  TDib dib;
  TBitmapInfoHeader& h = dib.Header;
  const qsizetype at = kFileHeaderSize;
  std::uint32_t paletteEntrySize = 4;
  // The core header has unsigned 16-bit sizes and three-byte palette entries; the fields it lacks
  // keep the defaults of TBitmapInfoHeader.
  if (headerSize == kCoreHeaderSize) {
    h.Width = r.U16(at + 4);
    h.Height = r.U16(at + 6);
    h.Planes = r.U16(at + 8);
    h.BitCount = r.U16(at + 10);
    paletteEntrySize = 3;
  } else if (headerSize >= kInfoHeaderSize && headerSize <= 1024) {
    // Signed, because a negative height marks rows stored from the top down. Longer headers begin
    // with these same fields, and their extra ones are passed over.
    h.Width = r.I32(at + 4);
    h.Height = r.I32(at + 8);
    h.Planes = r.U16(at + 12);
    h.BitCount = r.U16(at + 14);
    h.Compression = r.U32(at + 16);
    h.SizeImage = r.U32(at + 20);
    h.XPelsPerMeter = r.I32(at + 24);
    h.YPelsPerMeter = r.I32(at + 28);
    h.ClrUsed = r.U32(at + 32);
    h.ClrImportant = r.U32(at + 36);
  } else {
    throw TGdiError("The bitmap header is of an unknown kind");
  }
  qsizetype palette = at + headerSize;
  if (h.Compression == kBiBitfields) {
    // Masks follow a 40-byte header and sit inside the longer ones.
    const qsizetype masks = headerSize == kInfoHeaderSize ? palette : at + kInfoHeaderSize;
    for (int i = 0; i < 3; ++i)
      dib.Colors.push_back(r.U32(masks + i * 4));
    if (headerSize == kInfoHeaderSize)
      palette += 12;
  } else if (h.BitCount <= 8) {
    const std::uint32_t full = 1u << std::min<std::uint16_t>(h.BitCount, 8);
    // ClrUsed of 0 means a full table, 16 entries at 4 bits. A larger claim is cut to what the
    // depth can index, so 300 at 8 bits reads 256.
    const std::uint32_t count = h.ClrUsed == 0 ? full : std::min(h.ClrUsed, full);
    for (std::uint32_t i = 0; i < count; ++i) {
      const qsizetype e = palette + qsizetype{i} * paletteEntrySize;
      r.Need(e, 3);
      // The file stores blue, green, red: bytes 10 20 30 in hex become 0x302010. A fourth byte is
      // not read, which is why three are enough above.
      dib.Colors.push_back(std::uint32_t{static_cast<std::uint8_t>(bytes[e])} |
                           std::uint32_t{static_cast<std::uint8_t>(bytes[e + 1])} << 8 |
                           std::uint32_t{static_cast<std::uint8_t>(bytes[e + 2])} << 16);
    }
    // Keeps the header in step with the number of colours actually stored.
    h.ClrUsed = count;
  }
  // An offset equal to the file size passes and gives empty Bits, which is left for later checks
  // of the pixels.
  if (offBits > static_cast<std::uint64_t>(bytes.size()))
    throw TGdiError("The bitmap file is cut short");
  h.Size = kInfoHeaderSize;
  const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data()) + offBits;
  // Takes everything up to the end of the file, so Bits may be longer than the image itself.
  dib.Bits.assign(begin, reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size());
  return dib;
}

QByteArray WriteBmp(const TDib& dib) {
  const TBitmapInfoHeader& h = dib.Header;
  const std::uint64_t stride = DibStride(h.Width, h.BitCount);
  // Negated in 64 bits, since the lowest 32-bit height has no positive counterpart in 32.
  const std::uint64_t rows =
      static_cast<std::uint64_t>(h.Height < 0 ? -std::int64_t{h.Height} : h.Height);
  // Uncompressed data is cut to stride times rows; for other kinds the size cannot be computed
  // from the header, so all of Bits is written.
  const std::uint64_t imageSize = h.Compression == kBiRgb ? stride * rows : dib.Bits.size();
  const std::uint64_t offBits = kFileHeaderSize + kInfoHeaderSize + dib.Colors.size() * 4;
  const std::uint64_t fileSize = offBits + imageSize;
  // The size fields of the format have 32 bits, and Bits shorter than the image would make the
  // last append read past its end.
  if (fileSize > 0xFFFFFFFFu || dib.Bits.size() < imageSize) {
    throw TGdiError("The bitmap cannot be written as a BMP file");
  }
  QByteArray out;
  out.reserve(static_cast<qsizetype>(fileSize));
  out.append("BM", 2);
  Put32(out, static_cast<std::uint32_t>(fileSize));
  // The two reserved 16-bit words, written as one.
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(offBits));
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(h.Width));
  Put32(out, static_cast<std::uint32_t>(h.Height));
  Put16(out, 1);
  Put16(out, h.BitCount);
  Put32(out, h.Compression);
  Put32(out, static_cast<std::uint32_t>(imageSize));
  Put32(out, static_cast<std::uint32_t>(h.XPelsPerMeter));
  Put32(out, static_cast<std::uint32_t>(h.YPelsPerMeter));
  Put32(out, h.ClrUsed);
  Put32(out, h.ClrImportant);
  // With bit fields, Colors holds the three masks, which land right behind the 40-byte header
  // where ReadBmp looks for them.
  for (const std::uint32_t c : dib.Colors)
    Put32(out, c);
  out.append(reinterpret_cast<const char*>(dib.Bits.data()), static_cast<qsizetype>(imageSize));
  return out;
}

}  // namespace quenda::gdi
