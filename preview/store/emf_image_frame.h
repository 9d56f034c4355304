#pragma once

#include <QByteArray>
#include <QIODevice>
#include <cstdint>
#include <span>

namespace quenda::preview {

// What the page file needs of a page before decoding it: the first bytes of the EMF header,
// with the " EMF" signature at offset 40 and the image's total size at offset 48.
inline constexpr std::int64_t kEmfFrameBytes = 52;
// A header record and an end-of-file record: no page can be shorter.
inline constexpr std::int64_t kMinEmfImageSize = 108;

// The total size the frame claims, after checking the signature and that the size can hold a
// header and an end record. Raises emf::EInvalidMetafile otherwise.
std::uint32_t EmfImageSize(std::span<const std::uint8_t, kEmfFrameBytes> frame);

// Reads one EMF image, as long as its header says, without decoding it. A stream too short for
// that size fails with EReadError before the image is allocated; a frame that is no EMF header
// with emf::EInvalidMetafile.
QByteArray ReadEmfImage(QIODevice& stream);

}  // namespace quenda::preview
