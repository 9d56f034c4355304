// TPainterDc on QImages: pixels at known points for each primitive.

#include "platform/gdi/painter_dc.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/gdi/dc_paint_device.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/log_font.h"
#include "platform/gdi/tests/render_on_white.h"

namespace quenda::gdi {
namespace {

// Tests that need just a live dc use this too and drop the image; their expectations run inside
// `draw`.
QImage Render(const std::function<void(TPainterDc&)>& draw, QSize size = {100, 100}) {
  return RenderOnWhite(size, draw);
}

QRgb At(const QImage& image, int x, int y) {
  return image.pixel(x, y);
}

// Width 0 gives a one-pixel outline. The previously selected objects are not put back, so a test
// that wants another pen or brush selects it afterwards.
void SelectSolid(TPainterDc& dc, TColorRef pen, TColorRef brush, std::int32_t width = 0,
                 std::uint32_t style = pen_style::Solid) {
  dc.SelectObject(dc.CreatePen({style, {width, 0}, pen}));
  dc.SelectObject(dc.CreateBrushIndirect({TBrushStyle::Solid, brush, {}}));
}

// The right and bottom sides of the box are exclusive: {10, 10, 20, 20} puts the outline on rows
// and columns 10 and 19 and leaves 20 as paper. The point (9, 9) would catch an outline that
// spills outwards.
TEST(PainterDc, RectangleCoversLeftTopEdgesAndStopsBeforeRightBottom) {
  const QImage image = Render([](TPainterDc& dc) {
    SelectSolid(dc, Rgb(0, 0, 0), Rgb(255, 0, 0));
    dc.Rectangle({10, 10, 20, 20});
  });
  EXPECT_EQ(At(image, 10, 10), kBlack);
  EXPECT_EQ(At(image, 19, 19), kBlack);
  EXPECT_EQ(At(image, 15, 10), kBlack);
  EXPECT_EQ(At(image, 15, 15), kRed);
  EXPECT_EQ(At(image, 20, 15), kWhite);
  EXPECT_EQ(At(image, 15, 20), kWhite);
  EXPECT_EQ(At(image, 9, 9), kWhite);
}

TEST(PainterDc, FillRectExcludesRightAndBottomEdge) {
  const QImage image = Render([](TPainterDc& dc) {
    // FillRect takes its brush as an argument and draws no outline, so the selected pen and brush
    // play no part.
    dc.FillRect({10, 10, 20, 20}, dc.CreateBrushIndirect({TBrushStyle::Solid, Rgb(0, 0, 255), {}}));
  });
  EXPECT_EQ(At(image, 10, 10), kBlue);
  EXPECT_EQ(At(image, 19, 19), kBlue);
  EXPECT_EQ(At(image, 20, 19), kWhite);
  EXPECT_EQ(At(image, 19, 20), kWhite);
}

TEST(PainterDc, LineLeavesOutItsLastPixel) {
  const QImage image = Render([](TPainterDc& dc) {
    dc.MoveTo({10, 50});
    dc.LineTo({40, 50});
    // The position moves to the end point itself, although the line's pixels stop at 39. A
    // following LineTo would start on the pixel left out here, so joined lines paint no pixel
    // twice.
    EXPECT_EQ(dc.GetCurrentPosition(), (TPoint{40, 50}));
  });
  EXPECT_EQ(At(image, 10, 50), kBlack);
  EXPECT_EQ(At(image, 39, 50), kBlack);
  // White rows directly above and below show that the default pen is one sharp pixel wide, without
  // antialiasing.
  EXPECT_EQ(At(image, 25, 49), kWhite);
  EXPECT_EQ(At(image, 25, 51), kWhite);
}

TGdiHandle SolidBrush(TPainterDc& dc, TColorRef color) {
  return dc.CreateBrushIndirect({TBrushStyle::Solid, color, {}});
}

// Map sets up the coordinates and Logical is then filled in those units. Inside and Outside are
// device pixels, chosen so that a wrong scale, sign or origin moves the rectangle off the one or
// onto the other.
struct TMappingCase {
  const char* Name;
  std::function<void(TPainterDc&)> Map;
  TRect Logical;  // filled blue
  QPoint Inside;
  QPoint Outside;
};

// The metric modes and twips count y upwards, hence the negative bottoms in their rectangles. At
// 96 dpi, 254 tenths of a millimetre are one inch or 96 pixels, and 720 twips are half an inch or
// 48 pixels.
TEST(PainterDc, MappingModesPlaceLogicalRectangles) {
  const TMappingCase cases[] = {
      {"anisotropic with y up",
       [](TPainterDc& dc) {
         // The mode comes first because GDI ignores extents set while a fixed-scale mode is in
         // force.
         dc.SetMapMode(TMapMode::Anisotropic);
         dc.SetWindowExt({1000, 1000});
         // The negative extent turns y around: with the origin below, device y is 100 - y / 10, so
         // 100 to 200 becomes rows 90 up to 80.
         dc.SetViewportExt({100, -100});
         // Without this shift the flipped rectangle would lie above the image.
         dc.SetViewportOrg({0, 100});
       },
       {100, 100, 200, 200},
       {15, 85},
       {15, 75}},
      {"anisotropic with window origin",
       [](TPainterDc& dc) {
         dc.SetMapMode(TMapMode::Anisotropic);
         // Device x is (x + 50) / 2 and device y is y + 50, so the 20-unit square lands on columns
         // 25 to 35 and rows 50 to 70.
         dc.SetWindowOrg({-50, -50});
         dc.SetWindowExt({200, 100});
         dc.SetViewportExt({100, 100});
       },
       {0, 0, 20, 20},
       {27, 67},
       {27, 72}},
      {"0.1 mm at 96 dpi",
       [](TPainterDc& dc) { dc.SetMapMode(TMapMode::LoMetric); },
       {0, 0, 254, -254},
       {90, 90},
       {97, 50}},
      {"twips",
       [](TPainterDc& dc) { dc.SetMapMode(TMapMode::Twips); },
       {0, 0, 720, -720},
       {47, 47},
       {49, 20}},
      {"isotropic keeps units square",
       [](TPainterDc& dc) {
         dc.SetMapMode(TMapMode::Isotropic);
         dc.SetWindowExt({100, 100});
         // The wider viewport must not stretch x: the smaller scale, one pixel per unit, holds for
         // both axes and the square ends at 50. A scale of 2 along x would reach 100 and cover
         // (60, 20).
         dc.SetViewportExt({200, 100});
       },
       {0, 0, 50, 50},
       {45, 45},
       {60, 20}},
      {"world transform",
       [](TPainterDc& dc) {
         // The last two members are the shift, so the square covers columns 30 to 40 and rows 40
         // to 50.
         dc.SetWorldTransform({1, 0, 0, 1, 30, 40});
       },
       {0, 0, 10, 10},
       {35, 45},
       {25, 45}},
      {"world transform left-multiplied under a scale",
       [](TPainterDc& dc) {
         dc.SetWorldTransform({2, 0, 0, 2, 0, 0});
         // Left multiplication applies the new matrix before the existing one: x is shifted by 10
         // and then doubled, giving 20 to 40. In the other order it would be 10 to 30, and the
         // inside point (39, 19) would stay white.
         dc.ModifyWorldTransform({1, 0, 0, 1, 10, 0}, TWorldTransformMode::LeftMultiply);
       },
       {0, 0, 10, 10},
       {39, 19},
       {41, 19}},
  };
  for (const TMappingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QImage image = Render(
        [&](TPainterDc& dc) {
          c.Map(dc);
          dc.FillRect(c.Logical, SolidBrush(dc, Rgb(0, 0, 255)));
        },
        {200, 100});
    EXPECT_EQ(At(image, c.Inside.x(), c.Inside.y()), kBlue);
    EXPECT_EQ(At(image, c.Outside.x(), c.Outside.y()), kWhite);
  }
}

TEST(PainterDc, SingularWorldTransformsAreRefused) {
  Render([](TPainterDc& dc) {
    dc.SetWorldTransform({2, 0, 0, 2, 5, 5});
    // A zero determinant cannot be inverted, which converting device points back to logical ones
    // requires.
    dc.SetWorldTransform({0, 0, 0, 0, 1, 1});
    dc.ModifyWorldTransform({1, 0, 0, std::numeric_limits<float>::infinity(), 0, 0},
                            TWorldTransformMode::LeftMultiply);
    // One check covers both calls above: neither the singular matrix nor the infinite one may
    // replace or alter the transform set first.
    EXPECT_EQ(dc.GetWorldTransform(), (TXForm{2, 0, 0, 2, 5, 5}));
    // Identity mode resets the transform and takes nothing from the matrix passed in.
    dc.ModifyWorldTransform({}, TWorldTransformMode::Identity);
    EXPECT_EQ(dc.GetWorldTransform(), TXForm{});
  });
}

TEST(PainterDc, LogicalAndDevicePointsConvertBothWays) {
  Render([](TPainterDc& dc) {
    dc.SetMapMode(TMapMode::Anisotropic);
    dc.SetWindowExt({1000, 1000});
    dc.SetViewportExt({100, -100});
    dc.SetViewportOrg({0, 100});
    // Points are converted in place. By the mapping above, x is 500 / 10 = 50 and y is 100 - 500 /
    // 10 = 50, and the way back must restore both.
    TPoint p[] = {{500, 500}};
    dc.LPtoDP(p);
    EXPECT_EQ(p[0], (TPoint{50, 50}));
    dc.DPtoLP(p);
    EXPECT_EQ(p[0], (TPoint{500, 500}));
    // The setter returns the previous extent, also when it refuses. A zero extent would make the
    // mapping divide by zero.
    EXPECT_EQ(dc.SetWindowExt({0, 5}), (TSize{1000, 1000}));  // refused
    EXPECT_EQ(dc.GetWindowExt(), (TSize{1000, 1000}));
  });
}

TEST(PainterDc, WidePensScaleWithTheMapping) {
  const QImage image = Render([](TPainterDc& dc) {
    // At one pixel per unit, width 5 around y = 20 covers rows 18 to 22.
    dc.SelectObject(dc.CreatePen({pen_style::Solid, {5, 0}, 0}));
    dc.MoveTo({10, 20});
    dc.LineTo({90, 20});
    dc.SetMapMode(TMapMode::Anisotropic);
    dc.SetWindowExt({1, 1});
    dc.SetViewportExt({2, 2});
    // Two pixels per unit make this pen 6 pixels wide, and the line at y = 30 lies at row 60. Its
    // ends, 5 and 45, become 10 and 90, so column 50 crosses both lines.
    dc.SelectObject(dc.CreatePen({pen_style::Solid, {3, 0}, 0}));
    dc.MoveTo({5, 30});
    dc.LineTo({45, 30});
  });
  for (int y = 18; y <= 22; ++y)
    EXPECT_EQ(At(image, 50, y), kBlack) << y;
  EXPECT_EQ(At(image, 50, 16), kWhite);
  EXPECT_EQ(At(image, 50, 24), kWhite);
  // Leaves out the outermost row, 57, where an even width may round either way.
  for (int y = 58; y <= 62; ++y)
    EXPECT_EQ(At(image, 50, y), kBlack) << y;
  EXPECT_EQ(At(image, 50, 55), kWhite);
  EXPECT_EQ(At(image, 50, 65), kWhite);
}

TEST(PainterDc, DottedPenShowsBackgroundInGapsOnlyWhenOpaque) {
  // The background colour is set in both modes, so the transparent pass also proves that it is
  // ignored there. The dots are three pixels on and three off: 10 to 12 black, 13 to 15 gap, 16
  // black again.
  for (const TBkMode mode : {TBkMode::Transparent, TBkMode::Opaque}) {
    const QImage image = Render([&](TPainterDc& dc) {
      dc.SetBkMode(mode);
      dc.SetBkColor(Rgb(255, 0, 0));
      dc.SelectObject(dc.CreatePen({pen_style::Dot, {0, 0}, 0}));
      dc.MoveTo({10, 50});
      dc.LineTo({90, 50});
    });
    for (int x = 10; x < 13; ++x)
      EXPECT_EQ(At(image, x, 50), kBlack) << x;
    const QRgb gap = mode == TBkMode::Opaque ? kRed : kWhite;
    for (int x = 13; x < 16; ++x)
      EXPECT_EQ(At(image, x, 50), gap) << x;
    EXPECT_EQ(At(image, 16, 50), kBlack);
  }
}

TEST(PainterDc, InsideFramePenStaysInsideTheBox) {
  // The ordinary solid pen is the control. Centred on the box's edge, its 10 pixels reach about 5
  // beyond each side and blacken columns 17 and 61; the inside-frame pen has to keep within
  // columns 20 to 59.
  for (const std::uint32_t style : {pen_style::InsideFrame, pen_style::Solid}) {
    const QImage image = Render([&](TPainterDc& dc) {
      SelectSolid(dc, 0, Rgb(255, 0, 0), 10, style);
      dc.Rectangle({20, 20, 60, 60});
    });
    const bool inside = style == pen_style::InsideFrame;
    EXPECT_EQ(At(image, 20, 40), kBlack);
    EXPECT_EQ(At(image, 59, 40), kBlack);
    EXPECT_EQ(At(image, 17, 40), inside ? kWhite : kBlack);
    EXPECT_EQ(At(image, 61, 40), inside ? kWhite : kBlack);
    EXPECT_EQ(At(image, 40, 40), kRed);
  }
}

TEST(PainterDc, HatchesRunInGdisDirectionsEveryEightPixels) {
  // Key maps a pixel to the number of its hatch line modulo 8. For FDiagonal x - y is constant, a
  // line falling to the right; for BDiagonal x + y is constant, a line rising to the right. The
  // 800 keeps the remainder from going negative, as x - y can be as low as -63.
  struct TCase {
    THatchStyle Hatch;
    std::function<int(int, int)> Key;  // constant along every hatch line
  };
  const TCase cases[] = {
      {THatchStyle::Horizontal, [](int, int y) { return y % 8; }},
      {THatchStyle::Vertical, [](int x, int) { return x % 8; }},
      {THatchStyle::FDiagonal, [](int x, int y) { return (x - y + 800) % 8; }},
      {THatchStyle::BDiagonal, [](int x, int y) { return (x + y) % 8; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Hatch));
    const QImage image = Render([&](TPainterDc& dc) {
      dc.SetBkMode(TBkMode::Transparent);
      dc.FillRect({0, 0, 64, 64}, dc.CreateBrushIndirect({TBrushStyle::Hatched, 0, c.Hatch}));
    });
    int key = -1, black = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (At(image, x, y) != kBlack)
          continue;
        ++black;
        // The first black pixel fixes the phase and the others must share it. Where the pattern
        // starts is thus left open, but not its direction or spacing.
        if (key < 0)
          key = c.Key(x, y);
        EXPECT_EQ(c.Key(x, y), key) << x << "," << y;
      }
    }
    // One pixel in eight, 512 in all: a missing or doubled line would pass the key check but not
    // this one.
    EXPECT_EQ(black, 64 * 64 / 8);
  }
}

