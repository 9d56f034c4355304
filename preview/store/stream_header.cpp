#include "preview/store/stream_header.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "preview/store/stream_io.h"

namespace quenda::preview {

void WriteStreamHeader(QIODevice& stream, const TStreamHeader& header) {
  std::uint8_t bytes[6];
  // memcpy, as GCC's overflow check misreads std::copy into the array at -O3.
  std::memcpy(bytes, header.Signature.data(), header.Signature.size());
  qToLittleEndian(header.Version, bytes + 4);
  WriteExact(stream, bytes, sizeof bytes);
}

bool ReadStreamHeader(QIODevice& stream, const TStreamHeader& expected) {
  char bytes[6];
  ReadExact(stream, bytes, sizeof bytes);
  return std::equal(expected.Signature.begin(), expected.Signature.end(), bytes);
}

}  // namespace quenda::preview
