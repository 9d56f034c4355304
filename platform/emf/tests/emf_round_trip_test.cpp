// What the recorder writes, the player draws: pixels at known points of real images.
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_recorder.h"
#include "platform/emf/tests/emf_test_support.h"
#include "platform/gdi/dib.h"

namespace quenda::emf {
namespace {

using gdi::TDeviceContext;
using gdi::TPoint;
using gdi::TRect;
using testing::Play;
using testing::Record;
using testing::RoundTrip;

// Probes compare whole colours exactly. Green is 160 rather than 255, so its inverse is (255, 95,
// 255), a value that PatBltInvert below can tell from plain magenta.
constexpr gdi::TColorRef kRed = gdi::Rgb(255, 0, 0);
constexpr gdi::TColorRef kBlue = gdi::Rgb(0, 0, 255);
constexpr gdi::TColorRef kGreen = gdi::Rgb(0, 160, 0);
constexpr gdi::TColorRef kWhite = gdi::Rgb(255, 255, 255);

// One pixel of the played image and the exact colour it must have. White probes catch paint that
// spreads too far or fills what should stay empty.
struct TProbe {
  int X;
  int Y;
  gdi::TColorRef Color;
};

// A red one-pixel pen and a blue brush, as a form would set them.
void RedPenBlueBrush(TDeviceContext& dc) {
  dc.SelectObject(dc.CreatePen({gdi::pen_style::Solid, {1, 0}, kRed}));
  dc.SelectObject(dc.CreateBrushIndirect({gdi::TBrushStyle::Solid, kBlue, {}}));
}

// The brush is returned unselected because FillRect and FrameRect take it as an argument. The blue
// brush stays current, so a call that used the current brush by mistake would show blue.
gdi::TGdiHandle GreenBrush(TDeviceContext& dc) {
  return dc.CreateBrushIndirect({gdi::TBrushStyle::Solid, kGreen, {}});
}

// Name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. Draw runs after the red pen and blue brush are selected and may replace them.
struct TDrawCase {
  const char* Name;
  std::function<void(TDeviceContext&)> Draw;
  std::vector<TProbe> Probes;
};

class EmfRoundTrip : public ::testing::TestWithParam<TDrawCase> {};

TEST_P(EmfRoundTrip, PixelsAtKnownPoints) {
  // The pen and brush are selected inside the recording, so the metafile itself has to carry them
  // to the player. GetParam is static, which is why the lambda needs no capture.
  const QImage image = RoundTrip([](TDeviceContext& dc) {
    RedPenBlueBrush(dc);
    GetParam().Draw(dc);
  });
  // EXPECT does not stop the loop, so one run reports every wrong pixel of a case.
  for (const TProbe& p : GetParam().Probes) {
    EXPECT_EQ(image.pixel(p.X, p.Y), testing::Rgb(p.Color)) << "at (" << p.X << ", " << p.Y << ")";
  }
}

// Unless a case changes the mapping, its coordinates are image pixels, because a 240-pixel page is
// played onto a 240-pixel image. Right and bottom edges are exclusive, as in GDI.
const TDrawCase kDrawCases[] = {
    {"Rectangle",
     [](TDeviceContext& dc) {
       // With the right edge exclusive, the red border lies on column 99 and column 100 stays
       // white.
       dc.Rectangle({20, 20, 100, 80});
     },
     {{60, 50, kBlue}, {20, 50, kRed}, {99, 50, kRed}, {100, 50, kWhite}, {60, 85, kWhite}}},
    {"Ellipse",
     [](TDeviceContext& dc) {
       // The odd extents give a whole-pixel centre: columns 20 to 120 and rows 20 to 100 meet at
       // (70, 60). The probe at (23, 23) is inside the bounding box but outside the curve.
       dc.Ellipse({20, 20, 121, 101});
     },
     {{70, 60, kBlue}, {23, 23, kWhite}, {20, 60, kRed}, {125, 60, kWhite}}},
    {"RoundRect",
     [](TDeviceContext& dc) {
       // The corner ellipse of 40 x 40 has a radius of 20 around (40, 40). The pixel (21, 21) is
       // about 27 away from that centre, so it stays white.
       dc.RoundRect({20, 20, 120, 100}, {40, 40});
     },
     {{70, 60, kBlue}, {21, 21, kWhite}, {20, 60, kRed}}},
    {"Pie",
     [](TDeviceContext& dc) {
       // The radials point east and north from the centre (70, 70), and GDI sweeps
       // counterclockwise by default, so only the upper right quarter is filled. A clockwise sweep
       // would colour the other three quarters and fail both white probes.
       dc.Pie({20, 20, 121, 121}, {121, 70}, {70, 20});
     },
     {{90, 50, kBlue}, {50, 90, kWhite}, {50, 50, kWhite}}},
    {"Chord",
     [](TDeviceContext& dc) {
       // The same arc as the pie, closed by a straight line from (120, 70) to (70, 20). The pixel
       // (80, 60) lies between that line and the centre: blue in a pie, white in a chord.
       dc.Chord({20, 20, 121, 121}, {121, 70}, {70, 20});
     },
     {{100, 40, kBlue}, {80, 60, kWhite}}},
    {"Polygon",
     [](TDeviceContext& dc) {
       // The last point is joined to the first without being repeated. The slanted side is x + y =
       // 140, so (40, 40) is inside and (100, 100) is outside.
       const TPoint p[] = {{20, 20}, {120, 20}, {20, 120}};
       dc.Polygon(p);
     },
     {{40, 40, kBlue}, {100, 100, kWhite}}},
    {"PolyPolygon",
     [](TDeviceContext& dc) {
       const TPoint p[] = {{10, 10},   {50, 10},   {50, 50},   {10, 50},
                           {100, 100}, {150, 100}, {150, 150}, {100, 150}};
       // The counts cut the eight points into two squares and must add up to the number of points.
       // If the squares were joined as one outline, the gap between them could be painted.
       const std::uint32_t counts[] = {4, 4};
       dc.PolyPolygon(p, counts);
     },
     {{30, 30, kBlue}, {125, 125, kBlue}, {75, 75, kWhite}}},
    {"LineTo",
     [](TDeviceContext& dc) {
       dc.MoveTo({10, 200});
       // LineTo leaves out its end point, as GDI does: the pixel at x = 10 is red and the one at x
       // = 200 is white.
       dc.LineTo({200, 200});
     },
     {{100, 200, kRed}, {10, 200, kRed}, {200, 200, kWhite}, {100, 203, kWhite}}},
    {"Polyline",
     [](TDeviceContext& dc) {
       const TPoint p[] = {{10, 150}, {200, 150}, {200, 220}};
       dc.Polyline(p);
     },
     {{100, 150, kRed}, {200, 190, kRed}, {100, 190, kWhite}}},
    {"PolyBezier",
     [](TDeviceContext& dc) {
       // A start point, two control points and an end point, all at y = 180, so the curve is a
       // flat line whose pixels are known without evaluating it.
       const TPoint p[] = {{10, 180}, {70, 180}, {130, 180}, {200, 180}};
       dc.PolyBezier(p);
     },
     {{100, 180, kRed}, {100, 184, kWhite}}},
    {"FillRect",
     [](TDeviceContext& dc) {
       // FillRect draws no outline: the corner (20, 20) is green although a red pen is selected.
       dc.FillRect({20, 20, 100, 80}, GreenBrush(dc));
     },
     {{20, 20, kGreen}, {99, 79, kGreen}, {100, 50, kWhite}, {60, 80, kWhite}}},
    {"FrameRect",
     [](TDeviceContext& dc) {
       // The frame is painted with the brush passed in, not with the pen, and the inside is left
       // alone, so (60, 50) stays white despite the selected blue brush.
       dc.FrameRect({20, 20, 100, 80}, GreenBrush(dc));
     },
     {{20, 50, kGreen}, {99, 50, kGreen}, {60, 20, kGreen}, {60, 50, kWhite}}},
    {"SetPixel",
     [](TDeviceContext& dc) {
       dc.SetPixelV({7, 7}, kGreen);
     },
     {{7, 7, kGreen}, {8, 7, kWhite}}},
    {"PatBltInvert",
     [](TDeviceContext& dc) {
       dc.FillRect({0, 0, 100, 100}, GreenBrush(dc));
       // The two squares overlap from 50 to 100. There green (0, 160, 0) turns into (255, 95,
       // 255), while the white paper beyond turns black.
       dc.PatBlt({50, 50, 150, 150}, gdi::raster_op::DstInvert);
     },
     {{25, 25, kGreen}, {75, 75, gdi::Rgb(255, 95, 255)}, {125, 125, gdi::Rgb(0, 0, 0)}}},
    {"Path",
     [](TDeviceContext& dc) {
       // Calls between BeginPath and EndPath collect an outline instead of drawing. FillPath needs
       // the path to be ended first, then fills it with the current brush. The triangle lies where
       // x is greater than y.
       dc.BeginPath();
       dc.MoveTo({20, 20});
       dc.LineTo({120, 20});
       dc.LineTo({120, 120});
       dc.CloseFigure();
       dc.EndPath();
       dc.FillPath();
     },
     {{100, 40, kBlue}, {40, 100, kWhite}}},
    // Mapping modes: the same picture whatever logical units drew it.
    {"Anisotropic",
     [](TDeviceContext& dc) {
       // The mode is set before the extents, because GDI ignores extents in its fixed modes. 500
       // units become 500 * 240 / 1000 = 120 pixels.
       dc.SetMapMode(gdi::TMapMode::Anisotropic);
       dc.SetWindowExt({1000, 1000});
       dc.SetViewportExt({240, 240});
       dc.Rectangle({0, 0, 500, 500});
     },
     {{60, 60, kBlue}, {180, 180, kWhite}}},
    {"AnisotropicFlipped",
     [](TDeviceContext& dc) {
       dc.SetMapMode(gdi::TMapMode::Anisotropic);
       // A negative window height turns the y axis upwards, and the origin at 240 puts zero on the
       // bottom edge. y = 500 lands at 240 - 120 = 120, so the square fills the lower left
       // quarter.
       dc.SetWindowExt({1000, -1000});
       dc.SetViewportExt({240, 240});
       dc.SetViewportOrg({0, 240});
       dc.Rectangle({0, 0, 500, 500});
     },
     {{60, 180, kBlue}, {60, 60, kWhite}}},
    {"Isotropic",
     [](TDeviceContext& dc) {
       dc.SetMapMode(gdi::TMapMode::Isotropic);
       dc.SetWindowExt({100, 100});
       // Isotropic mode shrinks the wider extent until both axes share one scale, so the viewport
       // becomes 120 x 120. Without this the square would be 240 pixels wide and (200, 60) would
       // be blue.
       dc.SetViewportExt({240, 120});
       dc.Rectangle({0, 0, 100, 100});
     },
     {{100, 100, kBlue}, {100, 130, kWhite}, {200, 60, kWhite}}},
    {"LoMetric",
     [](TDeviceContext& dc) {
       // A unit is 0.1 mm, so 254 units are 25.4 mm, or 96 pixels at 96 dpi. From the origin at
       // the bottom left, the square covers columns 0 to 95 and rows from about 144 down.
       dc.SetMapMode(gdi::TMapMode::LoMetric);
       dc.SetViewportOrg({0, 240});
       dc.Rectangle({0, 254, 254, 0});  // one inch square, y up
     },
     {{48, 192, kBlue}, {48, 130, kWhite}, {110, 192, kWhite}}},
    {"WorldTransform",
     [](TDeviceContext& dc) {
       // Doubling moves the far corner from 50 to 100, so (90, 90) is blue only if the transform
       // was recorded and played.
       dc.SetWorldTransform({2, 0, 0, 2, 0, 0});
       dc.Rectangle({10, 10, 50, 50});
     },
     {{90, 90, kBlue}, {110, 110, kWhite}}},
    // Clipping.
    {"IntersectClip",
     [](TDeviceContext& dc) {
       // A clip affects only what is drawn after it, so it has to come before the fill.
       dc.IntersectClipRect({50, 50, 150, 150});
       dc.FillRect({0, 0, 240, 240}, GreenBrush(dc));
     },
     {{100, 100, kGreen}, {20, 20, kWhite}, {160, 100, kWhite}}},
    {"ExcludeClip",
     [](TDeviceContext& dc) {
       dc.ExcludeClipRect({50, 50, 150, 150});
       dc.FillRect({0, 0, 240, 240}, GreenBrush(dc));
     },
     {{100, 100, kWhite}, {20, 20, kGreen}}},
    {"ClipRegion",
     [](TDeviceContext& dc) {
       const TRect rects[] = {{10, 10, 30, 30}, {200, 200, 220, 220}};
       // The point (100, 100) lies between the two rectangles. It would turn green if the region
       // were reduced to its bounding box.
       dc.ExtSelectClipRgn(rects, gdi::TRegionMode::Copy);
       dc.FillRect({0, 0, 240, 240}, GreenBrush(dc));
     },
     {{20, 20, kGreen}, {210, 210, kGreen}, {100, 100, kWhite}}},
    {"SaveRestoreClip",
     [](TDeviceContext& dc) {
       dc.SaveDC();
       dc.IntersectClipRect({0, 0, 10, 10});
       // -1 undoes the latest SaveDC and with it the 10 x 10 clip. If the clip outlived the
       // restore, (100, 100) would stay white.
       dc.RestoreDC(-1);
       dc.FillRect({0, 0, 240, 240}, GreenBrush(dc));
     },
     {{100, 100, kGreen}}},
    // Pen widths and the inside-frame style.
    {"WidePen",
     [](TDeviceContext& dc) {
       // Nine pixels centred on y = 100 cover rows 96 to 104, so 97 and 103 are red and 106 is
       // white.
       dc.SelectObject(dc.CreatePen({gdi::pen_style::Solid, {9, 0}, kRed}));
       dc.MoveTo({20, 100});
       dc.LineTo({200, 100});
     },
     {{100, 103, kRed}, {100, 97, kRed}, {100, 106, kWhite}}},
    {"InsideFrame",
     [](TDeviceContext& dc) {
       // This style keeps the whole pen within the rectangle, on columns 20 to 29. A pen centred
       // on the edge would reach column 15 and colour the probe at 17.
       dc.SelectObject(dc.CreatePen({gdi::pen_style::InsideFrame, {10, 0}, kRed}));
       dc.Rectangle({20, 20, 100, 100});
     },
     {{22, 60, kRed}, {28, 60, kRed}, {17, 60, kWhite}, {60, 60, kBlue}}},
    {"NullPen",
     [](TDeviceContext& dc) {
       // Without an outline the brush reaches the edge itself, so column 20 is blue where the
       // first case has red.
       dc.SelectObject(gdi::StockHandle(gdi::TStockObject::NullPen));
       dc.Rectangle({20, 20, 100, 100});
     },
     {{20, 60, kBlue}, {60, 60, kBlue}}},
};

// The generator puts the case name in place of an index, so a failure shows which primitive broke.
INSTANTIATE_TEST_SUITE_P(Primitives, EmfRoundTrip, ::testing::ValuesIn(kDrawCases),
                         [](const ::testing::TestParamInfo<TDrawCase>& c) {
                           return std::string(c.param.Name);
                         });

int CountColor(const QImage& image, const QRect& area, gdi::TColorRef color) {
  int count = 0;
  // QRect's bottom and right are inclusive, hence <=. A 200 x 1 area is scanned as exactly 200
  // pixels. The area must lie within the image.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      count += image.pixel(x, y) == testing::Rgb(color) ? 1 : 0;
    }
  }
  return count;
}