TEST(PainterDc, CrossHatchFillsGapsWithBackgroundWhenOpaque) {
  const QImage image = Render([](TPainterDc& dc) {
    // Relies on a new dc being in opaque mode, as in GDI.
    dc.SetBkColor(Rgb(255, 0, 0));
    dc.SelectObject(StockHandle(TStockObject::NullPen));
    dc.SelectObject(dc.CreateBrushIndirect({TBrushStyle::Hatched, 0, THatchStyle::Cross}));
    // With a null pen GDI's rectangle ends one pixel earlier, so 65 is needed to cover the 64 x 64
    // pixels counted below.
    dc.Rectangle({0, 0, 65, 65});
  });
  int red = 0, black = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      red += At(image, x, y) == kRed;
      black += At(image, x, y) == kBlack;
    }
  }
  // The two colours must account for the whole area, which rules out blended shades and bare
  // paper.
  EXPECT_EQ(red + black, 64 * 64);
  // An 8 x 8 cell holds a row and a column of 8 that share one pixel, so 15 black ones, and there
  // are 64 cells.
  EXPECT_EQ(black, 64 * 15);
}

TEST(PainterDc, PieFillsTheSweptSectorCounterClockwise) {
  for (const TArcDirection direction :
       {TArcDirection::CounterClockwise, TArcDirection::Clockwise}) {
    const QImage image = Render([&](TPainterDc& dc) {
      dc.SetArcDirection(direction);
      SelectSolid(dc, 0, Rgb(255, 0, 0));
      // The two points give directions from the centre (50, 50): start at three o'clock, end at
      // twelve. Counter-clockwise that is the upper right quarter, with (65, 35) in it; clockwise
      // it is the other three, with (35, 65).
      dc.Pie({10, 10, 90, 90}, {90, 50}, {50, 10});
    });
    const bool ccw = direction == TArcDirection::CounterClockwise;
    EXPECT_EQ(At(image, 65, 35), ccw ? kRed : kWhite);
    EXPECT_EQ(At(image, 35, 65), ccw ? kWhite : kRed);
  }
}

