/*
 * Grabs the pixels a preview control puts on the screen and checks its grey mode and its
 * printable-area lines against them. The fixture shows a control with one coloured page on tinted
 * paper, and the grey tests compare grabs of that page taken under different settings. The last
 * test instead calls the view's paint handler directly on an image of its own, so that pixels just
 * outside the page can be read too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::TPrinterScope;

// A page in colours that turn into different greys: red, green and blue boxes and a blue frame.
void RecordColouredPage(TPreviewControl& control) {
  control.BeginDoc();
  gdi::vcl::TCanvas& canvas = *control.Canvas();
  const std::pair<gdi::vcl::TColor, int> boxes[] = {
      {gdi::vcl::clRed, 200}, {gdi::vcl::clLime, 800}, {gdi::vcl::clBlue, 1400}};
  for (const auto& [colour, top] : boxes) {
    canvas.Brush().SetColor(colour);
    canvas.Pen().SetColor(gdi::vcl::clNavy);
    canvas.Ellipse(control.BoundsFrom(mmLoMetric, 300, top, 1200, 500));
  }
  control.EndDoc();
}

// Handles pending events first, then drops the view's copy of the page so that the grab shows the
// current settings. RGB32 gives opaque pixels, which compare directly with qRgb values.
QImage PaperPixels(TPreviewControl& control) {
  QApplication::processEvents();
  TPaperView& view = *control.PaperViewControl();
  view.Invalidate();
  return view.grab(view.PageRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

class PaintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control.resize(500, 700);
    control.show();
    control.PaperView().SetPaperColor(kPaper);
    RecordColouredPage(control);
  }

  // Blue differs from red and green, so paper turned to grey by mistake would show: (30 * 255 + 59
  // * 255 + 11 * 200) / 100 is 248 in each channel.
  static constexpr QRgb kPaper = qRgb(255, 255, 200);
  TPreviewControl control;
};

TEST_F(PaintingTest, GreyIsPlainLuminanceAndLeavesThePaperColourAlone) {
  const QImage colour = PaperPixels(control);
  control.SetGrayscale({gsPreview});
  const QImage grey = PaperPixels(control);
  ASSERT_EQ(grey.size(), colour.size());
  int inked = 0;
  for (int y = 0; y < colour.height(); ++y) {
    for (int x = 0; x < colour.width(); ++x) {
      const QRgb was = colour.pixel(x, y);
      if (was == kPaper) {
        ASSERT_EQ(grey.pixel(x, y), kPaper) << x << "," << y;
        continue;
      }
      ++inked;
      // Integer division drops the fraction: pure red gives 30 * 255 / 100 = 76, pure green 150
      // and pure blue 28.
      const int luminance = (30 * qRed(was) + 59 * qGreen(was) + 11 * qBlue(was)) / 100;
      ASSERT_EQ(grey.pixel(x, y), qRgb(luminance, luminance, luminance)) << x << "," << y;
    }
  }
  // Guards against an empty page, which would pass the loop without testing a single inked pixel.
  EXPECT_GT(inked, 1000);
}

TEST_F(PaintingTest, FullBrightnessTurnsEveryPagePixelWhiteButThePaper) {
  control.SetGrayscale({gsPreview});
  control.SetGrayBrightness(250);  // kept to the limit
  EXPECT_EQ(control.GrayBrightness(), 100);
  const QImage grey = PaperPixels(control);
  int white = 0;
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb pixel = grey.pixel(x, y);
      ASSERT_TRUE(pixel == kPaper || pixel == qRgb(255, 255, 255)) << x << "," << y;
      white += pixel != kPaper ? 1 : 0;
    }
  }
  EXPECT_GT(white, 1000);
  // Grey on paper only: the screen shows colour again.
  control.SetGrayscale({gsPrint});
  EXPECT_NE(PaperPixels(control), grey);
}

TEST_F(PaintingTest, PrintableAreaOfNoPrinterLiesOnThePageEdges) {
  TPrinterScope noPrinter({});
  control.SetShowPrintableArea(true);
  TPaperView& view = *control.PaperViewControl();
  // Painted on a white canvas larger than the page, so that lines on every edge show.
  QImage canvas(260, 340, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  const QRect page(20, 20, 210, 297);
  {
    // The enclosing block ends the painter before the image is read.
    QPainter painter(&canvas);
    // The far lines lie at left + width and top + height, 230 and 317 here, one pixel outside the
    // QRect; the clip is widened by one to let them through.
    painter.setClipRect(page.adjusted(0, 0, 1, 1));
    view.OnPaint(view, painter, page);
  }
  const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
  const auto dotsAlong = [&](QPoint from, QPoint step, int count) {
    int dots = 0;
    for (int i = 0; i < count; ++i) {
      const QPoint p = from + step * i;
      dots += canvas.pixel(p) == silver ? 1 : 0;
    }
    return dots;
  };
  // Dotted: about every other pixel of each edge line.
  for (const int x : {page.left(), page.left() + page.width()}) {
    // For a height of 297 that means 148 silver pixels, give or take 20.
    EXPECT_NEAR(dotsAlong({x, page.top()}, {0, 1}, page.height()), page.height() / 2, 20) << x;
  }
  for (const int y : {page.top(), page.top() + page.height()}) {
    EXPECT_NEAR(dotsAlong({page.left(), y}, {1, 0}, page.width()), page.width() / 2, 20) << y;
  }
  // Inside the edges nothing of the lines: just one column in.
  EXPECT_EQ(dotsAlong({page.left() + 1, page.top() + 1}, {0, 1}, 10), 0);
}

}  // namespace
}  // namespace quenda::preview