// Patterned styles get a range of coverage, so the test does not depend on exact dash lengths,
// while Solid and Null are pinned to 100 and 0.
TEST(EmfRoundTripPens, StylesBreakTheLineByTheirPattern) {
  struct TStyle {
    std::uint32_t Style;
    int MinPercent;
    int MaxPercent;
  };
  const TStyle styles[] = {{gdi::pen_style::Solid, 100, 100},
                           {gdi::pen_style::Dash, 50, 90},
                           {gdi::pen_style::Dot, 20, 70},
                           {gdi::pen_style::DashDot, 40, 90},
                           {gdi::pen_style::Null, 0, 0}};
  for (const TStyle& s : styles) {
    const QImage image = RoundTrip([&](TDeviceContext& dc) {
      dc.SelectObject(dc.CreatePen({s.Style, {1, 0}, kRed}));
      dc.MoveTo({10, 120});
      dc.LineTo({210, 120});
    });
    // The line covers columns 10 to 209, which is 200 pixels, so half the count is the percentage.
    // The division rounds down: 199 red pixels give 99, and Solid fails.
    const int percent = CountColor(image, QRect(10, 120, 200, 1), kRed) / 2;
    EXPECT_GE(percent, s.MinPercent) << "style " << s.Style;
    EXPECT_LE(percent, s.MaxPercent) << "style " << s.Style;
  }
}

