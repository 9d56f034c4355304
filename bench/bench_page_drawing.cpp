// Report pages as the preview draws them: one A4 page of framed text boxes, lines and rectangles
// drawn into a window-sized rectangle, smoothly and plainly; a window-sized view of it at three
// zooms through the engine against QPainter drawing it directly; the TIFF export of a 100-page
// document against the encoding of the same 100 frames alone (the export draws each page while
// the frame before is compressed, so on two cores it should take at most 1.05 times as long);
// and the export's peak memory for 1,000 pages against 100 (at most 1.1 times).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <vector>

#include "platform/app/command_line_tool.h"
#include "platform/emf/emf_recorder.h"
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

// What a report page holds, in tenths of a millimetre from the sheet's top-left corner: a dozen
// framed boxes with four lines of text each, a rule under the title, a few lines and shaded
// bands: the make-up of a promissory note.
enum class TItemKind { Text, Frame, Band, Line };

struct TPageItem {
  TItemKind Kind;
  QPoint From;  // text: its top-left corner; boxes: their top-left corner
  QPoint To;    // boxes: their bottom-right corner, outside them; lines: where they end
  QString Text;
};

std::vector<TPageItem> ReportPageItems(int pageNo) {
  const auto box = [](TItemKind kind, int left, int top, int width, int height) {
    return TPageItem{kind, QPoint(left, top), QPoint(left + width, top + height), {}};
  };
  std::vector<TPageItem> items;
  items.push_back(
      {TItemKind::Text, {150, 100}, {}, QStringLiteral("Pagaré Número: %1/12").arg(pageNo)});
  items.push_back({TItemKind::Line, {150, 220}, {1950, 220}, {}});
  for (int i = 0; i < 12; ++i) {
    items.push_back(box(TItemKind::Frame, 150 + (i % 2) * 910, 300 + (i / 2) * 420, 880, 390));
    for (int line = 0; line < 4; ++line) {
      items.push_back(
          {TItemKind::Text,
           {180 + (i % 2) * 910, 330 + (i / 2) * 420 + line * 85},
           {},
           QStringLiteral("Cuota %1, línea %2: 1.234,56 € con intereses").arg(i).arg(line)});
    }
  }
  for (int i = 0; i < 4; ++i) {
    const TPageItem band = box(TItemKind::Band, 150, 2880 - i * 60, 1800 - i * 300, 30);
    items.push_back(band);
    items.push_back({TItemKind::Line,
                     {band.From.x(), band.To.y() + 10},
                     {band.To.x(), band.From.y() - 40},
                     {}});
  }
  return items;
}

constexpr int kFontPoints = 10;

