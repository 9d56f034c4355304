/*
 * Keeps a drawing pen's settings and turns them into the structures GDI creates pens from. Each
 * setter compares first and calls Changed() only for a real difference, so setting the same value
 * again notifies nobody. LogPen() and ExtLogPen() describe the same pen in two forms, and
 * NeedsExtendedPen() tells which one a style requires. The mode is in neither form; Rop2Of()
 * translates it separately.
 */
#include "platform/gdi/vcl_pen.h"

namespace quenda::gdi::vcl {

TRop2 Rop2Of(TPenMode mode) {
  static constexpr TRop2 kModes[] = {
      TRop2::Black,       TRop2::White,      TRop2::Nop,         TRop2::Not,
      TRop2::CopyPen,     TRop2::NotCopyPen, TRop2::MergePenNot, TRop2::MaskPenNot,
      TRop2::MergeNotPen, TRop2::MaskNotPen, TRop2::MergePen,    TRop2::NotMergePen,
      TRop2::MaskPen,     TRop2::NotMaskPen, TRop2::XorPen,      TRop2::NotXorPen};
  // The enum's value is the index, so the table must keep TPenMode's order: pmCopy is 4 and picks
  // CopyPen. A value above pmNotXor (15) would read past the 16 entries.
  return mode <= pmNotXor ? kModes[mode] : TRop2::CopyPen;
}

void TPen::SetColor(TColor value) {
  if (value == FColor)
    return;
  FColor = value;
  Changed();
}

void TPen::SetWidth(std::int32_t value) {
  if (value < 0 || value == FWidth)
    return;
  FWidth = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle)
    return;
  FStyle = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == FMode)
    return;
  FMode = value;
  Changed();
}

void TPen::Assign(const TPen& source) {
  if (&source == this)
    return;
  // Compared before the copy, as afterwards the fields would be equal anyway; four changed
  // settings then give one Changed().
  const bool same = FColor == source.FColor && FWidth == source.FWidth && FStyle == source.FStyle &&
                    FMode == source.FMode;
  FColor = source.FColor;
  FWidth = source.FWidth;
  FStyle = source.FStyle;
  FMode = source.FMode;
  if (!same)
    Changed();
}

TLogPen TPen::LogPen() const {
  // TPenStyle's order is the order of GDI's PS_ codes.
  return {static_cast<std::uint32_t>(FStyle), {FWidth, 0}, ColorToRGB(FColor)};
}

TExtLogPen TPen::ExtLogPen() const {
  TExtLogPen pen;
  pen.Style = static_cast<std::uint32_t>(FStyle) |
              (FStyle == psAlternate ? pen_style::Cosmetic : pen_style::Geometric);
  // GDI's cosmetic pens are one pixel wide, so FWidth is left out for psAlternate.
  pen.Width = FStyle == psAlternate ? 1 : static_cast<std::uint32_t>(FWidth);
  pen.Brush = {gdi::TBrushStyle::Solid, ColorToRGB(FColor), {}};
  if (FStyle == psUserStyle)
    pen.StyleEntries = {1, 1};
  return pen;
}

}  // namespace quenda::gdi::vcl
