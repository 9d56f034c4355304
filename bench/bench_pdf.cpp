// PDF export of report pages (the preview document's SaveAsPDF through the program's own
// writer, on as many threads as cores) against the same recorded pages printed to a PDF file
// through Qt's QPrinter, played by the same metafile player: time and file size for 100 pages
// (the goals: at most QPrinter's time and 0.8 times its size) and for 14, one loan's report.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "bench/gui_benchmark_main.h"
#include "bench/report_pages.h"
#include "platform/emf/byte_span.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/painter_dc.h"
#include "preview/document/pdf_library.h"
#include "preview/document/preview_document.h"

namespace {

using namespace quenda;
using preview::TPdfLibrary;
using preview::TPreviewDocument;

QString OutputFile(const char* name) {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("quenda-bench-%1.pdf").arg(name));
}

void ReportFileSize(benchmark::State& state, const QString& fileName) {
  state.counters["file_bytes"] = static_cast<double>(QFileInfo(fileName).size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
  QFile::remove(fileName);
}

void BM_SaveAsPDF(benchmark::State& state) {
  TPreviewDocument document;
  bench::RecordReport(document, static_cast<int>(state.range(0)));
  const QString fileName = OutputFile("export");
  for (auto _ : state) {
    document.SaveAsPDF(fileName);
  }
  ReportFileSize(state, fileName);
}
BENCHMARK(BM_SaveAsPDF)->Arg(100)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same export drafted on one thread, as each writer of a batch of reports does: the cost
// of the finishing step over Qt's own.
void BM_SaveAsPDFOneThread(benchmark::State& state) {
  TPreviewDocument document;
  bench::RecordReport(document, static_cast<int>(state.range(0)));
  TPdfLibrary library(1);
  const QString fileName = OutputFile("export-one-thread");
  for (auto _ : state) {
    document.SaveAsPDF(fileName, library);
  }
  ReportFileSize(state, fileName);
}
BENCHMARK(BM_SaveAsPDFOneThread)->Arg(100)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QPrinterPdf(benchmark::State& state) {
  TPreviewDocument document;
  bench::RecordReport(document, static_cast<int>(state.range(0)));
  const QString fileName = OutputFile("qprinter");
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&printer);
    for (int page = 1; page <= document.TotalPages(); ++page) {
      if (page > 1) {
        printer.newPage();
      }
      gdi::TPainterDc dc(painter, gdi::TDeviceMetrics::Of(printer));
      emf::PlayMetafile(emf::AsBytes(document.Pages(page)->Bytes()), dc,
                        {0, 0, printer.width(), printer.height()});
    }
    painter.end();
  }
  ReportFileSize(state, fileName);
}
BENCHMARK(BM_QPrinterPdf)->Arg(100)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