TEST(PainterDc, ChordAndArcStayOnTheirSide) {
  const QImage image = Render([](TPainterDc& dc) {
    SelectSolid(dc, Rgb(0, 0, 255), Rgb(255, 0, 0));
    // Counter-clockwise from the right end to the left end runs over the top, so the chord closes
    // and fills the upper half.
    dc.Chord({10, 10, 90, 90}, {90, 50}, {10, 50});
    // The same ends swapped run through the bottom. An arc has no inside, so the red brush must
    // leave the lower half alone.
    dc.Arc({10, 10, 90, 90}, {10, 50}, {90, 50});
  });
  EXPECT_EQ(At(image, 50, 30), kRed);    // upper half: the chord
  EXPECT_EQ(At(image, 50, 70), kWhite);  // lower half: only the arc's outline
  EXPECT_EQ(At(image, 50, 88), kBlue);
}

TEST(PainterDc, PolygonFillModes) {
  // A square wound twice: the inner square is covered twice.
  const TPoint points[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10},
                           {30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}};
  // Both squares are wound the same way. Alternate counts crossings, two at the centre and
  // therefore a hole; Winding adds up turns, also two, which is not zero and therefore filled.
  for (const TPolyFillMode mode : {TPolyFillMode::Alternate, TPolyFillMode::Winding}) {
    const QImage image = Render([&](TPainterDc& dc) {
      SelectSolid(dc, 0, Rgb(255, 0, 0));
      // Replaces the pen SelectSolid has just chosen, so that only the filling shows.
      dc.SelectObject(StockHandle(TStockObject::NullPen));
      dc.SetPolyFillMode(mode);
      dc.Polygon(points);
    });
    EXPECT_EQ(At(image, 20, 50), kRed);
    EXPECT_EQ(At(image, 50, 50), mode == TPolyFillMode::Winding ? kRed : kWhite);
  }
}

