// The page store with documents whose pages sit in the temporary file: saving and loading a
// 10,000-page document against a plain copy of the same bytes, peak memory of a 10,000-page
// document against a 100-page one, and random page fetches through the cache.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <random>
#include <vector>

#include "bench/child_peak_memory.h"
#include "preview/store/metafile_list.h"
#include "preview/store/page_file.h"
#include "preview/store/stream_io.h"
#include "preview/store/tests/emf_pages.h"

namespace {

using namespace quenda::preview;
using quenda::bench::MeasurePeakInFreshProcess;
using quenda::bench::ReportPeakMemory;

constexpr int kLargeDocument = 10'000;
constexpr int kRectanglesPerPage = 200;  // about 4.9 KB a page, a plain text page's size

QString BenchFile(const char* name) {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("quenda-bench-pages-%1").arg(name));
}

// A page file of `pages` distinct pages, written once per run.
QString PageFile(int pages) {
  const QString path = BenchFile(qPrintable(QString::number(pages)));
  if (!QFile::exists(path)) {
    TMetafileList list;
    for (int i = 0; i < pages; ++i) {
      list.Add(testing::Page(i + 1, kRectanglesPerPage));
    }
    SavePageFile(path, TPageInfo{}, list);
  }
  return path;
}

void Load(TMetafileList& list, const QString& path) {
  TPageInfo info;
  LoadPageFile(path, info, list);
}

void BM_PlainCopy(benchmark::State& state) {
  const QString source = PageFile(kLargeDocument);
  const QString target = BenchFile("copy");
  std::vector<char> buffer(kCopyChunkSize);
  for (auto _ : state) {
    QFile in(source);
    QFile out(target);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (qint64 got; (got = in.read(buffer.data(), kCopyChunkSize)) > 0;) {
      out.write(buffer.data(), got);
    }
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveStoredDocument(benchmark::State& state) {
  const QString source = PageFile(kLargeDocument);
  TMetafileList list;
  Load(list, source);  // every page in the temporary file
  const QString target = BenchFile("saved");
  for (auto _ : state) {
    QFile out(target);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    SavePageFile(out, TPageInfo{}, list);
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
}
BENCHMARK(BM_SaveStoredDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadStoredDocument(benchmark::State& state) {
  const QString source = PageFile(kLargeDocument);
  for (auto _ : state) {
    TMetafileList list;
    Load(list, source);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
}
BENCHMARK(BM_LoadStoredDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FetchRandomPages(benchmark::State& state) {
  TMetafileList list;
  Load(list, PageFile(kLargeDocument));
  std::mt19937 random(42);
  std::uniform_int_distribution<int> page(0, list.Count() - 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.Metafiles(page(random)).Bytes().size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchRandomPages)->UseRealTime();

// What a user's session with a document costs, in the measuring run (see child_peak_memory.h):
// loads the document, fetches every page and saves it.
int MeasurePeak(const QString& source) {
  {
    TMetafileList list;
    Load(list, source);
    for (int i = 0; i < list.Count(); ++i) {
      list.Items(i);
    }
    list.SaveToFile(BenchFile("peak"));
  }
  return ReportPeakMemory();
}

void BM_PeakMemory(benchmark::State& state) {
  MeasurePeakInFreshProcess(state, PageFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PeakMemory)
    ->Arg(100)
    ->Arg(kLargeDocument)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (quenda::bench::IsMeasuringRun(argc, argv)) {
    return MeasurePeak(QString::fromLocal8Bit(argv[2]));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
