// Printing report pages: 100 pages through the preview document to the CUPS PDF queue (the
// queue scripts/test-services.sh adds) against Qt's QPrinter writing a PDF file of the same
// pages drawn straight with QPainter, in pages per second; and the peak memory of printing
// 1,000 pages against 10, each in a fresh process.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "bench/child_peak_memory.h"
#include "bench/report_pages.h"
#include "platform/printing/printer.h"
#include "platform/printing/system_printer.h"
#include "preview/document/preview_document.h"

namespace {

using namespace quenda;
using namespace quenda::preview;
using quenda::bench::IsMeasuringRun;
using quenda::bench::MeasurePeakInFreshProcess;
using quenda::bench::PageText;
using quenda::bench::RecordReport;
using quenda::bench::ReportPeakMemory;

constexpr int kReportPages = 100;
constexpr char kQueue[] = "QuendaPDF";

// The program's printer object with one printer: the queue, or a PDF file when `fileName` is
// given (the same Qt printer, without the spooler).
void UsePrinter(const QString& fileName = {}) {
  auto device = std::make_shared<printing::TSystemPrinter>(QPrinterInfo::printerInfo(kQueue));
  if (!fileName.isEmpty()) {
    device->SetOutputFileName(fileName);
  }
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(
      std::vector<std::shared_ptr<printing::TPrinterDevice>>{device}, 0));
}

void BM_PrintToCupsQueue(benchmark::State& state) {
  if (QPrinterInfo::printerInfo(kQueue).isNull()) {
    state.SkipWithError("no CUPS queue QuendaPDF (scripts/test-services.sh adds it)");
    return;
  }
  UsePrinter();
  TPreviewDocument document;
  RecordReport(document, kReportPages);
  for (auto _ : state) {
    document.SetPrintJobTitle("quenda-bench-printing");
    document.Print();
  }
  state.SetItemsProcessed(state.iterations() * kReportPages);
  printing::TPrinter::SetGlobal(nullptr);
}
BENCHMARK(BM_PrintToCupsQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtPdfPrinter(benchmark::State& state) {
  const QString fileName = QDir(QDir::tempPath()).filePath("quenda-bench-qt.pdf");
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&printer);
    const double perTenth = printer.resolution() / 254.0;
    painter.scale(perTenth, perTenth);
    painter.setFont(QFont("Arial", 10));
    for (int page = 1; page <= kReportPages; ++page) {
      if (page > 1) {
        printer.newPage();
      }
      for (int line = 0; line < 40; ++line) {
        painter.drawText(200, 200 + line * 60 + 35, PageText(page, line));
      }
      painter.setBrush(Qt::lightGray);
      painter.drawRect(200, 2700, 1700, 150);
    }
    painter.end();
  }
  state.SetItemsProcessed(state.iterations() * kReportPages);
  QFile::remove(fileName);
}
BENCHMARK(BM_QtPdfPrinter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The measuring run (see child_peak_memory.h): records `pages` pages and prints them to a PDF
// file through the same Qt printer.
int MeasurePeak(int pages) {
  const QString fileName = QDir(QDir::tempPath()).filePath("quenda-bench-peak.pdf");
  {
    UsePrinter(fileName);
    TPreviewDocument document;
    RecordReport(document, pages);
    document.Print();
    printing::TPrinter::SetGlobal(nullptr);
  }
  QFile::remove(fileName);
  return ReportPeakMemory();
}

void BM_PrintPeakMemory(benchmark::State& state) {
  MeasurePeakInFreshProcess(state, QString::number(state.range(0)));
}
BENCHMARK(BM_PrintPeakMemory)->Arg(10)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication application(argc, argv);
  if (IsMeasuringRun(argc, argv)) {
    return MeasurePeak(QString::fromLocal8Bit(argv[2]).toInt());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