TEST(EmfRoundTripBrushes, HatchesShowTheirDirection) {
  const QRect area(40, 40, 100, 100);
  // The numbers 0 to 5 are cast straight to THatchStyle, so the loop relies on the styles being
  // numbered without gaps.
  for (std::uint32_t hatch = 0; hatch <= 5; ++hatch) {
    const QImage image = RoundTrip([&](TDeviceContext& dc) {
      dc.SelectObject(gdi::StockHandle(gdi::TStockObject::NullPen));
      dc.SelectObject(dc.CreateBrushIndirect(
          {gdi::TBrushStyle::Hatched, kGreen, static_cast<gdi::THatchStyle>(hatch)}));
      // With a null pen GDI draws a rectangle one pixel smaller each way, so 241 is needed to
      // cover all 240 pixels.
      dc.Rectangle({0, 0, 241, 241});
    });
    const int green = CountColor(image, area, kGreen);
    EXPECT_GT(green, 500) << "hatch " << hatch;
    EXPECT_LT(green, 5000) << "hatch " << hatch;
    // Green and white must account for all 100 x 100 pixels, so a single blended pixel, as from
    // smoothed lines, fails the test.
    EXPECT_EQ(green + CountColor(image, area, kWhite), 10000) << "hatch " << hatch;
    bool fullRow = false;
    bool fullColumn = false;
    // A whole green row can only come from horizontal lines and a whole green column only from
    // vertical ones. Diagonals cross each row at scattered points and fill neither.
    for (int i = 0; i < 100; ++i) {
      fullRow |= CountColor(image, QRect(40, 40 + i, 100, 1), kGreen) == 100;
      fullColumn |= CountColor(image, QRect(40 + i, 40, 1, 100), kGreen) == 100;
    }
    const auto style = static_cast<gdi::THatchStyle>(hatch);
    const bool straight = style == gdi::THatchStyle::Horizontal ||
                          style == gdi::THatchStyle::Vertical || style == gdi::THatchStyle::Cross;
    // Horizontal expects a full row, Vertical a full column, Cross both, and the remaining styles
    // neither.
    EXPECT_EQ(fullRow, straight && style != gdi::THatchStyle::Vertical) << "hatch " << hatch;
    EXPECT_EQ(fullColumn, straight && style != gdi::THatchStyle::Horizontal) << "hatch " << hatch;
  }
}