void RecordReportPage(TPreviewControl& control, int pageNo) {
  gdi::vcl::TCanvas& canvas = *control.Canvas();
  const auto point = [&control](QPoint p) {
    return control.PointFrom(preview::mmLoMetric, p.x(), p.y());
  };
  canvas.Font().SetSize(kFontPoints);
  for (const TPageItem& item : ReportPageItems(pageNo)) {
    const gdi::TPoint from = point(item.From);
    const gdi::TPoint to = point(item.To);
    switch (item.Kind) {
      case TItemKind::Text:
        canvas.TextOut(from.X, from.Y, item.Text);
        break;
      case TItemKind::Frame:
      case TItemKind::Band:
        canvas.Brush().SetColor(item.Kind == TItemKind::Frame ? gdi::vcl::clWhite
                                                              : gdi::vcl::clSilver);
        canvas.Rectangle({from.X, from.Y, to.X, to.Y});
        break;
      case TItemKind::Line:
        canvas.MoveTo(from.X, from.Y);
        canvas.LineTo(to.X, to.Y);
        break;
    }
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

// A window-sized view of the first page's top-left corner at a zoom in percent (the benchmark's
// argument), as the preview draws it: the page played smoothly through the engine, side by side
// with QPainter drawing the same text and shapes itself. The engine should take at most 1.2
// times the direct drawing, and draw at least 60 views a second at 400 %.
constexpr QSize kViewSize(1280, 800);

void BM_ViewThroughEngine(benchmark::State& state) {
  const double zoom = state.range(0) / 100.0;
  const preview::TGDIPlusSubset subset;
  const emf::TMetafile& page = *Report().Pages(1);
  const gdi::TRect pageRect{0, 0, static_cast<std::int32_t>(std::lround(page.Width() * zoom)),
                            static_cast<std::int32_t>(std::lround(page.Height() * zoom))};
  QImage view(kViewSize, QImage::Format_RGB32);
  for (auto _ : state) {
    view.fill(Qt::white);
    QPainter painter(&view);
    gdi::TPainterDc dc(painter);
    gdi::vcl::TCanvas canvas(&dc);
    subset.Draw(canvas, pageRect, page);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ViewThroughEngine)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void DrawReportPageDirectly(QPainter& painter, double zoom) {
  const double pixelsPerUnit = zoom * emf::ScreenReferenceDevice().LogPixelsX / 254.0;
  const auto at = [pixelsPerUnit](QPoint p) { return QPointF(p) * pixelsPerUnit; };
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSizeF(kFontPoints * zoom);
  painter.setFont(font);
  const double ascent = QFontMetricsF(font, painter.device()).ascent();
  const QPen line(Qt::black, zoom, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::white);
  for (const TPageItem& item : ReportPageItems(1)) {
    switch (item.Kind) {
      case TItemKind::Text:
        painter.setPen(Qt::black);
        painter.drawText(at(item.From) + QPointF(0, ascent), item.Text);
        break;
      case TItemKind::Frame:
      case TItemKind::Band:
        painter.setPen(line);
        painter.setBrush(item.Kind == TItemKind::Frame ? Qt::white : Qt::lightGray);
        painter.drawRect(QRectF(at(item.From), at(item.To)));
        break;
      case TItemKind::Line:
        painter.setPen(line);
        painter.drawLine(at(item.From), at(item.To));
        break;
    }
  }
}

void BM_ViewDirect(benchmark::State& state) {
  const double zoom = state.range(0) / 100.0;
  QImage view(kViewSize, QImage::Format_RGB32);
  for (auto _ : state) {
    view.fill(Qt::white);
    QPainter painter(&view);
    DrawReportPageDirectly(painter, zoom);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ViewDirect)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_TiffExport(benchmark::State& state) {
  TPreviewControl& control = Report();
  const QString path = BenchFile("export.tif");
  for (auto _ : state) {
    control.SaveAsTIF(path);
  }
  state.SetItemsProcessed(state.iterations() * kExportPages);
  QFile::remove(path);
}
// Both export benchmarks are timed by the clock, as the export's point is to finish sooner on two
// cores; their CPU time is that of the whole process, every thread.
BENCHMARK(BM_TiffExport)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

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
BENCHMARK(BM_TiffEncodingAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The other half of the export: drawing the same 100 frames, which the export does while the
// encoder works, so that a busy machine's figures can be read (the export's CPU time is about
// both halves together; on two free cores its time is about the encoding's).
void BM_TiffDrawingAlone(benchmark::State& state) {
  TPreviewControl& control = Report();
  const preview::TGDIPlusSubset subset;
  for (auto _ : state) {
    for (int page = 1; page <= kExportPages; ++page) {
      benchmark::DoNotOptimize(subset.CreateBitmap(*control.Pages(page), Qt::white).constBits());
    }
  }
  state.SetItemsProcessed(state.iterations() * kExportPages);
}
BENCHMARK(BM_TiffDrawingAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// A line of /proc/self/status in kibibytes ("VmRSS", "VmHWM"); -1 when there is none.
double ProcessStatusKiB(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) {
    return -1;
  }
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field + ':')) {
      return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    }
  }
  return -1;
}

// The process's resident high-water mark during the export of a document of as many report
// pages as the argument: Linux resets the mark to the present resident size when "5" is written
// to /proc/self/clear_refs, which is done once the document is recorded; VmHWM afterwards is the
// export's peak. Counters in MiB: the peak, and its rise over the resident size before the export.
void BM_TiffExportPeakMemory(benchmark::State& state) {
  TPreviewControl control;
  RecordReport(control, static_cast<int>(state.range(0)));
  const QString path = BenchFile("peak.tif");
  for (auto _ : state) {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1) {
      state.SkipWithError("the resident high-water mark cannot be reset");
      break;
    }
    clearRefs.close();
    const double before = ProcessStatusKiB("VmRSS");
    control.SaveAsTIF(path);
    const double peak = ProcessStatusKiB("VmHWM");
    state.counters["peak_MiB"] = peak / 1024;
    state.counters["rise_MiB"] = (peak - before) / 1024;
  }
  QFile::remove(path);
}
BENCHMARK(BM_TiffExportPeakMemory)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  app::UseOffscreenPlatformUnlessSet();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
