// The print object: recording a long report (table rows of five right-aligned cells with
// automatic paging) and replaying one full recorded page onto the preview image at 96 dpi and
// onto a printer sheet at 600 dpi.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/gdi/font_substitutions.h"
#include "platform/printing/printer.h"
#include "platform/printing/virtual_printer.h"
#include "print_object/page_image.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/print_windows.h"

namespace {

using namespace quenda::print_object;

void InstallPrinter() {
  quenda::printing::TVirtualPrinterSetup setup;
  setup.PixelsPerInchX = 600;
  setup.PixelsPerInchY = 600;
  setup.UnprintableMargins = QMargins(100, 100, 100, 100);
  auto device = std::make_shared<quenda::printing::TVirtualPrinter>(setup);
  quenda::printing::TPrinter::SetGlobal(std::make_unique<quenda::printing::TPrinter>(
      std::vector<std::shared_ptr<quenda::printing::TPrinterDevice>>{device}, 0));
}

// A run of `rows` rows of the amortization table's shape.
void RecordRows(TMWPrintObject& prn, int rows) {
  prn.SetAutomaticPaging(true);
  prn.Start();
  prn.SetFontInformation("Times New Roman", 10, {});
  prn.SetDetailTopBottom(1.0f, 10.0f);
  for (Word column = 1; column <= 5; ++column)
    prn.CreateColumn(column, 0.5f + 1.5f * (column - 1), 1.5f);
  for (int row = 0; row < rows; ++row) {
    prn.NextLine();
    for (Word column = 1; column <= 5; ++column)
      prn.WriteLineColumnRight(column, -2, QString::number(945.595947265625 * (row + column)));
  }
}

void BM_RecordRows(benchmark::State& state) {
  InstallPrinter();
  for (auto _ : state) {
    TMWPrintObject prn;
    RecordRows(prn, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(PrintRun().TotalPages);
    prn.Abort();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordRows)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// Shows the run's first page again and again.
class TRepeatingPreview : public TPageImage {
 public:
  explicit TRepeatingPreview(benchmark::State& state) : FState(state) {}
  void ShowModal(TMWPrintObject& prn) override {
    for (auto _ : FState) {
      prn.SetPrnPrinter(GetCurrentPage());
      prn.PrintPage(*PrintRun().ReportPages->Get(1), 1);
    }
  }

 private:
  benchmark::State& FState;
};

// A windowless run whose preview is the repeating one.
class TRepeatingRun : public TWindowlessRun {
 public:
  explicit TRepeatingRun(benchmark::State& state) : FState(state) {}
  std::unique_ptr<TPreviewSurface> MakePreview() override {
    return std::make_unique<TRepeatingPreview>(FState);
  }

 private:
  benchmark::State& FState;
};

void BM_ReplayPageOnPreviewImage(benchmark::State& state) {
  InstallPrinter();
  SetPrintWindows(std::make_unique<TRepeatingRun>(state));
  TMWPrintObject prn;
  prn.SetPreview(true);
  RecordRows(prn, 55);  // one full page
  prn.Quit();
  SetPrintWindows(nullptr);
}
BENCHMARK(BM_ReplayPageOnPreviewImage)->Unit(benchmark::kMillisecond);

// Records one page and prints it; the virtual printer keeps each sheet as an image, so every
// round gets a fresh printer.
void BM_RecordAndPrintPageAt600Dpi(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    InstallPrinter();
    state.ResumeTiming();
    TMWPrintObject prn;
    RecordRows(prn, 55);
    prn.Quit();
  }
}
BENCHMARK(BM_RecordAndPrintPageAt600Dpi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quenda::gdi::InstallFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
