// Rich text laid over the pages of a preview document: PaintRichText filling 100 A4 pages,
// each recorded through NewPage as a page of the document's store. Reports pages per second.
#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>

#include "bench/gui_benchmark_main.h"
#include "preview/document/preview_document.h"

namespace {

using namespace quenda;

constexpr int kPages = 100;

// Paragraphs of plain, bold and italic words, more than 100 pages of them.
const QTextDocument& Text() {
  static const QTextDocument* const text = [] {
    auto* document = new QTextDocument;
    QTextCursor cursor(document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    for (int paragraph = 0; paragraph < kPages * 20; ++paragraph) {
      if (paragraph > 0) {
        cursor.insertBlock();
      }
      for (int word = 0; word < 60; ++word) {
        cursor.insertText(QStringLiteral("lender "),
                          word % 9 == 0 ? bold : (word % 5 == 0 ? italic : QTextCharFormat()));
      }
    }
    return document;
  }();
  return *text;
}

void BM_PaintRichTextPages(benchmark::State& state) {
  int pages = 0;
  for (auto _ : state) {
    preview::TPreviewDocument document;
    document.SetUnits(preview::mmHiMetric);
    document.BeginDoc();
    pages = document.PaintRichText({2000, 2000, 19000, 27700}, Text(), kPages);
    document.EndDoc();
    benchmark::DoNotOptimize(document.TotalPages());
  }
  state.counters["pages"] = pages;
  state.counters["pages/s"] =
      benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PaintRichTextPages)->Unit(benchmark::kMillisecond);

}  // namespace
