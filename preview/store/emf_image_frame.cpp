/*
 * Reads an EMF image out of a stream without decoding it. ReadEmfImage fetches the fixed-size
 * frame first, has EmfImageSize check it and give the total size, then reads the rest behind the
 * frame into the same array.
 */
#include "preview/store/emf_image_frame.h"

#include <QtEndian>
#include <algorithm>
#include <string>

#include "platform/emf/emf_error.h"
#include "platform/emf/emf_records.h"
#include "preview/store/stream_io.h"

namespace quenda::preview {

std::uint32_t EmfImageSize(std::span<const std::uint8_t, kEmfFrameBytes> frame) {
  if (qFromLittleEndian<std::uint32_t>(frame.data() + 40) != emf::kEmfSignature) {
    throw emf::EInvalidMetafile("page: signature at byte 40 is not \" EMF\"");
  }
  const auto size = qFromLittleEndian<std::uint32_t>(frame.data() + 48);
  if (size < kMinEmfImageSize) {
    throw emf::EInvalidMetafile("page: total size " + std::to_string(size) +
                                " at byte 48 cannot hold a header and an end record");
  }
  return size;
}

QByteArray ReadEmfImage(QIODevice& stream) {
  QByteArray image(kEmfFrameBytes, Qt::Uninitialized);
  ReadExact(stream, image.data(), kEmfFrameBytes);
  const std::int64_t size = EmfImageSize(std::span<const std::uint8_t, kEmfFrameBytes>(
      reinterpret_cast<const std::uint8_t*>(image.constData()), kEmfFrameBytes));
  // At least 56 bytes: EmfImageSize refused sizes under 108, and the 52 of the frame are already
  // read.
  RequireRemaining(stream, size - kEmfFrameBytes, "a page");
  // A pipe cannot say how much follows, so the image grows only as its bytes really arrive.
  for (std::int64_t have = kEmfFrameBytes; have < size;) {
    // The last piece is cut to what is left, so the array ends at exactly `size` bytes and the
    // stream stands right behind the image.
    const std::int64_t piece = std::min(size - have, kCopyChunkSize);
    image.resize(have + piece);
    ReadExact(stream, image.data() + have, piece);
    have += piece;
  }
  return image;
}

}  // namespace quenda::preview
