// TCanvas over TPainterDc: the VCL operations as the reports use them, checked on pixels.

#include "platform/gdi/vcl_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/gdi/gdi_error.h"
#include "platform/gdi/painter_dc.h"
#include "platform/gdi/tests/render_on_white.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_icon.h"

namespace quenda::gdi::vcl {
namespace {

// The canvas lives only inside the callback, while the device context and its painter are still
// open. The image comes back after the painter has ended, so its pixels can be read at once.
QImage Paint(const std::function<void(TCanvas&)>& draw, QSize size = {100, 100}) {
  return RenderOnWhite(size, [&](TPainterDc& dc) {
    TCanvas canvas(&dc);
    draw(canvas);
  });
}

TEST(VclCanvas, ShapesUseThePenAndBrushSetLast) {
  const QImage image = Paint([](TCanvas& c) {
    c.Brush().SetColor(clRed);
    c.Rectangle(10, 10, 30, 30);
    c.Pen().SetColor(clBlue);
    // The clear style affects only what is drawn afterwards: the rectangle keeps its red inside,
    // and the ellipse gets an outline with the page showing through.
    c.Brush().SetStyle(bsClear);
    c.Ellipse(40, 40, 90, 90);
  });
  EXPECT_EQ(image.pixel(10, 20), kBlack);
  EXPECT_EQ(image.pixel(20, 20), kRed);
  // 65 is halfway between 40 and 90, so this point is the top of the ellipse's outline.
  EXPECT_EQ(image.pixel(65, 40), kBlue);
  EXPECT_EQ(image.pixel(65, 65), kWhite);
}

// pmMask combines pen and page with a bitwise AND. Cyan 00FFFF over yellow FFFF00 leaves green
// 00FF00, and over white it stays cyan. Both points checked are inside the ellipse, one on each
// side of the yellow edge at y = 50.
TEST(VclCanvas, PenModeMaskAndsTheEllipseWithThePage) {
  const QImage image = Paint([](TCanvas& c) {
    c.Brush().SetColor(static_cast<TColor>(Rgb(255, 255, 0)));
    c.FillRect({0, 0, 100, 50});
    c.Pen().SetMode(pmMask);
    c.Pen().SetColor(static_cast<TColor>(Rgb(0, 255, 255)));
    c.Brush().SetColor(static_cast<TColor>(Rgb(0, 255, 255)));
    c.Ellipse(10, 10, 90, 90);
  });
  EXPECT_EQ(image.pixel(50, 40), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(50, 60), 0xFF00FFFFu);
}

TEST(VclCanvas, TextOutMovesThePenAndTextRectClips) {
  TPoint penAfter;
  std::int32_t width = 0;
  const QImage image = Paint([&](TCanvas& c) {
    c.Font().SetName(QStringLiteral("Arial"));
    c.Font().SetSize(20);
    c.Brush().SetStyle(bsClear);
    width = c.TextWidth(QStringLiteral("Hello"));
    c.TextOut(5, 5, QStringLiteral("Hello"));
    penAfter = c.PenPos();
    // Setting a colour also makes the brush solid again after bsClear, so TextRect paints its
    // background.
    c.Brush().SetColor(clRed);
    // The text starts at y = 45, above the rectangle, and six wide letters at this size would run
    // well past its right edge at 40. Column 45 stays white only if the clipping works.
    c.TextRect({10, 50, 40, 70}, 10, 45, QStringLiteral("WWWWWW"));
  });
  // TextOut moves the pen right by the measured width and leaves its y at the top of the text.
  EXPECT_EQ(penAfter, (TPoint{5 + width, 5}));
  EXPECT_GT(width, 40);
  EXPECT_EQ(image.pixel(11, 69), kRed);  // the opaque brush fills the rectangle
  for (int y = 45; y < 80; ++y) {
    EXPECT_EQ(image.pixel(45, y), kWhite) << y;  // clipped on the right
  }
}

TEST(VclCanvas, TextHeightFollowsTheFontSize) {
  Paint([](TCanvas& c) {
    c.Font().SetName(QStringLiteral("Arial"));
    c.Font().SetSize(12);  // 16 pixels of character height
    // The text height is that of the whole character cell, which includes internal leading and so
    // exceeds the 16 pixels; the tolerance allows for rounding in the font metrics.
    EXPECT_NEAR(c.TextHeight(QStringLiteral("Xg")), 18, 1);
  });
}

TEST(VclCanvas, FloodFillAndFrameRect) {
  const QImage image = Paint([](TCanvas& c) {
    c.Brush().SetColor(clBlack);
    // FrameRect draws its one-pixel border with the brush, not the pen. Right and bottom are
    // exclusive, so the last column of the frame is 49.
    c.FrameRect({10, 10, 50, 50});
    c.Brush().SetColor(clBlue);
    // With fsBorder the fill spreads from (30, 30) over any colour until it meets black. The white
    // pixel at (60, 30) shows that it did not leak through the frame.
    c.FloodFill(30, 30, clBlack, fsBorder);
  });
  EXPECT_EQ(image.pixel(10, 30), kBlack);
  EXPECT_EQ(image.pixel(49, 30), kBlack);
  EXPECT_EQ(image.pixel(11, 30), kBlue);
  EXPECT_EQ(image.pixel(60, 30), kWhite);
}

TEST(VclCanvas, ClipRectAndLockAndNoHandle) {
  Paint([](TCanvas& c) {
    EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 100, 100}));
    c.Lock();
    EXPECT_EQ(c.LockCount(), 1);
    c.Unlock();
    // The clip is set on the device context behind the canvas, and ClipRect must still report it.
    c.Handle()->IntersectClipRect({5, 5, 20, 20});
    EXPECT_EQ(c.ClipRect(), (TRect{5, 5, 20, 20}));
  });
  // A canvas without a handle can be created, but drawing on it throws.
  TCanvas detached;
  EXPECT_THROW(detached.Rectangle(0, 0, 1, 1), TGdiError);
}