// The smallest rectangle around all pixels that are not pure white. United with a null rectangle
// gives the other one, so the box starts at the first such pixel, and a blank image returns an
// empty box.
QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        box = box.united(QRect(x, y, 1, 1));
      }
    }
  }
  return box;
}

// The same two letters are drawn at (120, 120) with three alignments, and the box of their ink
// shows on which side of the point they fell. The limits of 119 and 121 leave one pixel of
// tolerance.
TEST(EmfRoundTripText, AlignmentPlacesTheTextAroundThePoint) {
  struct TAlign {
    std::uint32_t Align;
    std::function<void(const QRect&)> Check;
  };
  const TAlign aligns[] = {
      {gdi::text_align::Left | gdi::text_align::Top,
       [](const QRect& ink) {
         EXPECT_GE(ink.left(), 119);
         EXPECT_GE(ink.top(), 119);
       }},
      {gdi::text_align::Right | gdi::text_align::Bottom,
       [](const QRect& ink) {
         EXPECT_LE(ink.right(), 121);
         EXPECT_LE(ink.bottom(), 121);
       }},
      {gdi::text_align::Center | gdi::text_align::Baseline,
       [](const QRect& ink) {
         EXPECT_LT(ink.left(), 110);
         EXPECT_GT(ink.right(), 130);
         EXPECT_LT(ink.top(), 110);
         EXPECT_GT(ink.bottom(), 121);  // the descender of "g"
       }},
  };
  for (const TAlign& a : aligns) {
    const QImage image = RoundTrip([&](TDeviceContext& dc) {
      gdi::TLogFont font;
      // A negative height asks for the size of the characters themselves, a positive one for the
      // whole line cell.
      font.Height = -30;
      font.FaceName = "Arial";
      dc.SelectObject(dc.CreateFontIndirect(font));
      dc.SetBkMode(gdi::TBkMode::Transparent);
      dc.SetTextAlign(a.Align);
      dc.ExtTextOut({120, 120}, 0, std::nullopt, u"Hg", {});
    });
    const QRect ink = InkBox(image);
    // This must stop the test before Check: an empty QRect has its right and bottom at -1, which
    // would pass the Right and Bottom case.
    ASSERT_FALSE(ink.isEmpty()) << "align " << a.Align;
    EXPECT_GT(ink.height(), 15) << "align " << a.Align;
    a.Check(ink);
  }
}