TEST(PainterDc, PathsFillAndClip) {
  const QImage image = Render([](TPainterDc& dc) {
    dc.SelectObject(SolidBrush(dc, Rgb(255, 0, 0)));
    // Until EndPath the drawing calls collect geometry and paint nothing.
    dc.BeginPath();
    dc.MoveTo({10, 10});
    dc.LineTo({90, 10});
    dc.LineTo({50, 90});
    // Adds the third side, from (50, 90) back to (10, 10).
    dc.CloseFigure();
    dc.EndPath();
    // Filling uses up the path, so the ellipse below starts a new one.
    dc.FillPath();
    dc.BeginPath();
    dc.Ellipse({20, 20, 80, 80});
    dc.EndPath();
    // The ellipse becomes the clip, and the blue fill of the whole page lands inside it alone. Red
    // survives where the triangle sticks out: at (22, 22), beside the curve, and at (50, 85),
    // below it.
    dc.SelectClipPath(TRegionMode::Copy);
    dc.FillRect({0, 0, 100, 100}, SolidBrush(dc, Rgb(0, 0, 255)));
  });
  EXPECT_EQ(At(image, 50, 50), kBlue);
  EXPECT_EQ(At(image, 22, 22), kRed);
  EXPECT_EQ(At(image, 5, 5), kWhite);
  EXPECT_EQ(At(image, 50, 85), kRed);
}

TEST(PainterDc, WidenedPathFillsAroundTheLine) {
  const QImage image = Render([](TPainterDc& dc) {
    dc.SelectObject(dc.CreatePen({pen_style::Solid, {6, 0}, 0}));
    dc.SelectObject(SolidBrush(dc, Rgb(0, 0, 255)));
    dc.BeginPath();
    dc.MoveTo({10, 50});
    // The curve starts at the current position; the first two points are its controls and the
    // third its end. As they lie on one row, the curve is a straight line.
    dc.PolyBezierTo(std::vector<TPoint>{{30, 50}, {60, 50}, {90, 50}});
    dc.EndPath();
    // Replaces the path by the area the selected pen would cover, about rows 47 to 52 for width 6.
    // The pen must therefore be selected before this call, while FillPath then paints with the
    // brush, so the band is blue and not black.
    dc.WidenPath();
    dc.FillPath();
  });
  EXPECT_EQ(At(image, 50, 48), kBlue);
  EXPECT_EQ(At(image, 50, 52), kBlue);
  EXPECT_EQ(At(image, 50, 56), kWhite);
}

TEST(PainterDc, RoundRectKeepsItsCornersClear) {
  const QImage image = Render([](TPainterDc& dc) {
    SelectSolid(dc, 0, Rgb(255, 0, 0));
    // A 40 x 40 corner ellipse has radius 20, centred on (30, 30) at the upper left. The point
    // (12, 12) is about 25 away from it and stays clear, while (50, 10) lies on the straight part
    // of the top edge.
    dc.RoundRect({10, 10, 90, 90}, {40, 40});
  });
  EXPECT_EQ(At(image, 12, 12), kWhite);
  EXPECT_EQ(At(image, 50, 10), kBlack);
  EXPECT_EQ(At(image, 50, 50), kRed);
}

TEST(PainterDc, ClippingIntersectsExcludesAndRestores) {
  const QImage image = Render([](TPainterDc& dc) {
    const TGdiHandle blue = SolidBrush(dc, Rgb(0, 0, 255));
    dc.IntersectClipRect({20, 20, 80, 80});
    EXPECT_EQ(dc.SaveDC(), 1);
    // The hole is cut after SaveDC, so it belongs to the state that RestoreDC throws away.
    dc.ExcludeClipRect({40, 40, 60, 60});
    dc.FillRect({0, 0, 100, 100}, blue);
    EXPECT_TRUE(dc.RestoreDC(-1));
    // The restore above removed the only saved level, so level 1 no longer exists.
    EXPECT_FALSE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetClipBox(), (TRect{20, 20, 80, 80}));
    // Shows that the hole can be painted again. It starts at row 45, so (50, 42) keeps the white
    // it had while excluded.
    dc.FillRect({45, 45, 55, 50}, SolidBrush(dc, Rgb(255, 0, 0)));
    const TRect rects[] = {{0, 90, 10, 100}};
    // Copy replaces the clip instead of narrowing it. The corner lies outside the old clip and can
    // now be painted, while the rest, the red patch included, is out of reach of the last fill.
    dc.ExtSelectClipRgn(rects, TRegionMode::Copy);
    dc.FillRect({0, 0, 100, 100}, blue);
  });
  EXPECT_EQ(At(image, 10, 10), kWhite);
  EXPECT_EQ(At(image, 25, 25), kBlue);
  EXPECT_EQ(At(image, 50, 42), kWhite);
  EXPECT_EQ(At(image, 50, 47), kRed);
  EXPECT_EQ(At(image, 80, 50), kWhite);
  EXPECT_EQ(At(image, 5, 95), kBlue);
}

