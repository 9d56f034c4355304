/*
 * Cuts the file into records, moving on by the size each one states. The views handed out point
 * into the caller's bytes, which must therefore outlive them and the walker. FOffset moves only
 * after the size has been checked, so it stays within FFile and a step covers at least 8 bytes.
 */
#include "platform/emf/record_walker.h"

#include <QtEndian>
#include <string>

#include "platform/emf/emf_error.h"
#include "platform/emf/emf_records.h"

namespace quenda::emf {

// Bytes behind the header's total are left out of the walk. The total must not exceed the file's
// size, which is a precondition of first.
TRecordWalker::TRecordWalker(std::span<const std::uint8_t> file, const TEmfHeader& header)
    : FFile(file.first(header.TotalBytes)) {}

bool TRecordWalker::Next(TRecordView& record) {
  if (FDone) {
    return false;
  }
  if (FFile.size() - FOffset < kRecordPrefixSize) {
    throw EInvalidMetafile("the records end at offset " + std::to_string(FOffset) +
                           " without an EMR_EOF record");
  }
  const std::uint8_t* at = FFile.data() + FOffset;
  const std::uint32_t type = qFromLittleEndian<std::uint32_t>(at);
  const std::uint32_t size = qFromLittleEndian<std::uint32_t>(at + 4);
  if (size < kRecordPrefixSize || size % 4 != 0 || size > FFile.size() - FOffset) {
    throw EInvalidMetafile(RecordName(type) + " at offset " + std::to_string(FOffset) +
                           ": record size " + std::to_string(size) +
                           " is below 8, not a multiple of 4 or runs past the end of the file");
  }
  // One comparison catches both errors: another type at offset 0, and a header anywhere else.
  if ((FOffset == 0) != (type == EMR_HEADER)) {
    throw EInvalidMetafile(
        RecordName(type) + " at offset " + std::to_string(FOffset) +
        (FOffset == 0 ? ": the first record is not the header" : ": a second header record"));
  }
  record.Type = type;
  record.Offset = FOffset;
  record.Data = FFile.subspan(FOffset, size);
  FOffset += size;
  FDone = type == EMR_EOF;
  return true;
}

}  // namespace quenda::emf
