#pragma once

// What the print object's tests share: a virtual printer installed as the program's printer, a
// preview that replays every recorded page onto its own page image, and readers of what was
// recorded and drawn.

#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

#include "platform/printing/virtual_printer.h"
#include "print_object/page_image.h"
#include "print_object/print_object.h"
#include "print_object/recorded_pages.h"

namespace quenda::print_object::testing {

// A 600 dpi printer whose unprintable border differs at each edge (device pixels: left 120,
// top 150, right 90, bottom 60), on US Letter portrait unless `mode` says otherwise.
printing::TVirtualPrinterSetup SixHundredDpiPrinter(
    std::int16_t color = printing::TDeviceMode::kColor);

// Makes `setup` the program's only printer and answers it.
printing::TVirtualPrinter& InstallPrinter(const printing::TVirtualPrinterSetup& setup);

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
