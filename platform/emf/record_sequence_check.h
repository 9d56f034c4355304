#pragma once

#include <cstdint>

#include "platform/emf/record_decoder.h"

namespace quenda::emf {

// How deep SaveDC may nest in a metafile; real pages use a handful of levels.
inline constexpr std::int32_t kMaxSaveDepth = 1024;

// The checks that span records: object indices against the header's handle count (slot 0 is
// reserved, stock objects carry the high bit) and the SaveDC/RestoreDC nesting. The validator
// and the player both run every decoded record through it.
class TRecordSequenceCheck {
 public:
  explicit TRecordSequenceCheck(std::uint16_t handleCount) : FHandleCount(handleCount) {}

  // Raises EInvalidMetafile naming `record` when the decoded record breaks a rule.
  void Check(const TEmfRecord& decoded, const TRecordView& record);

  std::int32_t SaveDepth() const { return FSaveDepth; }

 private:
  void CheckSlot(std::uint32_t index, const TRecordView& record) const;
  void CheckReference(std::uint32_t index, const TRecordView& record) const;

  std::uint16_t FHandleCount;
  std::int32_t FSaveDepth = 0;
};

}  // namespace quenda::emf
