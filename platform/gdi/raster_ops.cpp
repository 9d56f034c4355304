/*
 * Turns GDI raster operation codes into something Qt can draw, by table lookups that keep no state
 * and call none of one another. Pen and brush codes map either to a composition mode, which
 * combines with the page, or to one fixed colour worked out against white. Source codes have the
 * same pair of answers, a mode or a way to treat the bitmap's pixels. PatternRopAsRop2 feeds
 * brush-only codes into the pen and brush pair. An empty result means "draw nothing" from the
 * first two functions, but "not a pattern code" from PatternRopAsRop2.
 */
#include "platform/gdi/raster_ops.h"

namespace quenda::gdi {
namespace {

// Serves both as the colour of the paper and as the mask of the three colour bytes.
constexpr TColorRef kWhite = 0x00FFFFFF;

}  // namespace

std::optional<QPainter::CompositionMode> CompositionModeOf(TRop2 rop) {
  using M = QPainter::CompositionMode;
  switch (rop) {
    case TRop2::Black:
      return M::RasterOp_ClearDestination;
    case TRop2::NotMergePen:
      return M::RasterOp_NotSourceAndNotDestination;
    case TRop2::MaskNotPen:
      return M::RasterOp_NotSourceAndDestination;
    case TRop2::NotCopyPen:
      return M::RasterOp_NotSource;
    case TRop2::MaskPenNot:
      return M::RasterOp_SourceAndNotDestination;
    case TRop2::Not:
      return M::RasterOp_NotDestination;
    case TRop2::XorPen:
      return M::RasterOp_SourceXorDestination;
    case TRop2::NotMaskPen:
      return M::RasterOp_NotSourceOrNotDestination;
    case TRop2::MaskPen:
      return M::RasterOp_SourceAndDestination;
    case TRop2::NotXorPen:
      return M::RasterOp_NotSourceXorDestination;
    case TRop2::Nop:
      return std::nullopt;
    case TRop2::MergeNotPen:
      return M::RasterOp_NotSourceOrDestination;
    case TRop2::CopyPen:
      return M::CompositionMode_SourceOver;
    case TRop2::MergePenNot:
      return M::RasterOp_SourceOrNotDestination;
    case TRop2::MergePen:
      return M::RasterOp_SourceOrDestination;
    case TRop2::White:
      return M::RasterOp_SetDestination;
  }
  return M::CompositionMode_SourceOver;
}

// Black, White and the two copy modes return before the final test for white, because they do not
// depend on the page: a white CopyPen must still cover what lies there.
std::optional<TColorRef> ColorOverWhitePaper(TRop2 rop, TColorRef p) {
  const TColorRef d = kWhite;
  TColorRef result = p;
  switch (rop) {
    case TRop2::Black:
      return TColorRef{0};
    case TRop2::White:
      return kWhite;
    case TRop2::CopyPen:
      return p;
    case TRop2::NotCopyPen:
      return ~p & kWhite;
    case TRop2::Nop:
      return std::nullopt;
    case TRop2::NotMergePen:
      result = ~(d | p);
      break;
    case TRop2::MaskNotPen:
      result = d & ~p;
      break;
    case TRop2::MaskPenNot:
      result = p & ~d;
      break;
    case TRop2::Not:
      result = ~d;
      break;
    case TRop2::XorPen:
      result = d ^ p;
      break;
    case TRop2::NotMaskPen:
      result = ~(d & p);
      break;
    case TRop2::MaskPen:
      result = d & p;
      break;
    case TRop2::NotXorPen:
      result = ~(d ^ p);
      break;
    case TRop2::MergeNotPen:
      result = d | ~p;
      break;
    case TRop2::MergePenNot:
      result = p | ~d;
      break;
    case TRop2::MergePen:
      result = d | p;
      break;
  }
  // The complements above also set the unused top byte, which has to go before the comparison:
  // MergeNotPen with p = 0 gives 0xFFFFFFFF and becomes 0x00FFFFFF.
  result &= kWhite;
  // MergePen ends here for every colour, since white | p is white.
  if (result == kWhite)
    return std::nullopt;
  return result;
}

std::optional<TRop2> PatternRopAsRop2(std::uint32_t rop) {
  switch (rop) {
    case raster_op::PatCopy:
      return TRop2::CopyPen;
    case raster_op::PatInvert:
      return TRop2::XorPen;
    case raster_op::DstInvert:
      return TRop2::Not;
    case raster_op::Blackness:
      return TRop2::Black;
    case raster_op::Whiteness:
      return TRop2::White;
    default:
      return std::nullopt;
  }
}

QPainter::CompositionMode CompositionModeOfSourceRop(std::uint32_t rop) {
  using M = QPainter::CompositionMode;
  switch (rop) {
    case raster_op::SrcPaint:
      return M::RasterOp_SourceOrDestination;
    case raster_op::SrcAnd:
      return M::RasterOp_SourceAndDestination;
    case raster_op::SrcInvert:
      return M::RasterOp_SourceXorDestination;
    case raster_op::SrcErase:
      return M::RasterOp_SourceAndNotDestination;
    case raster_op::NotSrcCopy:
      return M::RasterOp_NotSource;
    case raster_op::NotSrcErase:
      return M::RasterOp_NotSourceAndNotDestination;
    case raster_op::MergePaint:
      return M::RasterOp_NotSourceOrDestination;
    default:
      return M::CompositionMode_SourceOver;  // a copy, also for the pattern-mixing operations
  }
}

TSourceOnPaper SourceOnPaper(std::uint32_t rop) {
  switch (rop) {
    case raster_op::SrcAnd:
      return TSourceOnPaper::WhiteIsClear;
    case raster_op::SrcPaint:
    case raster_op::SrcInvert:
      return TSourceOnPaper::BlackIsClear;
    case raster_op::NotSrcCopy:
      return TSourceOnPaper::Inverted;
    // The operation is ~source | page, which over white paper is white whatever the source holds.
    case raster_op::MergePaint:
      return TSourceOnPaper::Skip;
    default:
      return TSourceOnPaper::Copy;
  }
}

}  // namespace quenda::gdi