TEST(EmfRoundTripText, OpaqueClippedTextFillsItsRectangleOnly) {
  const QImage image = RoundTrip([](TDeviceContext& dc) {
    gdi::TLogFont font;
    font.Height = -40;
    dc.SelectObject(dc.CreateFontIndirect(font));
    dc.SetBkColor(kGreen);
    // Six letters at this size are far wider than the 40-pixel rectangle, so the text would spill
    // out if the clip flag were lost.
    dc.ExtTextOut({20, 20}, gdi::text_out::Opaque | gdi::text_out::Clipped, TRect{20, 20, 60, 50},
                  u"WWWWWW", {});
  });
  EXPECT_EQ(image.pixel(58, 48), testing::Rgb(kGreen));
  // Built from two points, a QRect includes both corners. The exclusive edges 60 and 50 therefore
  // become 59 and 49.
  EXPECT_EQ(InkBox(image), QRect(QPoint(20, 20), QPoint(59, 49)));
}

// Quadrants of a 4 x 4 bitmap: red, green / blue, yellow (black and white for one bit).
QImage Quadrants(int bits) {
  const QRgb colors[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
  const QRgb mono[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)};
  QImage image(4, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Numbers the quadrants 0 to 3 by rows: pixel (3, 0) gives 0 + 1 = 1, green, and (0, 3)
      // gives 2 + 0 = 2, blue.
      const int q = (y / 2) * 2 + x / 2;
      image.setPixel(x, y, bits == 1 ? mono[q] : colors[q]);
    }
  }
  // QImage has no four-bit format, so depths 1, 4 and 8 all start as eight-bit indices with a
  // table of two or four colours.
  if (bits <= 8) {
    return image.convertToFormat(QImage::Format_Indexed8,
                                 bits == 1 ? QList<QRgb>{mono[0], mono[1]}
                                           : QList<QRgb>(std::begin(colors), std::end(colors)));
  }
  return image;
}

