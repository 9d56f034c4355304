// TColor, TPen, TBrush and TFont: values, GDI forms and change notices.

#include <gtest/gtest.h>

#include "platform/gdi/mul_div.h"
#include "platform/gdi/vcl_brush.h"
#include "platform/gdi/vcl_color.h"
#include "platform/gdi/vcl_font.h"
#include "platform/gdi/vcl_pen.h"

namespace quenda::gdi::vcl {
namespace {

TEST(VclColor, PlainAndSystemColours) {
  EXPECT_EQ(ColorToRGB(clRed), Rgb(255, 0, 0));
  EXPECT_EQ(ColorToRGB(clBlue), Rgb(0, 0, 255));
  EXPECT_EQ(ColorToRGB(clBtnFace), Rgb(240, 240, 240));
  EXPECT_EQ(ColorToRGB(clWindow), Rgb(255, 255, 255));
  EXPECT_EQ(ColorToRGB(clWindowText), Rgb(0, 0, 0));
  EXPECT_EQ(ColorToRGB(clHighlight), Rgb(0, 120, 215));
  // System colours have the top bit set, which makes the signed value negative; plain RGB colours
  // leave the top byte zero.
  EXPECT_LT(clBtnFace, 0);
  EXPECT_EQ(ColorToRGB(SystemColor(200)), Rgb(0, 0, 0));  // no such entry
}

TEST(VclObjects, ChangesAreAnnouncedOncePerRealChange) {
  int changes = 0;
  TPen pen;
  pen.OnChange = [&] { ++changes; };
  pen.SetColor(clRed);
  pen.SetColor(clRed);
  pen.SetWidth(3);
  pen.SetWidth(-1);  // ignored
  pen.SetStyle(psDot);
  pen.SetMode(pmMask);
  // The four are the first red, the width 3, the style and the mode. Repeating red and asking for
  // a width of -1 announce nothing.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(pen.Width(), 3);

  TBrush brush;
  brush.OnChange = [&] { ++changes; };
  brush.SetStyle(bsClear);
  brush.SetColor(clWhite);  // the same colour still makes the brush solid
  EXPECT_EQ(brush.Style(), bsSolid);
  // The brush adds to the same counter: one notice for bsClear and one for the return to solid, 4
  // + 2 = 6.
  EXPECT_EQ(changes, 6);
}

TEST(VclObjects, PenAndBrushInGdiTerms) {
  TPen pen;
  pen.SetStyle(psInsideFrame);
  pen.SetWidth(4);
  pen.SetColor(clBlue);
  // The pen width travels in the x of the point; y is 0.
  EXPECT_EQ(pen.LogPen(), (TLogPen{pen_style::InsideFrame, {4, 0}, Rgb(0, 0, 255)}));
  EXPECT_EQ(Rop2Of(pmMask), TRop2::MaskPen);
  EXPECT_EQ(Rop2Of(pmNotXor), TRop2::NotXorPen);
  EXPECT_EQ(Rop2Of(pmBlack), TRop2::Black);
  EXPECT_EQ(Rop2Of(pmCopy), TRop2::CopyPen);

  TBrush brush;
  brush.SetColor(clLime);
  // The style has to follow the colour, because SetColor turns the brush solid and would undo a
  // hatch set earlier.
  brush.SetStyle(bsDiagCross);
  EXPECT_EQ(brush.LogBrush().Style, gdi::TBrushStyle::Hatched);
  EXPECT_EQ(brush.LogBrush().Hatch, THatchStyle::DiagCross);
  brush.SetStyle(bsFDiagonal);
  EXPECT_EQ(brush.LogBrush().Hatch, THatchStyle::FDiagonal);
  brush.SetStyle(bsClear);
  EXPECT_EQ(brush.LogBrush().Style, gdi::TBrushStyle::Null);
}

TEST(VclFont, SizeGoesThroughPixelsPerInch) {
  TFont font;
  EXPECT_EQ(font.Size(), 8);
  font.SetSize(12);
  // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16. The minus sign is GDI's way of asking
  // for character height instead of cell height.
  EXPECT_EQ(font.Height(), -16);
  // A canvas scaled to 0.01 mm: keep the points, change the resolution, set the size again.
  const std::int32_t points = font.Size();
  font.SetPixelsPerInch(2540);
  font.SetSize(points);
  // 12 * 2540 / 72 is 423.3, rounded to 423. Going back, 423 * 72 / 2540 is 11.99, which rounds to
  // 12 points again.
  EXPECT_EQ(font.Height(), -423);
  EXPECT_EQ(font.Size(), 12);

  TFont other;  // 96 pixels per inch
  // Assign carries the size in points, not the height: the target keeps its own 96 pixels per inch
  // and works out -16 instead of taking over -423.
  other.Assign(font);
  EXPECT_EQ(other.Size(), 12);
  EXPECT_EQ(other.Height(), -16);

  font.SetStyle({fsBold, fsUnderline});
  const TLogFont lf = font.LogFont();
  EXPECT_EQ(lf.Weight, kFwBold);
  EXPECT_EQ(lf.Underline, 1);
  EXPECT_EQ(lf.Italic, 0);
  EXPECT_EQ(lf.FaceName, QStringLiteral("Tahoma"));
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A zero divisor and a result too
// large for 32 signed bits, here 4294967294, both give -1, which a caller cannot tell from a true
// result of -1.
TEST(MulDiv, RoundsAndRefuses) {
  EXPECT_EQ(MulDiv(12, 96, 72), 16);
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(0x7FFFFFFF, 4, 2), -1);
}

}  // namespace
}  // namespace quenda::gdi::vcl
