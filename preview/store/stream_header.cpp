#include "preview/store/stream_header.h"

#include <QtEndian>
#include <algorithm>

#include "preview/store/stream_io.h"

namespace quenda::preview {

void WriteStreamHeader(QIODevice& stream, const TStreamHeader& header) {
  std::uint8_t bytes[6];
  std::copy(header.Signature.begin(), header.Signature.end(), bytes);
  qToLittleEndian(header.Version, bytes + 4);
  WriteExact(stream, bytes, sizeof bytes);
}

bool ReadStreamHeader(QIODevice& stream, const TStreamHeader& expected) {
  char bytes[6];
  ReadExact(stream, bytes, sizeof bytes);
  return std::equal(expected.Signature.begin(), expected.Signature.end(), bytes);
}

}  // namespace quenda::preview
