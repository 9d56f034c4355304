/*
 * Keeps a font's height in pixels and derives the size in points from it through the font's own
 * resolution. Setters report real changes only, and LogFont gives the canvas the description it
 * creates the GDI font from.
 */
#include "platform/gdi/vcl_font.h"

#include "platform/gdi/mul_div.h"

namespace quenda::gdi::vcl {

void TFont::SetName(const QString& value) {
  if (value == FName || value.isEmpty())
    return;
  FName = value;
  Changed();
}

std::int32_t TFont::Size() const {
  // With the default height, 11 * 72 / 96 is 8.25, which rounds to 8 points.
  return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(std::int32_t value) {
  SetHeight(-MulDiv(value, FPixelsPerInch, 72));
}

void TFont::SetHeight(std::int32_t value) {
  if (value == FHeight)
    return;
  FHeight = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == FStyle)
    return;
  FStyle = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == FColor)
    return;
  FColor = value;
  Changed();
}

void TFont::SetOrientation(std::int32_t value) {
  if (value == FOrientation)
    return;
  FOrientation = value;
  Changed();
}

void TFont::SetPixelsPerInch(std::int32_t value) {
  // It is the divisor in Size, so zero and negative values are ignored. Changed is not called, as
  // nothing LogFont returns is affected.
  if (value > 0)
    FPixelsPerInch = value;
}

void TFont::Assign(const TFont& source) {
  if (&source == this)
    return;
  // The height is recomputed for this font's resolution: 8 points from a 96 per inch source become
  // -67 at 600 per inch.
  const std::int32_t height = -MulDiv(source.Size(), FPixelsPerInch, 72);
  const bool same = FName == source.FName && FHeight == height && FStyle == source.FStyle &&
                    FColor == source.FColor && FOrientation == source.FOrientation;
  FName = source.FName;
  FHeight = height;
  FStyle = source.FStyle;
  FColor = source.FColor;
  FOrientation = source.FOrientation;
  if (!same)
    Changed();
}

TLogFont TFont::LogFont() const {
  TLogFont font;
  font.Height = FHeight;
  font.Escapement = FOrientation;
  font.Orientation = FOrientation;
  font.Weight = FStyle.Contains(fsBold) ? kFwBold : kFwNormal;
  font.Italic = FStyle.Contains(fsItalic) ? 1 : 0;
  font.Underline = FStyle.Contains(fsUnderline) ? 1 : 0;
  font.StrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
  // GDI's face name field includes a terminating null, hence one character less.
  font.FaceName = FName.left(kLfFaceSize - 1);
  return font;
}

}  // namespace quenda::gdi::vcl
