#pragma once

// What the print object's tests share: a virtual printer installed as the program's printer, a
// preview that replays every recorded page onto its own page image, and readers of what was
// recorded and drawn.

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/printing/virtual_printer.h"
#include "print_object/page_image.h"
#include "print_object/print_object.h"
#include "print_object/print_windows.h"
#include "print_object/progress_state.h"
#include "print_object/recorded_pages.h"

namespace quenda::print_object::testing {

// A 600 dpi printer whose unprintable border differs at each edge (device pixels: left 120,
// top 150, right 90, bottom 60), on US Letter portrait unless `mode` says otherwise.
printing::TVirtualPrinterSetup SixHundredDpiPrinter(
    std::int16_t color = printing::TDeviceMode::kColor);

// Makes `setup` the program's only printer and answers it.
printing::TVirtualPrinter& InstallPrinter(const printing::TVirtualPrinterSetup& setup);

// The windows of the runs of one test (every test starts with fresh ones): what the user would
// have been shown, the progress a window would have displayed, and the answers the user gives.
class TTestWindows : public TWindowlessRun {
 public:
  // The preview surface of each run; a plain page image when unset.
  std::function<std::unique_ptr<TPreviewSurface>()> Preview;
  // The print dialog's answer: the pages chosen, none when the user cancels.
  std::optional<std::pair<std::int32_t, std::int32_t>> ChosenPages{std::pair{0, 0}};
  bool AbortAnswer = false;

  std::vector<TPageRange> OfferedRanges;
  std::vector<QString> Messages;
  // Every position the progress bars were given, and their captions, in order.
  std::vector<std::int32_t> ProgressPositions;
  std::vector<QString> ProgressTexts;
  // The progress of the run now, null when none is showing.
  TProgressState* Progress = nullptr;

  std::unique_ptr<TPreviewSurface> MakePreview() override;
  std::unique_ptr<TProgressDisplay> MakeProgress() override;
  // Offers every page ({0, 0}: takes the range offered), or cancels without ChosenPages.
  bool ExecutePrintDialog(printing::TPrinter& printer, TPageRange& range) override;
  bool AskAbortPrinting() override { return AbortAnswer; }
  void ShowError(const QString& text) override { Messages.push_back(text); }
};

// The test windows installed for the running test.
TTestWindows& TestWindows();

// The preview of a run without a window that, when shown, replays every recorded page at
// scale 1 onto its page image and keeps a copy of each; then, when asked, prints them as its
// Print button would.
class TReplayingPreview : public TPageImage {
 public:
  TReplayingPreview(std::vector<QImage>& pages, bool print) : FPages(pages), FPrint(print) {}
  void ShowModal(TMWPrintObject& printObject) override;

 private:
  std::vector<QImage>& FPages;
  bool FPrint;
};

// Runs of `printObject` show their pages on a TReplayingPreview that fills `pages` (and prints
// them when `print` is set), with the programs' font substitutions installed.
void UseReplayingPreview(TMWPrintObject& printObject, std::vector<QImage>& pages,
                         bool print = false);

// The open run's recorded page `number`.
const TMWPageList& RecordedPage(std::int32_t number);
std::vector<CommandSet> KindsOf(const TMWPageList& page);
// The texts of the page's commText commands, in order.
std::vector<QString> TextsOf(const TMWPageList& page);
const TMWText& LastText(const TMWPageList& page);

// The bounding box of the pixels of `color` (a text's background box when the brush is solid).
QRect BoxOf(const QImage& image, QColor color);

}  // namespace quenda::print_object::testing
