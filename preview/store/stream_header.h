#pragma once

#include <QIODevice>
#include <array>
#include <cstdint>

namespace quenda::preview {

// The 6-byte header of each block of a page file: four ASCII letters and a version word.
struct TStreamHeader {
  std::array<char, 4> Signature;
  std::uint16_t Version;
};

inline constexpr TStreamHeader PageInfoHeader{{'Q', 'V', 'P', 'I'}, 0x0550};
inline constexpr TStreamHeader PageListHeader{{'Q', 'V', 'P', 'L'}, 0x0550};

void WriteStreamHeader(QIODevice& stream, const TStreamHeader& header);
// Reads the 6 bytes and tells whether the signature is `expected`'s; the version is not read
// into the answer, as readers accept any.
bool ReadStreamHeader(QIODevice& stream, const TStreamHeader& expected);

}  // namespace quenda::preview
