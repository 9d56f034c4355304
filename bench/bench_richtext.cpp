// Rich text over many pages: laying out and recording 100 A4 pages through the paged layout
// (each page a metafile for a 600-dpi printer), against QTextDocument::print of the same text
// to a PDF printer. Both report pages per second.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <string>

#include "bench/gui_benchmark_main.h"
#include "platform/emf/emf_recorder.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"

namespace {

using namespace quenda;
using richtext::TRichTextLayout;
using richtext::TTextBand;

constexpr int kPages = 100;
constexpr int kPrinterDpi = 600;
// The text area of A4 with 2 cm margins, in twips.
const QRect kTextArea(1134, 1134, 9638, 14570);

// Headings and paragraphs with bold, italic and coloured words, as a contract's small print.
std::string ContractText(int paragraphs) {
  std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}}"
      "{\\colortbl;\\red0\\green0\\blue128;}\\f0\\fs20 ";
  for (int i = 0; i < paragraphs; ++i) {
    if (i % 9 == 0) {
      rtf += "{\\f1\\b\\fs28\\cf1 Cláusula " + std::to_string(i / 9 + 1) + "}\\par ";
    }
    rtf += "\\qj\\sa120 ";
    for (int w = 0; w < 40 + (i * 29) % 70; ++w) {
      rtf += w % 13 == 0 ? " {\\b el prestatario}" : (w % 17 == 0 ? " {\\i pagaré}" : " cuota");
    }
    rtf += "\\par ";
  }
  return rtf + "}";
}

std::unique_ptr<QTextDocument> HundredPages() {
  const std::string rtf = ContractText(1400);
  auto document =
      richtext::ReadRtf({reinterpret_cast<const std::uint8_t*>(rtf.data()), rtf.size()}).Document;
  TRichTextLayout layout(*document);
  int next = 0;
  for (int page = 0; page < kPages; ++page) {
    next = layout.FormatRange(next, -1, kTextArea).Next;
  }
  QTextCursor rest(document.get());
  rest.setPosition(next);
  rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  rest.removeSelectedText();
  return document;
}

const QTextDocument& Document() {
  static const std::unique_ptr<QTextDocument> document = HundredPages();
  return *document;
}

gdi::TDeviceMetrics A4Printer() {
  gdi::TDeviceMetrics printer;
  printer.LogPixelsX = kPrinterDpi;
  printer.LogPixelsY = kPrinterDpi;
  printer.PhysicalWidth = 4961;
  printer.PhysicalHeight = 7016;
  printer.HorzRes = printer.PhysicalWidth;
  printer.VertRes = printer.PhysicalHeight;
  printer.HorzSizeMm = 210;
  printer.VertSizeMm = 297;
  printer.Technology = gdi::technology::RasPrinter;
  return printer;
}

// Lays the document out page by page, handing each band to `draw`; answers the pages.
int LayOutPages(const std::function<void(const TRichTextLayout&, const TTextBand&)>& draw) {
  TRichTextLayout layout(Document());
  int first = 0;
  int pages = 0;
  while (first < layout.TextLength()) {
    const TTextBand band = layout.FormatRange(first, -1, kTextArea);
    draw(layout, band);
    first = band.Next;
    ++pages;
  }
  return pages;
}

void ReportPages(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  state.counters["pages/s"] =
      benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LayOutAndRecordPages(benchmark::State& state) {
  const gdi::TDeviceMetrics printer = A4Printer();
  int pages = 0;
  for (auto _ : state) {
    pages = LayOutPages([&printer](const TRichTextLayout& layout, const TTextBand& band) {
      emf::TEmfRecorder recorder(printer, "bench", "page");
      layout.DrawBand(recorder, band);
      benchmark::DoNotOptimize(recorder.Finish());
    });
  }
  ReportPages(state, pages);
}
BENCHMARK(BM_LayOutAndRecordPages)->Unit(benchmark::kMillisecond);

// The layout's share: the same pages formatted but not drawn.
void BM_LayOutPagesOnly(benchmark::State& state) {
  int pages = 0;
  for (auto _ : state) {
    pages = LayOutPages([](const TRichTextLayout&, const TTextBand&) {});
  }
  ReportPages(state, pages);
}
BENCHMARK(BM_LayOutPagesOnly)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentPrintToPdf(benchmark::State& state) {
  const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("quenda-bench-richtext.pdf"));
  int pages = 0;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    Document().print(&printer);
  }
  QFile file(pdf);
  if (file.open(QIODevice::ReadOnly)) {
    static const QRegularExpression kPage(QStringLiteral("/Type\\s*/Page[^s]"));
    pages = static_cast<int>(QString::fromLatin1(file.readAll()).count(kPage));
  }
  QFile::remove(pdf);
  ReportPages(state, pages);
}
BENCHMARK(BM_QTextDocumentPrintToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