TEST(EmfRoundTripBitmaps, EveryDepthKeepsItsColours) {
  for (const std::uint16_t bits : {1, 4, 8, 24, 32}) {
    const QImage source = Quadrants(bits);
    const gdi::TDib dib = gdi::ImageToDib(source, bits);
    const QImage image = RoundTrip([&](TDeviceContext& dc) {
      dc.StretchDIBits({0, 0, 80, 80}, {0, 0, 4, 4}, dib.View(), gdi::raster_op::SrcCopy);
    });
    // Each source pixel grows to 20 x 20, so dividing by 20 leads back to it: (60, 20) is source
    // pixel (3, 1), in the green quadrant. The four points cover one quadrant each.
    for (const auto& [x, y] : {std::pair{20, 20}, {60, 20}, {20, 60}, {60, 60}}) {
      EXPECT_EQ(image.pixel(x, y), source.pixel(x / 20, y / 20))
          << bits << " bits at (" << x << ", " << y << ")";
    }
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
  }
}

TEST(EmfRoundTripBitmaps, MaskModeOnAnImageKeepsWhatBothShare) {
  QImage source(2, 1, QImage::Format_RGB32);
  source.setPixel(0, 0, qRgb(255, 255, 255));
  source.setPixel(1, 0, qRgb(255, 255, 0));
  const gdi::TDib dib = gdi::ImageToDib(source, 24);
  const QImage image = RoundTrip([&](TDeviceContext& dc) {
    dc.StretchDIBits({0, 0, 200, 100}, {0, 0, 2, 1}, dib.View(), gdi::raster_op::SrcCopy);
    // MaskPen combines brush and picture with a bitwise AND. Cyan over white stays cyan, and cyan
    // (0, 255, 255) over yellow (255, 255, 0) leaves (0, 255, 0).
    dc.SetROP2(gdi::TRop2::MaskPen);
    dc.SelectObject(gdi::StockHandle(gdi::TStockObject::NullPen));
    dc.SelectObject(dc.CreateBrushIndirect({gdi::TBrushStyle::Solid, gdi::Rgb(0, 255, 255), {}}));
    dc.Rectangle({0, 0, 201, 101});
  });
  EXPECT_EQ(image.pixel(50, 50), qRgb(0, 255, 255));
  EXPECT_EQ(image.pixel(150, 50), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(150, 150), qRgb(255, 255, 255));
}