TEST(VclCanvas, DrawsBitmapsAndIconsStretched) {
  TBitmap bitmap(2, 1);
  bitmap.SetPixel(0, 0, clRed);
  bitmap.SetPixel(1, 0, clBlue);
  QImage iconImage(4, 4, QImage::Format_ARGB32);
  iconImage.fill(Qt::transparent);
  iconImage.setPixel(0, 0, 0xFF0000FF);
  TIcon icon;
  icon.SetImage(iconImage);
  const QImage image = Paint([&](TCanvas& c) {
    c.Brush().SetColor(clLime);
    c.FillRect({0, 50, 100, 100});
    // Each source pixel becomes 20 wide, so x = 5 falls in the red half and x = 35 in the blue
    // one, with no blended colours. Draw below keeps the natural size of 2 x 1.
    c.StretchDraw({0, 0, 40, 20}, bitmap);
    c.Draw(60, 0, bitmap);
    // Scaled from 4 x 4 to 40 x 40, the opaque pixel covers x 0 to 9 and y 50 to 59.
    c.StretchDraw({0, 50, 40, 90}, icon);
  });
  EXPECT_EQ(image.pixel(5, 10), kRed);
  EXPECT_EQ(image.pixel(35, 10), kBlue);
  EXPECT_EQ(image.pixel(60, 0), kRed);
  EXPECT_EQ(image.pixel(61, 0), kBlue);
  EXPECT_EQ(image.pixel(62, 0), kWhite);
  EXPECT_EQ(image.pixel(5, 55), kBlue);         // the icon's one opaque pixel
  EXPECT_EQ(image.pixel(30, 80), 0xFF00FF00u);  // the page through its clear ones
}

}  // namespace
}  // namespace quenda::gdi::vcl