TEST(PainterDc, SaveAndRestoreBringBackAttributesByLevel) {
  Render([](TPainterDc& dc) {
    dc.SetTextColor(Rgb(1, 2, 3));
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SetTextColor(Rgb(4, 5, 6));
    dc.SetMapMode(TMapMode::HiMetric);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(Rgb(7, 8, 9));
    EXPECT_EQ(dc.SaveDC(), 3);
    // A positive number names a level: the state saved as 2 comes back, and levels 2 and 3 are
    // both gone.
    EXPECT_TRUE(dc.RestoreDC(2));
    EXPECT_EQ(dc.GetTextColor(), Rgb(4, 5, 6));
    EXPECT_EQ(dc.GetMapMode(), TMapMode::HiMetric);
    // Negative numbers count back from the newest save. One level is left, so -2 reaches too far
    // and must change nothing, as the next restore shows.
    EXPECT_FALSE(dc.RestoreDC(-2));
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), Rgb(1, 2, 3));
    EXPECT_EQ(dc.GetMapMode(), TMapMode::Text);
  });
}

TEST(PainterDc, NeedsAnActivePainter) {
  // A QPainter constructed without a device is not active.
  QPainter idle;
  EXPECT_THROW(TPainterDc dc(idle), TGdiError);
}

TEST(PainterDc, ObjectsAndStockObjects) {
  Render([](TPainterDc& dc) {
    const TGdiHandle pen = dc.CreatePen({pen_style::Solid, {2, 0}, 0});
    // SelectObject returns the object of the same kind that was selected before, here the black
    // pen a new dc starts with.
    EXPECT_EQ(dc.SelectObject(pen), StockHandle(TStockObject::BlackPen));
    EXPECT_FALSE(dc.DeleteObject(pen));  // still selected
    // Selecting another pen releases this one, and from then on it can be deleted.
    EXPECT_EQ(dc.SelectObject(StockHandle(TStockObject::WhitePen)), pen);
    EXPECT_TRUE(dc.DeleteObject(pen));
    EXPECT_FALSE(dc.DeleteObject(StockHandle(TStockObject::WhitePen)));
    // A deleted handle must be reported, not quietly taken for some other object.
    EXPECT_THROW(dc.SelectObject(pen), TGdiError);
    EXPECT_THROW(dc.SelectObject(TGdiHandle{0x80000009}), TGdiError);
  });
}

TEST(PainterDc, MaskModeAndsColoursOnARasterImage) {
  const QImage image = Render([](TPainterDc& dc) {
    dc.FillRect({0, 0, 50, 100}, SolidBrush(dc, Rgb(255, 255, 0)));
    // ANDs the brush with the page channel by channel: yellow FFFF00 and cyan 00FFFF leave green
    // 00FF00, and over white the cyan stays as it is.
    dc.SetROP2(TRop2::MaskPen);
    dc.SelectObject(StockHandle(TStockObject::NullPen));
    dc.SelectObject(SolidBrush(dc, Rgb(0, 255, 255)));
    dc.Rectangle({20, 20, 81, 81});
    // This mode depends on the page alone; the cyan brush still selected has no influence on the
    // colour.
    dc.SetROP2(TRop2::Not);
    dc.Rectangle({0, 90, 11, 101});
  });
  EXPECT_EQ(At(image, 30, 50), 0xFF00FF00u);  // yellow and cyan
  EXPECT_EQ(At(image, 70, 50), 0xFF00FFFFu);  // white and cyan
  EXPECT_EQ(At(image, 10, 50), 0xFFFFFF00u);
  EXPECT_EQ(At(image, 5, 95), kBlue);  // yellow inverted
}

TEST(PainterDc, DevicesWithoutRasterOpsGetTheColourOverWhitePaper) {
  // A paint device that only forwards drawing calls, like a PDF writer, cannot read the page.
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends both painters before the image is read. Drawing goes from `dc` through
    // the device into `inner` and on to the image, so the image could do raster operations but
    // `dc` sees a device that cannot.
    QPainter target(&image);
    TPainterDc inner(target);
    TDcPaintDevice device(inner, image.size(), 96, 96);
    QPainter painter(&device);
    TPainterDc dc(painter);
    dc.FillRect({0, 0, 50, 100}, SolidBrush(dc, Rgb(255, 255, 0)));
    dc.SelectObject(StockHandle(TStockObject::NullPen));
    dc.SelectObject(SolidBrush(dc, Rgb(0, 255, 255)));
    // White & cyan is cyan, and that is painted over the yellow half too: (30, 20) is cyan, where
    // a raster image would show green.
    dc.SetROP2(TRop2::MaskPen);
    dc.Rectangle({20, 10, 81, 31});
    dc.SetROP2(TRop2::MergePen);  // white over white paper: nothing to draw
    dc.Rectangle({20, 40, 81, 61});
    // The inverse of white is black, over the white half as well as the yellow one.
    dc.SetROP2(TRop2::Not);
    dc.Rectangle({20, 70, 81, 91});
  }
  EXPECT_EQ(At(image, 30, 20), 0xFF00FFFFu);
  EXPECT_EQ(At(image, 70, 20), 0xFF00FFFFu);
  EXPECT_EQ(At(image, 30, 50), 0xFFFFFF00u);
  EXPECT_EQ(At(image, 70, 50), kWhite);
  EXPECT_EQ(At(image, 70, 80), kBlack);
}

