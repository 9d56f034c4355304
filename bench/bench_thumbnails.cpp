// The thumbnail view over a document whose pages live in the page store's temporary file: how
// long linking the view takes (it should not grow with the pages), how many thumbnails are drawn
// while the list is scrolled from top to bottom one screen at a time (only those in sight), in
// thumbnails per second, and the peak memory of a process doing this with 10,000 pages against
// one with 100 (the goal: at most 1.2 times), and what a linked view adds to recording.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "platform/app/command_line_tool.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_view.h"

namespace {

using namespace quenda;
using preview::TPreviewControl;
using preview::TThumbnailView;

constexpr const char* kMeasurePeak = "--measure-peak";
constexpr QSize kViewSize(420, 800);

// A page with a frame and its number: small, so the store's file holds 10,000 of them quickly.
// `afterEachPage` runs once each page is drawn.
void RecordDocument(TPreviewControl& control, int pages,
                    const std::function<void()>& afterEachPage = {}) {
  control.BeginDoc();
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) {
      control.NewPage();
    }
    gdi::vcl::TCanvas& canvas = *control.Canvas();
    canvas.Rectangle(control.BoundsFrom(preview::mmLoMetric, 100, 100, 1900, 2700));
    const gdi::TRect title = control.BoundsFrom(preview::mmLoMetric, 200, 200, 0, 0);
    canvas.TextOut(title.Left, title.Top, QStringLiteral("Página %1").arg(page));
    if (afterEachPage) {
      afterEachPage();
    }
  }
  control.EndDoc();
}

TPreviewControl& Document(int pages) {
  static std::map<int, std::unique_ptr<TPreviewControl>> documents;
  auto& control = documents[pages];
  if (!control) {
    control = std::make_unique<TPreviewControl>();
    control->resize(600, 800);
    RecordDocument(*control, pages);
  }
  return *control;
}

std::unique_ptr<TThumbnailView> ShownView() {
  auto view = std::make_unique<TThumbnailView>();
  view->resize(kViewSize);
  view->show();
  QCoreApplication::processEvents();
  return view;
}

struct TScrollCount {
  int Drawn = 0;
  int MostOnOneScreen = 0;
};

// Scrolls from top to bottom a screen at a time, painting each screen, and counts the
// thumbnails drawn.
TScrollCount ScrollTopToBottom(TThumbnailView& view) {
  TScrollCount count;
  int onScreen = 0;
  view.OnPageBeforeDraw = [&onScreen](TThumbnailView&, int, gdi::vcl::TCanvas&, const QRect&,
                                      bool&) { ++onScreen; };
  const auto paint = [&] {
    onScreen = 0;
    view.viewport()->repaint();
    count.Drawn += onScreen;
    count.MostOnOneScreen = std::max(count.MostOnOneScreen, onScreen);
  };
  QScrollBar& bar = *view.verticalScrollBar();
  bar.setValue(0);
  paint();
  while (bar.value() < bar.maximum()) {
    bar.setValue(bar.value() + bar.pageStep());
    paint();
  }
  view.OnPageBeforeDraw = nullptr;
  return count;
}

// Thumbnails in sight on one screen, whole or in part.
int VisibleThumbnails(const TThumbnailView& view) {
  const QSize grid = view.gridSize();
  const QSize area = view.viewport()->size();
  return (area.width() / grid.width()) * ((area.height() + grid.height() - 1) / grid.height() + 1);
}

void BM_OpenView(benchmark::State& state) {
  TPreviewControl& document = Document(static_cast<int>(state.range(0)));
  const auto view = ShownView();
  for (auto _ : state) {
    view->SetPrintPreview(&document);
    view->viewport()->repaint();
    state.PauseTiming();
    view->SetPrintPreview(nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenView)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollThumbnails(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  TPreviewControl& document = Document(pages);
  const auto view = ShownView();
  view->SetPrintPreview(&document);
  TScrollCount count;
  for (auto _ : state) {
    count = ScrollTopToBottom(*view);
  }
  const int screens =
      view->verticalScrollBar()->maximum() / view->verticalScrollBar()->pageStep() + 1;
  state.SetItemsProcessed(state.iterations() * count.Drawn);
  state.counters["drawn_per_pass"] = count.Drawn;
  state.counters["most_drawn_per_screen"] = count.MostOnOneScreen;
  state.counters["pages"] = pages;
  state.counters["in_sight_per_screen"] = VisibleThumbnails(*view);
  state.counters["screens"] = screens;
}
BENCHMARK(BM_ScrollThumbnails)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Recording as the report window records, letting events through after each page, with a
// thumbnail view linked and in sight (second argument 1) or without one (0). The goal: the view
// costs at most a fifth more than recording alone.
void BM_RecordWithLinkedView(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const bool linked = state.range(1) != 0;
  int drawn = 0;
  for (auto _ : state) {
    TPreviewControl document;
    document.resize(600, 800);
    std::unique_ptr<TThumbnailView> view;
    if (linked) {
      view = ShownView();
      view->SetPrintPreview(&document);
      view->OnPageBeforeDraw = [&drawn](TThumbnailView&, int, gdi::vcl::TCanvas&, const QRect&,
                                        bool&) { ++drawn; };
    }
    RecordDocument(document, pages, [] { QCoreApplication::processEvents(); });
    QCoreApplication::processEvents();
    if (view && view->model()->rowCount() != pages) {
      state.SkipWithError("the view does not list every page once the recording ended");
    }
  }
  state.counters["thumbnails_drawn"] = static_cast<double>(drawn) / state.iterations();
  state.counters["pages"] = pages;
}
BENCHMARK(BM_RecordWithLinkedView)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A fresh process (this program, started again) records the document, opens the view and
// scrolls it through, then reports its peak resident memory in KB.
int MeasurePeak(int pages) {
  {
    TPreviewControl& document = Document(pages);
    const auto view = ShownView();
    view->SetPrintPreview(&document);
    ScrollTopToBottom(*view);
  }
  // The high-water mark of this process's own memory: unlike the resource usage's peak, it
  // starts afresh at exec and so leaves out the parent's memory at the fork.
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) {
    return 1;
  }
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) {
      std::printf("%s\n", line.mid(6).trimmed().split(' ').front().constData());
      return 0;
    }
  }
  return 1;
}

void BM_PeakMemory(benchmark::State& state) {
  long peakKb = 0;
  for (auto _ : state) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kMeasurePeak), QString::number(state.range(0))});
    if (!child.waitForFinished(-1) ||
        std::sscanf(child.readAllStandardOutput().constData(), "%ld", &peakKb) != 1) {
      state.SkipWithError("the measuring process did not report");
    }
  }
  state.counters["peak_rss_kb"] = static_cast<double>(peakKb);
}
BENCHMARK(BM_PeakMemory)->Arg(100)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  app::UseOffscreenPlatformUnlessSet();
  QApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], kMeasurePeak) == 0) {
    return MeasurePeak(std::atoi(argv[2]));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
