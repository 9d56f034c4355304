/*
 * Carries what records have in common: the number of object slots and the current SaveDC depth.
 * Check visits the decoded record, tests its object indices and moves the depth; kinds without
 * such a rule fall through to the generic overload. The depth builds up from record to record, so
 * one instance must see the records of a single metafile once each and in file order. Indices are
 * tested for range alone, not for whether an object has been created in the slot.
 */
#include "platform/emf/record_sequence_check.h"

#include <string>

#include "platform/emf/emf_records.h"

namespace quenda::emf {

namespace {

constexpr std::uint32_t kLastStockObject = static_cast<std::uint32_t>(gdi::TStockObject::DcPen);

// Inherits the call operators of the lambdas given to it, so overload resolution picks the branch;
// an exact record type wins over the generic one.
template <class... Ts>
struct TOverloaded : Ts... {
  using Ts::operator()...;
};
// Clang 14 does not deduce aggregate template arguments by itself.
template <class... Ts>
TOverloaded(Ts...) -> TOverloaded<Ts...>;

}  // namespace

void TRecordSequenceCheck::CheckSlot(std::uint32_t index, const TRecordView& record) const {
  // A handle count of 5 leaves slots 1 to 4 usable.
  if (index == 0 || index >= FHandleCount) {
    record.Reader().Fail("object index " + std::to_string(index) +
                         " is outside the object table of " + std::to_string(FHandleCount) +
                         " slots (slot 0 is reserved)");
  }
}

void TRecordSequenceCheck::CheckReference(std::uint32_t index, const TRecordView& record) const {
  if ((index & kStockObjectFlag) != 0) {
    // With the flag removed, the rest is the stock object's number, which has its own upper limit
    // and nothing to do with the handle count.
    if ((index & ~kStockObjectFlag) > kLastStockObject) {
      record.Reader().Fail("stock object " + std::to_string(index & ~kStockObjectFlag) +
                           " does not exist");
    }
    return;
  }
  CheckSlot(index, record);
}

void TRecordSequenceCheck::Check(const TEmfRecord& decoded, const TRecordView& record) {
  std::visit(TOverloaded{
                 [&](const TRecNoArg& r) {
                   // The type is tested first, so other argument-free records leave the depth
                   // alone. The 1024th open save passes and the 1025th fails.
                   if (r.Type == EMR_SAVEDC && ++FSaveDepth > kMaxSaveDepth) {
                     record.Reader().Fail("SaveDC nests deeper than " +
                                          std::to_string(kMaxSaveDepth) + " levels");
                   }
                 },
                 [&](const TRecValue& r) {
                   if (r.Type == EMR_SELECTOBJECT || r.Type == EMR_DELETEOBJECT) {
                     CheckReference(r.Value, record);
                   } else if (r.Type == EMR_RESTOREDC) {
                     const auto level = static_cast<std::int32_t>(r.Value);
                     // A positive level counts saved states from the outermost, a negative one
                     // back from the latest. At depth 3, level -1 gives 2 and level 1 gives 0,
                     // dropping all three states; level 4 gives 3, which is not below the depth,
                     // and fails. The depth is not negative, so adding the lowest level cannot
                     // overflow.
                     const std::int32_t target = level > 0 ? level - 1 : FSaveDepth + level;
                     if (level == 0 || target < 0 || target >= FSaveDepth) {
                       record.Reader().Fail("RestoreDC(" + std::to_string(level) +
                                            ") names no saved state at nesting depth " +
                                            std::to_string(FSaveDepth));
                     }
                     FSaveDepth = target;
                   }
                 },
                 [&](const TRecCreatePen& r) { CheckSlot(r.Index, record); },
                 [&](const TRecExtCreatePen& r) { CheckSlot(r.Index, record); },
                 [&](const TRecCreateBrush& r) { CheckSlot(r.Index, record); },
                 [&](const TRecCreateDibBrush& r) { CheckSlot(r.Index, record); },
                 [&](const TRecCreateFont& r) { CheckSlot(r.Index, record); },
                 [&](const TRecRegion& r) {
                   if (r.Type == EMR_FILLRGN || r.Type == EMR_FRAMERGN) {
                     CheckReference(r.BrushIndex, record);
                   }
                 },
                 [](const auto&) {},
             },
             decoded);
}

}  // namespace quenda::emf