TEST(PainterDc, FloodFillByBorderAndBySurface) {
  const QImage image = Render([](TPainterDc& dc) {
    // Leaves the inside of the box unpainted, with the default black pen as its outline.
    dc.SelectObject(StockHandle(TStockObject::NullBrush));
    dc.Rectangle({10, 10, 50, 50});
    dc.SelectObject(SolidBrush(dc, Rgb(255, 0, 0)));
    // Border spreads from the point until it meets the given colour, so it fills the box up to its
    // black outline.
    dc.ExtFloodFill({30, 30}, Rgb(0, 0, 0), TFloodFillType::Border);
    dc.SelectObject(SolidBrush(dc, Rgb(0, 0, 255)));
    // Surface spreads as long as it finds the given colour: the white around the box, all the way
    // to (5, 5), but neither the outline nor the red inside.
    dc.ExtFloodFill({80, 80}, Rgb(255, 255, 255), TFloodFillType::Surface);
  });
  EXPECT_EQ(At(image, 30, 30), kRed);
  EXPECT_EQ(At(image, 11, 11), kRed);
  EXPECT_EQ(At(image, 10, 30), kBlack);
  EXPECT_EQ(At(image, 80, 80), kBlue);
  EXPECT_EQ(At(image, 5, 5), kBlue);
}

// A 2 x 2 bitmap: red, green over blue, white (as seen).
QImage FourColours() {
  QImage image(2, 2, QImage::Format_Indexed8);
  // The colour table has to be there first, as setPixel takes an index into it for this format.
  image.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)});
  image.setPixel(0, 0, 0);
  image.setPixel(1, 0, 1);
  image.setPixel(0, 1, 2);
  image.setPixel(1, 1, 3);
  return image;
}

TEST(PainterDc, StretchDIBitsOfEveryDepth) {
  // Four colours fit into each of these depths without loss; one bit cannot hold them and has its
  // own test.
  for (const std::uint16_t bits : {4, 8, 24, 32}) {
    for (const bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, top-down " << topDown);
      TDib dib = ImageToDib(FourColours(), bits);
      if (topDown) {
        // Rows in the other order, announced by a negative height.
        const std::size_t stride = dib.Bits.size() / 2;
        // With two rows, rotating by one stride swaps them. The stride is half of the data,
        // padding included, so this works for each depth. The picture must look the same as
        // without the swap.
        std::rotate(dib.Bits.begin(), dib.Bits.begin() + static_cast<std::ptrdiff_t>(stride),
                    dib.Bits.end());
        dib.Header.Height = -2;
      }
      const QImage image = Render([&](TPainterDc& dc) {
        dc.StretchDIBits({10, 10, 50, 50}, {0, 0, 2, 2}, dib.View(), raster_op::SrcCopy);
        // The left edge lies beyond the right one, which asks for a mirrored picture on columns 60
        // to 90, 15 pixels for each source column.
        dc.StretchDIBits({90, 10, 60, 20}, {0, 0, 2, 2}, dib.View(), raster_op::SrcCopy);
      });
      EXPECT_EQ(At(image, 15, 15), kRed);
      EXPECT_EQ(At(image, 45, 15), 0xFF00FF00u);
      EXPECT_EQ(At(image, 15, 45), kBlue);
      EXPECT_EQ(At(image, 45, 45), kWhite);
      EXPECT_EQ(At(image, 50, 15), kWhite);
      EXPECT_EQ(At(image, 85, 12), kRed);  // mirrored: the first column at the right
      EXPECT_EQ(At(image, 65, 12), 0xFF00FF00u);
    }
  }
}

TEST(PainterDc, StretchDIBitsOfOneBitUsesItsColourTable) {
  QImage mono(2, 1, QImage::Format_Indexed8);
  // Neither entry is black or white, and the first pixel uses index 1. A decoder that ignored the
  // table or swapped the bits would show other colours or the wrong order.
  mono.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
  mono.setPixel(0, 0, 1);
  mono.setPixel(1, 0, 0);
  const TDib dib = ImageToDib(mono, 1);
  const QImage image = Render([&](TPainterDc& dc) {
    dc.StretchDIBits({0, 0, 20, 10}, {0, 0, 2, 1}, dib.View(), raster_op::SrcCopy);
  });
  EXPECT_EQ(At(image, 5, 5), kBlue);
  EXPECT_EQ(At(image, 15, 5), kRed);
}

TEST(PainterDc, StretchDIBitsWithSourceAndOverAnImage) {
  const TDib dib = ImageToDib(FourColours(), 24);
  const QImage image = Render([&](TPainterDc& dc) {
    dc.FillRect({0, 0, 100, 100}, SolidBrush(dc, Rgb(255, 255, 0)));
    // Each source pixel covers 20 x 20 and is ANDed with yellow: red stays red, white gives
    // yellow, and blue, sharing no channel with yellow, gives black.
    dc.StretchDIBits({0, 0, 40, 40}, {0, 0, 2, 2}, dib.View(), raster_op::SrcAnd);
  });
  EXPECT_EQ(At(image, 10, 10), kRed);
  EXPECT_EQ(At(image, 30, 30), 0xFFFFFF00u);
  EXPECT_EQ(At(image, 10, 30), kBlack);
}

TEST(PainterDc, MalformedBitmapsAreRefused) {
  TDib dib = ImageToDib(FourColours(), 24);
  // Two 24-bit pixels take 6 bytes, padded to 8 per row, so the header promises 16 bytes where 3
  // are left.
  dib.Bits.resize(3);
  Render([&](TPainterDc& dc) {
    EXPECT_THROW(dc.StretchDIBits({0, 0, 10, 10}, {0, 0, 2, 2}, dib.View(), raster_op::SrcCopy),
                 TGdiError);
  });
}

// The bounding box of every pixel that is not white or `ignore`.
QRect Ink(const QImage& image, QRgb ignore = kWhite) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // Even the palest antialiased pixel counts as ink, so the boxes are as wide as the faintest
      // trace.
      if (p != kWhite && p != ignore)
        box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

void SelectArial(TPainterDc& dc, std::int32_t height = -20) {
  TLogFont font;
  // In GDI a negative height is that of the characters, without internal leading, and a positive
  // one that of the whole cell.
  font.Height = height;
  font.FaceName = QStringLiteral("Arial");
  dc.SelectObject(dc.CreateFontIndirect(font));
  // Keeps the cell background out of the picture, so that Ink measures glyphs alone.
  dc.SetBkMode(TBkMode::Transparent);
}

