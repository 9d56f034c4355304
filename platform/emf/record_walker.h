#pragma once

#include <cstdint>
#include <span>

#include "platform/emf/byte_reader.h"
#include "platform/emf/emf_header.h"

namespace quenda::emf {

// One record of a file: its type, where it starts and its bytes (size field included).
struct TRecordView {
  std::uint32_t Type = 0;
  std::uint64_t Offset = 0;
  std::span<const std::uint8_t> Data;

  TByteReader Reader() const { return TByteReader(Data, Type, Offset); }
};

// Steps through the records of a metafile whose header has been parsed, checking each record's
// frame: size at least 8, a multiple of 4 and inside the file. The header comes first; the walk
// ends after EMR_EOF, and a file whose records run out before it is refused.
class TRecordWalker {
 public:
  TRecordWalker(std::span<const std::uint8_t> file, const TEmfHeader& header);

  // Fills `record` with the next record; false after EMR_EOF. Raises EInvalidMetafile.
  bool Next(TRecordView& record);

 private:
  std::span<const std::uint8_t> FFile;
  std::uint64_t FOffset = 0;
  bool FDone = false;
};

}  // namespace quenda::emf