TEST(EmfPlayer, StretchesTheFrameOntoTheDestination) {
  const QByteArray emf = Record([](TDeviceContext& dc) {
    RedPenBlueBrush(dc);
    dc.Rectangle({20, 20, 100, 80});
  });
  // Twice the recorded side doubles every coordinate, so the right edge moves from 100 to 200. At
  // the original size (190, 150) would be white.
  const QImage image = Play(emf, 480);
  EXPECT_EQ(image.pixel(190, 150), testing::Rgb(kBlue));
  EXPECT_EQ(image.pixel(210, 150), qRgb(255, 255, 255));
}

// The page changes the text colour, pen and clip and restores none of them, so it is up to
// PlayMetafile to hand the context back as it was.
TEST(EmfPlayer, KeepsTheCallersStateAndClip) {
  const QByteArray emf = Record([](TDeviceContext& dc) {
    dc.SetTextColor(kRed);
    dc.SetMapMode(gdi::TMapMode::LoMetric);
    dc.SelectObject(dc.CreatePen({gdi::pen_style::Solid, {1, 0}, kRed}));
    const TRect none[1] = {};
    // Zero rectangles with Copy remove the page's own clip rather than hide everything, since the
    // later fill must show. The array has one element because C++ has no empty arrays, and the
    // span's length of 0 is what counts.
    dc.ExtSelectClipRgn(std::span<const TRect>(none, 0), gdi::TRegionMode::Copy);
    dc.SetMapMode(gdi::TMapMode::Text);
    dc.FillRect({0, 0, 240, 240}, GreenBrush(dc));
  });
  QImage image(240, 240, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  gdi::TPainterDc dc(painter);
  // The caller's clip keeps the left half. The page's fill covers the full width, yet (180, 60)
  // must stay white even after the page resets its clip.
  dc.IntersectClipRect({0, 0, 120, 240});
  dc.SetTextColor(kBlue);
  const gdi::TGdiHandle pen = dc.SelectObject(gdi::StockHandle(gdi::TStockObject::WhitePen));
  PlayMetafile(AsBytes(emf), dc, {0, 0, 240, 240});
  EXPECT_EQ(dc.GetTextColor(), kBlue);
  EXPECT_EQ(dc.GetMapMode(), gdi::TMapMode::Text);
  // SelectObject returns the object it replaces, so putting the old pen back reveals which pen was
  // selected after playing.
  EXPECT_EQ(dc.SelectObject(pen), gdi::StockHandle(gdi::TStockObject::WhitePen));
  // SaveDC returns the new depth. A result of 1 means the player left no saved state behind.
  EXPECT_EQ(dc.SaveDC(), 1);
  EXPECT_EQ(image.pixel(60, 60), testing::Rgb(kGreen));
  EXPECT_EQ(image.pixel(180, 60), qRgb(255, 255, 255));
}

TEST(EmfPlayer, PlayingIntoTheRecorderEmbedsOnePageInAnother) {
  const QByteArray old = Record([](TDeviceContext& dc) {
    RedPenBlueBrush(dc);
    dc.Rectangle({20, 20, 100, 80});
  });
  const QByteArray edited = Record([&](TDeviceContext& dc) {
    // The recorder is itself a device context, so the player can draw into it. The destination is
    // the full page, which keeps the old drawing at its original size and place.
    PlayMetafile(AsBytes(old), dc, {0, 0, testing::kSide, testing::kSide});
    // Given in page pixels, this lands correctly only if playing left the recorder's mapping and
    // clip unchanged.
    dc.FillRect({150, 150, 200, 200}, GreenBrush(dc));
  });
  const QImage image = Play(edited);
  EXPECT_EQ(image.pixel(60, 50), testing::Rgb(kBlue));
  EXPECT_EQ(image.pixel(20, 50), testing::Rgb(kRed));
  EXPECT_EQ(image.pixel(175, 175), testing::Rgb(kGreen));
  EXPECT_EQ(image.pixel(120, 120), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace quenda::emf