TEST(PainterDc, TextAlignmentPlacesTheReferencePoint) {
  struct TCase {
    std::uint32_t Align;
    std::function<void(const QRect&)> Check;
  };
  const TCase cases[] = {
      {text_align::Left | text_align::Top,
       [](const QRect& ink) {
         EXPECT_GE(ink.left(), 100);
         EXPECT_GE(ink.top(), 50);
         // The 20-pixel font has about 18 pixels of ascent and 14.5 of capital height, so the ink
         // starts some 3 or 4 rows under the top of the cell.
         EXPECT_LE(ink.top(), 56);
       }},
      {text_align::Left | text_align::Baseline,
       [](const QRect& ink) {
         EXPECT_LT(ink.top(), 40);
         EXPECT_EQ(ink.bottom(), 49);  // "HHH" sits on the baseline
       }},
      {text_align::Left | text_align::Bottom,
       [](const QRect& ink) { EXPECT_LE(ink.bottom(), 46); }},
      {text_align::Right | text_align::Baseline,
       [](const QRect& ink) {
         EXPECT_LE(ink.right(), 100);
         // The letter's own side bearing keeps the ink a little short of the reference point.
         EXPECT_GE(ink.right(), 96);
       }},
      {text_align::Center | text_align::Baseline,
       [](const QRect& ink) { EXPECT_NEAR(ink.center().x(), 100, 2); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Align);
    const QImage image = Render(
        [&](TPainterDc& dc) {
          SelectArial(dc);
          dc.SetTextAlign(c.Align);
          dc.ExtTextOut({100, 50}, 0, std::nullopt, u"HHH", {});
        },
        {200, 100});
    c.Check(Ink(image));
  }
}

TEST(PainterDc, OpaqueTextFillsItsCellWithTheBackground) {
  TSize extent;
  const QImage image = Render(
      [&](TPainterDc& dc) {
        SelectArial(dc);
        dc.SetBkMode(TBkMode::Opaque);
        dc.SetBkColor(Rgb(255, 0, 0));
        // Measured with the font and mapping used for drawing, at one pixel per unit, so it
        // compares directly with the pixels below.
        extent = dc.GetTextExtentPoint(u"HHH");
        dc.ExtTextOut({10, 10}, 0, std::nullopt, u"HHH", {});
      },
      {200, 100});
  // Pixels read from the image have full alpha, so 0 matches none of them and black glyphs count
  // as part of the cell.
  const QRect cell = Ink(image, 0);  // every non-white pixel
  EXPECT_EQ(cell.topLeft(), QPoint(10, 10));
  EXPECT_NEAR(cell.width(), extent.cx, 1);
  EXPECT_NEAR(cell.height(), extent.cy, 1);
  EXPECT_EQ(At(image, 11, 11), kRed);
}

TEST(PainterDc, TextOptionsOpaqueAndClippedRectangle) {
  const QImage image = Render(
      [&](TPainterDc& dc) {
        SelectArial(dc, -40);
        dc.SetBkColor(Rgb(0, 0, 255));
        // The Opaque option fills the rectangle although the background mode is transparent here.
        // Clipped cuts the letters at its exclusive edges, so the ink ends at 29 in both
        // directions.
        dc.ExtTextOut({10, 10}, text_out::Opaque | text_out::Clipped, TRect{0, 0, 30, 30}, u"WWWW",
                      {});
      },
      {200, 100});
  EXPECT_EQ(At(image, 1, 1), kBlue);
  EXPECT_EQ(Ink(image).right(), 29);
  EXPECT_EQ(Ink(image).bottom(), 29);
}

TEST(PainterDc, TextAdvancesPlaceEachCharacter) {
  const std::int32_t dx[] = {50, 50, 50};
  const QImage image = Render(
      [&](TPainterDc& dc) {
        SelectArial(dc);
        // The advances put the letters at 10, 60 and 110, far wider than the font would; the
        // narrow stems stand about two pixels further right.
        dc.ExtTextOut({10, 10}, 0, std::nullopt, u"III", dx);
      },
      {200, 100});
  const QRect ink = Ink(image);
  EXPECT_NEAR(ink.left(), 12, 2);
  EXPECT_NEAR(ink.right(), 113, 3);
  EXPECT_EQ(At(image, 60, 20), kWhite);  // between the letters
  Render([](TPainterDc& dc) {
    // One advance for two characters has to be refused, not read beyond its end.
    const std::int32_t shortDx[] = {5};
    EXPECT_THROW(dc.ExtTextOut({0, 0}, 0, std::nullopt, u"ab", shortDx), TGdiError);
  });
}

// The ink of each character cell of a run drawn from `left` on with the same advance each.
std::vector<QRect> InkPerCell(const QImage& image, double left, double advance, int cells) {
  std::vector<QRect> boxes;
  for (int i = 0; i < cells; ++i) {
    // Rounds the exact edge of each cell instead of adding up rounded widths, so errors do not
    // grow along the run. One cell's end is the next one's start.
    const int from = static_cast<int>(std::lround(left + i * advance));
    const int to = static_cast<int>(std::lround(left + (i + 1) * advance));
    // The copy counts its columns from 0; the shift brings the box back to image coordinates.
    boxes.push_back(Ink(image.copy(from, 0, to - from, image.height())).translated(from, 0));
  }
  return boxes;
}

TEST(PainterDc, ZoomedTextHasItsExactSizeAndTheGivenAdvances) {
  // Most zooms make the font's pixel size fractional, which Qt's own fonts round away.
  for (const double zoom : {1.0, 1.5, 2.5, 3.3}) {
    SCOPED_TRACE(zoom);
    const std::int32_t dx[] = {30, 30, 30};
    const QSize size(static_cast<int>(120 * zoom), static_cast<int>(60 * zoom));
    const QImage image = Render(
        [&](TPainterDc& dc) {
          dc.SetMapMode(TMapMode::Anisotropic);
          dc.SetWindowExt({100, 100});
          // Rounds because a product such as 100 * 3.3 may fall just short of the whole number and
          // would be cut to one less.
          dc.SetViewportExt({static_cast<std::int32_t>(std::lround(100 * zoom)),
                             static_cast<std::int32_t>(std::lround(100 * zoom))});
          SelectArial(dc, -21);
          // Makes y = 40 the baseline, as in the glyph run below.
          dc.SetTextAlign(text_align::Baseline);
          dc.ExtTextOut({10, 40}, 0, std::nullopt, u"HgW", dx);
        },
        size);
    // Each glyph of a font made at exactly the zoomed size, where the advances put it.
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      TLogFont logFont;
      logFont.FaceName = QStringLiteral("Arial");
      logFont.Height = -21;
      QRawFont raw = QRawFont::fromFont(FontFromLogFont(logFont, -21 * zoom, 0, 96));
      // Sets the fractional size directly, 69.3 pixels at zoom 3.3, so the expected glyphs are
      // free of rounding in QFont.
      raw.setPixelSize(21 * zoom);
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes(raw.glyphIndexesForString(QStringLiteral("HgW")));
      // The origin 10 and the advances of 30 give 10, 40 and 70 logical units, scaled without
      // rounding.
      run.setPositions({QPointF(10 * zoom, 40 * zoom), QPointF(40 * zoom, 40 * zoom),
                        QPointF(70 * zoom, 40 * zoom)});
      QPainter painter(&expected);
      painter.drawGlyphRun(QPointF(0, 0), run);
    }
    const std::vector<QRect> drawn = InkPerCell(image, 10 * zoom, 30 * zoom, 3);
    const std::vector<QRect> wanted = InkPerCell(expected, 10 * zoom, 30 * zoom, 3);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      // Stops before an empty cell is measured, since its box has no meaningful edges.
      ASSERT_FALSE(drawn[i].isEmpty());
      EXPECT_NEAR(drawn[i].left(), wanted[i].left(), 1);
      EXPECT_NEAR(drawn[i].right(), wanted[i].right(), 1);
      EXPECT_NEAR(drawn[i].top(), wanted[i].top(), 1);
      EXPECT_NEAR(drawn[i].bottom(), wanted[i].bottom(), 1);
    }
  }
}

