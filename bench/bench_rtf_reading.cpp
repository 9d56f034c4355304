// Reading rich text stays linear in the file's size: one paragraph of 30,000 to 300,000 groups
// of one formatted run each (the shape that made reading quadratic), and the paged layout of a
// worst case the reader lets through, a long paragraph of runs in alternating formats laid out
// in the narrowest column the layout takes.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

#include "bench/gui_benchmark_main.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"

namespace {

using namespace quenda::richtext;

std::string RunsOfOneParagraph(int runs, const char* run) {
  std::string rtf = "{\\rtf1\\ansi ";
  for (int i = 0; i < runs; ++i) {
    rtf += run;
  }
  return rtf + "}";
}

// Three numbers of runs, with the time's growth in their number.
void Sizes(benchmark::internal::Benchmark* sizes, std::initializer_list<int> runs) {
  for (const int count : runs) {
    sizes->Arg(count);
  }
  sizes->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

TRtfDocument Read(const std::string& rtf) {
  return ReadRtf({reinterpret_cast<const std::uint8_t*>(rtf.data()), rtf.size()});
}

void BM_ReadRunsOfOneParagraph(benchmark::State& state) {
  const std::string rtf = RunsOfOneParagraph(static_cast<int>(state.range(0)), "{a}");
  for (auto _ : state) {
    benchmark::DoNotOptimize(Read(rtf).Document);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReadRunsOfOneParagraph)->Apply([](benchmark::internal::Benchmark* sizes) {
  Sizes(sizes, {30'000, 100'000, 300'000});
});

// Every page of the text in a column kMinimumSideMm wide.
void BM_LayOutRunsInTheNarrowestColumn(benchmark::State& state) {
  const auto document =
      Read(RunsOfOneParagraph(static_cast<int>(state.range(0)), "{\\b a }{\\i bc }")).Document;
  const int side = TRichTextLayout::kMinimumSideMm * TRichTextLayout::kReferenceDpi * 10 / 254 + 1;
  int pages = 0;
  for (auto _ : state) {
    TRichTextLayout layout(*document);
    pages = 0;
    for (int first = 0; first < layout.TextLength(); ++pages) {
      first = layout.FormatRange(first, -1, QRect(0, 0, side, 16000)).Next;
    }
  }
  state.SetComplexityN(state.range(0));
  state.counters["pages"] = pages;
}
// 100,000 runs come near the longest text the layout takes (kMaxTextHeight).
BENCHMARK(BM_LayOutRunsInTheNarrowestColumn)->Apply([](benchmark::internal::Benchmark* sizes) {
  Sizes(sizes, {10'000, 30'000, 100'000});
});

}  // namespace
