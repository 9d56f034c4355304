/*
 * Walks a metafile record by record, decoding each one and checking it against the sequence so
 * far, and stops at the first error by exception; the inspecting variant turns that exception into
 * a report.
 */
#include "platform/emf/emf_validator.h"

#include "platform/emf/emf_error.h"
#include "platform/emf/record_decoder.h"
#include "platform/emf/record_sequence_check.h"

namespace quenda::emf {

TEmfHeader ValidateMetafile(std::span<const std::uint8_t> file,
                            const std::function<void(const TRecordView&)>& onRecord) {
  const TEmfHeader header = ParseHeader(file);
  TRecordWalker walker(file, header);
  TRecordSequenceCheck sequence(header.HandleCount);
  TRecordView record;
  while (walker.Next(record)) {
    sequence.Check(DecodeRecord(record), record);
    if (onRecord) {
      onRecord(record);
    }
  }
  return header;
}

TEmfInspection InspectMetafile(std::span<const std::uint8_t> file) {
  TEmfInspection inspection;
  try {
    // Stored before the full check, so that the header survives an error in a later record.
    inspection.Header = ParseHeader(file);
    ValidateMetafile(file, [&](const TRecordView& record) {
      ++inspection.RecordCounts[record.Type];
      ++inspection.Records;
    });
  } catch (const EInvalidMetafile& e) {
    inspection.Error = e.what();
  }
  return inspection;
}

}  // namespace quenda::emf
