// Report pages as the preview draws them: one A4 page of framed text boxes, lines and rectangles
// drawn into a window-sized rectangle, smoothly and plainly; and the TIFF export of a 100-page
// document against the encoding of the same 100 frames alone (the export should take at most
// twice as long).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <vector>

#include "platform/app/command_line_tool.h"
#include "platform/gdi/painter_dc.h"
#include "platform/imaging/tiff_writer.h"
#include "preview/document/gdi_plus_subset.h"
#include "preview/view/preview_control.h"

namespace {

using namespace quenda;
using preview::TPreviewControl;

constexpr int kExportPages = 100;

QString BenchFile(const char* name) {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("quenda-bench-drawing-%1").arg(name));
}

// A dozen framed boxes with four lines of text each, a rule under the title, a few lines and
// rectangles: the make-up of a promissory note.
void RecordReportPage(TPreviewControl& control, int pageNo) {
  gdi::vcl::TCanvas& canvas = *control.Canvas();
  const auto box = [&control](int left, int top, int width, int height) {
    return control.BoundsFrom(preview::mmLoMetric, left, top, width, height);
  };
  canvas.Font().SetSize(10);
  const gdi::TRect title = box(150, 100, 1800, 120);
  canvas.TextOut(title.Left, title.Top, QStringLiteral("Pagaré Número: %1/12").arg(pageNo));
  canvas.MoveTo(title.Left, title.Bottom);
  canvas.LineTo(title.Right, title.Bottom);
  for (int i = 0; i < 12; ++i) {
    const gdi::TRect frame = box(150 + (i % 2) * 910, 300 + (i / 2) * 420, 880, 390);
    canvas.Brush().SetColor(gdi::vcl::clWhite);
    canvas.Rectangle(frame);
    for (int line = 0; line < 4; ++line) {
      const gdi::TRect text = box(180 + (i % 2) * 910, 330 + (i / 2) * 420 + line * 85, 0, 0);
      canvas.TextOut(
          text.Left, text.Top,
          QStringLiteral("Cuota %1, línea %2: 1.234,56 € con intereses").arg(i).arg(line));
    }
  }
  for (int i = 0; i < 4; ++i) {
    const gdi::TRect band = box(150, 2880 - i * 60, 1800 - i * 300, 30);
    canvas.Brush().SetColor(gdi::vcl::clSilver);
    canvas.Rectangle(band);
    canvas.MoveTo(band.Left, band.Bottom + 10);
    canvas.LineTo(band.Right, band.Top - 40);
  }
}

void RecordReport(TPreviewControl& control, int pages) {
  control.BeginDoc();
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) {
      control.NewPage();
    }
    RecordReportPage(control, page);
  }
  control.EndDoc();
}

TPreviewControl& Report() {
  static TPreviewControl* const control = [] {
    auto* made = new TPreviewControl;
    RecordReport(*made, kExportPages);
    return made;
  }();
  return *control;
}

void BM_DrawPage(benchmark::State& state) {
  const preview::TGDIPlusSubset subset(state.range(0) != 0);
  const emf::TMetafile& page = *Report().Pages(1);
  QImage window(800, 1130, QImage::Format_RGB32);
  for (auto _ : state) {
    window.fill(Qt::white);
    QPainter painter(&window);
    gdi::TPainterDc dc(painter);
    gdi::vcl::TCanvas canvas;
    canvas.SetHandle(&dc);
    subset.Draw(canvas, {0, 0, window.width(), window.height()}, page);
    canvas.SetHandle(nullptr);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) != 0 ? "smooth" : "plain");
}
BENCHMARK(BM_DrawPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_TiffExport(benchmark::State& state) {
  TPreviewControl& control = Report();
  const QString path = BenchFile("export.tif");
  for (auto _ : state) {
    control.SaveAsTIF(path);
  }
  state.SetItemsProcessed(state.iterations() * kExportPages);
  QFile::remove(path);
}
BENCHMARK(BM_TiffExport)->Unit(benchmark::kMillisecond);

void BM_TiffEncodingAlone(benchmark::State& state) {
  TPreviewControl& control = Report();
  const preview::TGDIPlusSubset subset;
  std::vector<QImage> frames;
  for (int page = 1; page <= kExportPages; ++page) {
    frames.push_back(subset.CreateBitmap(*control.Pages(page), Qt::white));
  }
  const QString path = BenchFile("encoded.tif");
  for (auto _ : state) {
    imaging::TMultiPageTiffWriter writer;
    writer.Open(path);
    for (const QImage& frame : frames) {
      writer.AddFrame(frame, frame.dotsPerMeterX() * 0.0254, frame.dotsPerMeterY() * 0.0254);
    }
    writer.Close();
  }
  state.SetItemsProcessed(state.iterations() * kExportPages);
  QFile::remove(path);
}
BENCHMARK(BM_TiffEncodingAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  app::UseOffscreenPlatformUnlessSet();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
