/*
 * Parses and checks the header record that opens an enhanced metafile and returns its fields as a
 * TEmfHeader. The minimum length, type and signature are settled first, then the header's own
 * size, and only then are the other fields read, through a reader limited to the header. The first
 * inconsistency throws EInvalidMetafile, so a returned header has passed every check here.
 */
#include "platform/emf/emf_header.h"

#include "platform/emf/byte_reader.h"
#include "platform/emf/emf_error.h"
#include "platform/emf/emf_records.h"

namespace quenda::emf {

namespace {

gdi::TRect ReadRect(const TByteReader& r, std::uint64_t offset) {
  return {r.I32(offset), r.I32(offset + 4), r.I32(offset + 8), r.I32(offset + 12)};
}

gdi::TSize ReadSize(const TByteReader& r, std::uint64_t offset) {
  return {r.I32(offset), r.I32(offset + 4)};
}

// Builds each character from two bytes, low byte first, so neither the alignment of the text nor
// the machine's byte order matters: 41 00 gives U+0041. An odd last byte is ignored.
QString ReadUtf16(std::span<const std::uint8_t> bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size() / 2));
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.append(QChar(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8))));
  }
  return text;
}

}  // namespace

TEmfHeader ParseHeader(std::span<const std::uint8_t> file) {
  // Checked before a reader exists, so that a short file is reported by its length and not as a
  // field out of range.
  if (file.size() < kHeaderBaseSize) {
    throw EInvalidMetafile("EMR_HEADER at offset 0: the file holds " + std::to_string(file.size()) +
                           " bytes, fewer than a header's " + std::to_string(kHeaderBaseSize));
  }
  const TByteReader whole(file, EMR_HEADER, 0);
  if (whole.U32(0) != EMR_HEADER) {
    whole.Fail("the first record has type " + std::to_string(whole.U32(0)) +
               ", not a header: this is not an enhanced metafile");
  }
  if (whole.U32(40) != kEmfSignature) {
    whole.Fail("signature at byte 40 is not \" EMF\"");
  }
  TEmfHeader h;
  h.HeaderSize = whole.U32(4);
  if (h.HeaderSize < kHeaderBaseSize || h.HeaderSize % 4 != 0 || h.HeaderSize > file.size()) {
    whole.Fail("header size " + std::to_string(h.HeaderSize) +
               " is not a multiple of 4 between 88 and the file size " +
               std::to_string(file.size()));
  }
  // From here on the reader ends with the header, so a description offset cannot reach into the
  // records that follow.
  const TByteReader r(file.first(h.HeaderSize), EMR_HEADER, 0);
  h.Bounds = ReadRect(r, 8);
  h.Frame = ReadRect(r, 24);
  h.Version = r.U32(44);
  h.TotalBytes = r.U32(48);
  h.RecordCount = r.U32(52);
  h.HandleCount = r.U16(56);
  const std::uint32_t descriptionLength = r.U32(60);
  const std::uint32_t descriptionOffset = r.U32(64);
  h.PaletteEntries = r.U32(68);
  h.DevicePixels = ReadSize(r, 72);
  h.DeviceMillimetres = ReadSize(r, 80);
  // Only a total larger than the file is refused; extra bytes after the metafile are accepted.
  if (h.TotalBytes > file.size()) {
    r.Fail("total size " + std::to_string(h.TotalBytes) + " at byte 48 exceeds the " +
           std::to_string(file.size()) + " bytes available: the file is truncated");
  }
  if (h.TotalBytes < h.HeaderSize + kEofRecordSize || h.TotalBytes % 4 != 0) {
    r.Fail("total size " + std::to_string(h.TotalBytes) +
           " is too small for a header and an EOF record, or not a multiple of 4");
  }
  if (h.DevicePixels.cx <= 0 || h.DevicePixels.cy <= 0 || h.DeviceMillimetres.cx <= 0 ||
      h.DeviceMillimetres.cy <= 0) {
    r.Fail("the reference device size at byte 72 is not positive, so the picture has no scale");
  }
  if (h.HandleCount == 0) {
    r.Fail("handle count is 0, but slot 0 of the object table is always reserved");
  }
  // A length of 0 means there is no description, and its offset is then not examined.
  if (descriptionLength != 0) {
    // The description may sit anywhere inside the header record, after its fixed fields.
    if (descriptionOffset < kHeaderBaseSize) {
      r.Fail("description offset " + std::to_string(descriptionOffset) +
             " overlaps the fixed header fields");
    }
    // The length counts UTF-16 characters, hence elements of 2 bytes.
    const QString text = ReadUtf16(r.Bytes(descriptionOffset, descriptionLength, 2, "description"));
    const qsizetype nul = text.indexOf(QChar(0));
    // The text holds two strings, each ended by a zero character: "App", 0, "Picture", 0, 0 gives
    // CreatedBy "App" and Description "Picture". If there is no zero, indexOf answers -1 and
    // left(-1) returns the whole text, so all of it becomes CreatedBy.
    h.CreatedBy = text.left(nul);
    if (nul >= 0) {
      const QString rest = text.mid(nul + 1);
      h.Description = rest.left(rest.indexOf(QChar(0)));
    }
  }
  // The micrometre size follows the pixel-format extension only when the record is long enough
  // and the extension fields do not point into it.
  if (h.HeaderSize >= kHeaderExtension2Size &&
      (descriptionLength == 0 || descriptionOffset >= kHeaderExtension2Size)) {
    // A description starting inside this range would have its characters read as a size. When the
    // condition fails, DeviceMicrometres keeps its initial value, and callers must allow for that.
    h.DeviceMicrometres = ReadSize(r, 100);
  }
  return h;
}

}  // namespace quenda::emf
