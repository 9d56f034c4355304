// QPainter through TDcPaintDevice into a TPainterDc draws what QPainter draws directly.

#include "platform/gdi/dc_paint_device.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <functional>

#include "platform/gdi/painter_dc.h"

namespace quenda::gdi {
namespace {

constexpr QSize kSize(200, 150);

// The reference picture: same size, format and white ground as in ThroughDc, so the two can be
// compared pixel by pixel.
QImage Direct(const std::function<void(QPainter&)>& draw) {
  QImage image(kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  draw(painter);
  return image;
}

// Sends the drawing through the whole chain: painter to device, device to dc, dc to target, target
// to image. Each link refers to the one declared before it, so the order of declaration matters.
QImage ThroughDc(const std::function<void(QPainter&)>& draw) {
  QImage image(kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter target(&image);
  TPainterDc dc(target);
  TDcPaintDevice device(dc, kSize, 96, 96);
  QPainter painter(&device);
  draw(painter);
  // Ends painting on the device while the dc and the target under it are still alive.
  painter.end();
  return image;
}

// Share of pixels that differ clearly in any channel.
double Difference(const QImage& a, const QImage& b) {
  // Loops over the size of `a`, so both images must have the same size.
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // The margin lets antialiased edges differ a little: 200 against 255 is a difference of 55
      // and does not count.
      if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
          std::abs(qBlue(p) - qBlue(q)) > 64) {
        ++differing;
      }
    }
  }
  return double(differing) / (a.width() * a.height());
}

// Gives each primitive its own part of the picture, so that a probe point tells which one went
// wrong.
void Scene(QPainter& p) {
  p.fillRect(QRectF(10, 10, 50, 30), Qt::red);
  p.setPen(QPen(Qt::blue, 3));
  p.setBrush(Qt::yellow);
  p.drawEllipse(QRectF(70, 10, 60, 40));
  p.setPen(QPen(Qt::darkGreen, 1));
  p.setBrush(Qt::cyan);
  const QPointF triangle[] = {{150, 10}, {190, 60}, {140, 60}};
  p.drawPolygon(triangle, 3);
  p.drawLine(QPointF(10, 70), QPointF(190, 70));
  p.save();
  p.translate(20, 80);
  p.scale(2, 1);
  // Translation and scale put this at x 20 to 40 and y 80 to 90, around the probe (30, 85).
  p.fillRect(QRectF(0, 0, 10, 10), Qt::magenta);
  p.restore();
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  p.drawImage(QRectF(60, 80, 40, 40), picture);
  // Of the fill below, only x 110 to 140 and y 80 to 110 may appear: (125, 95) is red, while (150,
  // 95) and (105, 75) lie in the fill but outside the clip.
  p.setClipRect(QRectF(110, 80, 30, 30));
  p.fillRect(QRectF(100, 70, 100, 100), Qt::darkRed);
}

TEST(DcPaintDevice, ShapesImagesTransformsAndClipsMatchDirectDrawing) {
  const QImage direct = Direct(Scene);
  const QImage recorded = ThroughDc(Scene);
  // One percent of 200 x 150 is 300 pixels, room for differing edges; the probes below lie inside
  // areas and must match exactly.
  EXPECT_LT(Difference(direct, recorded), 0.01);
  for (const QPoint p : {QPoint(30, 25), QPoint(100, 30), QPoint(165, 50), QPoint(30, 85),
                         QPoint(80, 100), QPoint(125, 95), QPoint(150, 95), QPoint(105, 75)}) {
    EXPECT_EQ(recorded.pixel(p), direct.pixel(p)) << p.x() << "," << p.y();
  }
}

// The box of the dark pixels: where the text's ink lies.
QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Leaves out the lighter half of the antialiased fringe, which may vary between the two ways
      // of drawing.
      if (qGray(image.pixel(x, y)) < 128)
        box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

void Text(QPainter& p) {
  p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
  p.setPen(Qt::black);
  p.drawText(QPointF(10, 40), QStringLiteral("Pagaré Número: 1/12"));
  QTextDocument document;
  document.setHtml(
      QStringLiteral("<p style='font-size:12pt'>Rich <b>text</b> drawn <i>here</i></p>"));
  // drawContents puts the top left of the document at the painter's origin, whereas drawText above
  // takes a baseline point.
  p.translate(10, 60);
  document.drawContents(&p);
}

TEST(DcPaintDevice, TextKeepsItsPlaceAndWidth) {
  const QImage direct = Direct(Text);
  const QImage recorded = ThroughDc(Text);
  const QRect a = InkBox(direct), b = InkBox(recorded);
  // Two blank images would agree in all the comparisons below.
  EXPECT_FALSE(b.isEmpty());
  EXPECT_NEAR(a.left(), b.left(), 2);
  EXPECT_NEAR(a.right(), b.right(), 3);
  EXPECT_NEAR(a.top(), b.top(), 2);
  EXPECT_NEAR(a.bottom(), b.bottom(), 2);
  EXPECT_LT(Difference(direct, recorded), 0.03);
}

// Text whose painter is transformed away from the device's pixels: the glyphs must come out as
// Qt draws them, neither shrunk nor grown by the transform a second time.
TEST(DcPaintDevice, TextUnderAScaledOrRotatedPainterKeepsItsSize) {
  // Rich text laid out for a device of 1440 dots per inch, drawn at 96: the page layout's way.
  QImage reference(1, 1, QImage::Format_RGB32);
  // QImage keeps its resolution in dots per metre; 1440 dpi is 56693 of them after rounding.
  reference.setDotsPerMeterX(qRound(1440 / 0.0254));
  reference.setDotsPerMeterY(qRound(1440 / 0.0254));
  QTextDocument laidOutFine;
  // The layout keeps the pointer, so `reference` has to outlive the drawing.
  laidOutFine.documentLayout()->setPaintDevice(&reference);
  laidOutFine.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 12));
  laidOutFine.setPlainText(QStringLiteral("Pagaré Número: 1/12"));
  // Three inches in layout units, 288 pixels once scaled to 96 dpi.
  laidOutFine.setTextWidth(3 * 1440);
  struct Case {
    const char* Name;
    std::function<void(QPainter&)> Draw;
  };
  const Case cases[] = {
      {"layout at 1440 dpi",
       [&](QPainter& p) {
         p.translate(10, 40);
         // One fifteenth: the 12-point font, 240 units high at 1440 dpi, comes out at 16 pixels.
         p.scale(96.0 / 1440, 96.0 / 1440);
         laidOutFine.drawContents(&p);
       }},
      {"scaled up",
       [](QPainter& p) {
         p.setFont(QFont(QStringLiteral("Liberation Sans"), 6));
         p.translate(10, 60);
         // Six points are 8 pixels at 96 dpi, so the text should be 20 pixels high; applying the
         // scale twice would give 50.
         p.scale(2.5, 2.5);
         p.drawText(QPointF(0, 0), QStringLiteral("Pagaré 1/12"));
       }},
      {"rotated",
       [](QPainter& p) {
         p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
         p.translate(40, 20);
         p.rotate(30);
         p.drawText(QPointF(0, 0), QStringLiteral("Pagaré 1/12"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QImage direct = Direct(c.Draw);
    const QImage recorded = ThroughDc(c.Draw);
    const QRect a = InkBox(direct), b = InkBox(recorded);
    // Makes sure the reference itself shows text of a measurable size before anything is compared
    // with it.
    ASSERT_GT(a.height(), 10);
    EXPECT_NEAR(b.left(), a.left(), 2);
    EXPECT_NEAR(b.right(), a.right(), 3);
    EXPECT_NEAR(b.top(), a.top(), 2);
    EXPECT_NEAR(b.bottom(), a.bottom(), 2);
    EXPECT_LT(Difference(direct, recorded), 0.03);
  }
}

}  // namespace
}  // namespace quenda::gdi
