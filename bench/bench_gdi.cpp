// The standard page (20 framed ellipses, 40 lines of text, one 24-bit bitmap) drawn on a
// 96-dpi image through TPainterDc and through QPainter directly: what the GDI rules cost.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <span>
#include <string_view>
#include <vector>

#include "bench/gui_benchmark_main.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/painter_dc.h"

namespace {

using namespace quenda::gdi;

constexpr QSize kPage(794, 1123);  // A4 at 96 dpi
constexpr std::u16string_view kLine =
    u"PRIMERO: Que debo y pagaré, incondicional y solidariamente a la orden";

QImage Photo() {
  QImage image(200, 150, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x, y, (x + y) / 2));
  }
  return image;
}

// With advances, as a metafile player draws the text it recorded.
void DrawPage(benchmark::State& state, bool advances) {
  // The DIB and the advances are made before the loop, so converting the photo is not timed.
  const TDib photo = ImageToDib(Photo(), 24);
  // One advance of 7 pixels for each UTF-16 unit of the line, as ExtTextOut expects an entry per
  // unit.
  const std::vector<std::int32_t> dx(kLine.size(), 7);
  QImage page(kPage, QImage::Format_RGB32);
  for (auto _ : state) {
    page.fill(Qt::white);
    QPainter painter(&page);
    // The context lives for one pass, so creating and selecting its pen, brush and font is part of
    // the measured cost.
    TPainterDc dc(painter);
    // Text leaves the background alone, which is also QPainter's default, so neither side fills
    // boxes behind the lines.
    dc.SetBkMode(TBkMode::Transparent);
    dc.SelectObject(dc.CreatePen({pen_style::Solid, {2, 0}, Rgb(0, 0, 128)}));
    dc.SelectObject(dc.CreateBrushIndirect({TBrushStyle::Solid, Rgb(255, 255, 200), {}}));
    for (int i = 0; i < 20; ++i)
      dc.Ellipse({20 + i * 30, 20, 80 + i * 30, 80});
    TLogFont font;
    // In GDI a negative height is the character height without internal leading; 13 pixels here
    // matches setPixelSize(13) in BM_QPainterPage.
    font.Height = -13;
    font.FaceName = QStringLiteral("Tahoma");
    dc.SelectObject(dc.CreateFontIndirect(font));
    for (int i = 0; i < 40; ++i)
      dc.ExtTextOut({40, 120 + i * 18}, 0, std::nullopt, kLine,
                    advances ? std::span<const std::int32_t>(dx) : std::span<const std::int32_t>());
    // 200 by 150 source pixels go to 300 by 225, so a stretch by 1.5 is measured as well as the
    // copy.
    dc.StretchDIBits({400, 850, 700, 1075}, {0, 0, 200, 150}, photo.View(), raster_op::SrcCopy);
  }
}
void BM_PainterDcPage(benchmark::State& state) {
  DrawPage(state, false);
}
BENCHMARK(BM_PainterDcPage)->Unit(benchmark::kMillisecond);

void BM_PainterDcPageWithAdvances(benchmark::State& state) {
  DrawPage(state, true);
}
BENCHMARK(BM_PainterDcPageWithAdvances)->Unit(benchmark::kMillisecond);

void BM_QPainterPage(benchmark::State& state) {
  const QImage photo = Photo();
  QImage page(kPage, QImage::Format_RGB32);
  for (auto _ : state) {
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(QPen(QColor(128, 0, 0), 2));
    painter.setBrush(QColor(200, 255, 255));
    // The same circles as in DrawPage: edges 20 and 80 there become a size of 60 here.
    for (int i = 0; i < 20; ++i)
      painter.drawEllipse(QRect(20 + i * 30, 20, 60, 60));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    painter.setFont(font);
    for (int i = 0; i < 40; ++i) {
      // A baseline position: the line's top at 120 plus the 13-pixel font size gives 133.
      painter.drawText(
          QPointF(40, 133 + i * 18),
          QStringLiteral("PRIMERO: Que debo y pagaré, incondicional y solidariamente a la orden"));
    }
    painter.drawImage(QRect(400, 850, 300, 225), photo);
  }
}
BENCHMARK(BM_QPainterPage)->Unit(benchmark::kMillisecond);

}  // namespace
