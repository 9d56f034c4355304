// Recording and playing one report page as an enhanced metafile, side by side with Qt's own
// recorder (QPicture) drawing the same page and with QPainter drawing it directly: 20 framed
// ellipses, 40 lines of text and one 24-bit bitmap on an A4 sheet at 96 dpi. Playback should
// take at most 1.1 times the direct drawing.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include "bench/gui_benchmark_main.h"
#include "platform/emf/byte_span.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/metafile.h"
#include "platform/emf/metafile_canvas.h"
#include "platform/gdi/painter_dc.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_color.h"

namespace {

using namespace quenda;

// A4 is 210 by 297 mm: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5, both rounded up.
constexpr int kPageWidth = 794;
constexpr int kPageHeight = 1123;

QImage Photo() {
  QImage image(160, 120, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Just the blue sum can pass 255: at the last pixel 159 + 119 = 278 wraps to 22, while green
      // ends at 238.
      image.setPixel(x, y, qRgb(x, y * 2, (x + y) % 256));
    }
  }
  return image;
}

QString Line(int i) {
  return QStringLiteral("Pagaré Número: %1/12 — cuota mensual de 1.234,56 con intereses").arg(i);
}

// Must stay in step with DrawOnPainter, or the recorded and direct timings no longer compare the
// same page. The last text line starts at 140 + 39 * 20 = 920, clear of the photo at 950.
void DrawOnCanvas(gdi::vcl::TCanvas& canvas, const gdi::vcl::TBitmap& photo) {
  canvas.Pen().SetColor(gdi::vcl::clNavy);
  canvas.Brush().SetColor(gdi::vcl::clYellow);
  for (int i = 0; i < 20; ++i) {
    canvas.Ellipse(40 + i * 30, 40, 140 + i * 30, 110);
  }
  canvas.Font().SetName("Arial");
  canvas.Font().SetSize(10);
  // The brush is still yellow from the ellipses, so it is changed before the text is put out.
  canvas.Brush().SetColor(gdi::vcl::clWhite);
  for (int i = 0; i < 40; ++i) {
    canvas.TextOut(40, 140 + i * 20, Line(i));
  }
  // The rectangle is 160 by 120, the size of Photo(), so no scaling enters the figures.
  canvas.StretchDraw({500, 950, 660, 1070}, photo);
}

void DrawOnPainter(QPainter& painter, const QImage& photo) {
  painter.setPen(QPen(QColor(0, 0, 128), 1));
  painter.setBrush(QColor(255, 255, 0));
  for (int i = 0; i < 20; ++i) {
    // QRect takes a size where the canvas takes edges: 140 - 40 = 100 wide and 110 - 40 = 70 high.
    painter.drawEllipse(QRect(40 + i * 30, 40, 100, 70));
  }
  QFont font("Arial");
  font.setPointSize(10);
  painter.setFont(font);
  for (int i = 0; i < 40; ++i) {
    // QPainter places text by its baseline, hence a start 15 pixels below the 140 given to the
    // canvas.
    painter.drawText(QPoint(40, 155 + i * 20), Line(i));
  }
  painter.drawImage(QRect(500, 950, 160, 120), photo);
}

emf::TMetafile RecordEmf(const gdi::vcl::TBitmap& photo) {
  emf::TMetafile metafile;
  metafile.SetWidth(kPageWidth);
  metafile.SetHeight(kPageHeight);
  {
    // The inner scope destroys the canvas before the metafile is returned; as in the VCL, that is
    // when a recording is handed to its metafile.
    emf::TMetafileCanvas canvas(metafile, std::nullopt, "bench", "page");
    DrawOnCanvas(canvas, photo);
  }
  return metafile;
}

QPicture RecordPicture(const QImage& photo) {
  QPicture picture;
  QPainter painter(&picture);
  DrawOnPainter(painter, photo);
  // Ends the painter while the picture is still a local, so that it is not active on the picture
  // being returned.
  painter.end();
  return picture;
}

void LoadPhoto(gdi::vcl::TBitmap& bitmap) {
  bitmap.SetImage(Photo());
  // Photo() is a 32-bit image, so the bitmap is brought to 24 bits once the image is in it.
  bitmap.SetPixelFormat(gdi::vcl::pf24bit);
}

void BM_RecordEmf(benchmark::State& state) {
  gdi::vcl::TBitmap photo;
  LoadPhoto(photo);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecordEmf(photo).Bytes().size());
  }
}
BENCHMARK(BM_RecordEmf)->Unit(benchmark::kMicrosecond);

void BM_RecordQPicture(benchmark::State& state) {
  const QImage photo = Photo();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecordPicture(photo).size());
  }
}
BENCHMARK(BM_RecordQPicture)->Unit(benchmark::kMicrosecond);

void BM_PlayEmf(benchmark::State& state) {
  gdi::vcl::TBitmap photo;
  LoadPhoto(photo);
  // Recorded once, ahead of the loop, so that the timing covers playback and not recording.
  const emf::TMetafile metafile = RecordEmf(photo);
  QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    // Declared after the painter and so destroyed before it; the painter in turn ends before the
    // next pass fills the image.
    gdi::TPainterDc dc(painter);
    emf::PlayMetafile(emf::AsBytes(metafile.Bytes()), dc, {0, 0, kPageWidth, kPageHeight});
  }
}
BENCHMARK(BM_PlayEmf)->Unit(benchmark::kMicrosecond);

void BM_PlayQPicture(benchmark::State& state) {
  const QPicture picture = RecordPicture(Photo());
  QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
  }
}
BENCHMARK(BM_PlayQPicture)->Unit(benchmark::kMicrosecond);

// The baseline for both playback benchmarks: the fill and the painter's set-up are timed here too,
// so they weigh equally on all three.
void BM_DrawDirect(benchmark::State& state) {
  const QImage photo = Photo();
  QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawOnPainter(painter, photo);
  }
}
BENCHMARK(BM_DrawDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