TEST(PainterDc, UnderlineAndStrikeOutRunAlongTheAdvancedText) {
  struct TCase {
    bool Underline;
    int FromRow, ToRow;  // where the line may lie, in the gap between two letters
  };
  // Baseline at row 50; Liberation Sans at 20 pixels rises 14.5 pixels to its capitals.
  const TCase cases[] = {{true, 50, 54}, {false, 40, 47}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Underline);
    // The letters start at 10, 30 and 50 and are about 14 pixels wide, which leaves gaps. A line
    // that followed the glyph widths instead of the advances would be broken in them.
    const std::int32_t dx[] = {20, 20, 20};
    const QImage image = Render(
        [&](TPainterDc& dc) {
          TLogFont font;
          font.Height = -20;
          font.FaceName = QStringLiteral("Arial");
          font.Underline = c.Underline ? 1 : 0;
          font.StrikeOut = c.Underline ? 0 : 1;
          dc.SelectObject(dc.CreateFontIndirect(font));
          dc.SetBkMode(TBkMode::Transparent);
          dc.SetTextAlign(text_align::Baseline);
          dc.ExtTextOut({10, 50}, 0, std::nullopt, u"HHH", dx);
        },
        {100, 100});
    for (const int column : {30, 50, 69}) {  // between the letters and at the run's end
      SCOPED_TRACE(column);
      // A strip one column wide, where no letter stands, so the rows found belong to the line
      // itself.
      const QRect line = Ink(image.copy(column, 0, 1, image.height()));
      ASSERT_FALSE(line.isEmpty());
      EXPECT_GE(line.top(), c.FromRow);
      EXPECT_LE(line.bottom(), c.ToRow);
    }
    EXPECT_EQ(Ink(image.copy(71, 0, 29, image.height())), QRect());  // nothing past the run
  }
}

TEST(PainterDc, EscapementTurnsTheText) {
  const QImage image = Render(
      [](TPainterDc& dc) {
        TLogFont font;
        font.Height = -20;
        // Counted in tenths of a degree, counter-clockwise: 900 is a quarter turn.
        font.Escapement = 900;  // reading upwards
        font.FaceName = QStringLiteral("Arial");
        dc.SelectObject(dc.CreateFontIndirect(font));
        dc.SetBkMode(TBkMode::Transparent);
        dc.SetTextAlign(text_align::Baseline);
        dc.ExtTextOut({50, 150}, 0, std::nullopt, u"HHHHH", {});
      },
      {100, 200});
  const QRect ink = Ink(image);
  // Five letters make a run of about 72 pixels by 14 high, which must now stand upright.
  EXPECT_GT(ink.height(), 2 * ink.width());
  EXPECT_LE(ink.bottom(), 150);
  // The baseline runs up column 50 from row 150, and the turn puts the tops of the letters to its
  // left.
  EXPECT_LE(ink.right(), 50);
}

TEST(PainterDc, TextMetricsFollowTheFontHeightAndMapping) {
  Render([](TPainterDc& dc) {
    SelectArial(dc, -20);
    const TTextMetric tm = dc.GetTextMetrics();
    // Without internal leading the cell height is the character height that the negative value
    // asked for.
    EXPECT_NEAR(tm.Height - tm.InternalLeading, 20, 1);
    EXPECT_NEAR(tm.Ascent, 18, 1);  // Liberation Sans: ascent 0.905 em
    dc.SetMapMode(TMapMode::Anisotropic);
    dc.SetWindowExt({10, 10});
    dc.SetViewportExt({20, 20});
    SelectArial(dc, -20);  // now 40 device pixels
    const TTextMetric scaled = dc.GetTextMetrics();
    // Metrics come back in logical units, so the doubled scale cancels out and the height stays as
    // it was.
    EXPECT_NEAR(scaled.Height, tm.Height, 1);
    SelectArial(dc, 23);  // a cell height
    EXPECT_NEAR(dc.GetTextMetrics().Height, 23, 1);
  });
}

}  // namespace
}  // namespace quenda::gdi
