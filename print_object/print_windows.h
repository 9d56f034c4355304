#pragma once

// The windows a print run opens and the questions it puts to its user, behind one interface, so
// that the engine itself has no widget. A print object is given its windows; by default the
// program's (PrintWindows()), which forward to the ones the program installs once; until then
// (and in tests) a run has none: TWindowlessRun.

#include <QString>
#include <cstdint>
#include <memory>

#include "print_object/preview_surface.h"
#include "print_object/progress_display.h"

namespace quenda::printing {
class TPrinter;
}  // namespace quenda::printing

namespace quenda::print_object {

// The pages the print dialog offers and the ones chosen, from 1.
struct TPageRange {
  std::int32_t MinPage = 1;
  std::int32_t MaxPage = 1;
  std::int32_t FromPage = 1;
  std::int32_t ToPage = 1;
};

class TPrintWindows {
 public:
  TPrintWindows() = default;
  TPrintWindows(const TPrintWindows&) = delete;
  TPrintWindows& operator=(const TPrintWindows&) = delete;
  virtual ~TPrintWindows() = default;

  virtual std::unique_ptr<TPreviewSurface> MakePreview() = 0;
  virtual std::unique_ptr<TProgressDisplay> MakeProgress() = 0;
  // The print dialog on the run's printer object: the user may pick the printer, change its
  // settings and choose pages within `range`. False when the user cancels.
  virtual bool ExecutePrintDialog(printing::TPrinter& printer, TPageRange& range) = 0;
  // "Abort printing?", answered Yes or No.
  virtual bool AskAbortPrinting() = 0;
  // A failure the run reports and goes on after.
  virtual void ShowError(const QString& text) = 0;
};

// A run without windows: a page image for the preview, a progress kept in memory, every page
// printed without a dialog, no cancelling (there is no Cancel button), and failures written to
// standard error.
class TWindowlessRun : public TPrintWindows {
 public:
  std::unique_ptr<TPreviewSurface> MakePreview() override;
  std::unique_ptr<TProgressDisplay> MakeProgress() override;
  bool ExecutePrintDialog(printing::TPrinter& printer, TPageRange& range) override;
  bool AskAbortPrinting() override { return false; }
  void ShowError(const QString& text) override;
};

// The windows of the program's print runs: one object for the program's life, which forwards to
// the windows installed now.
TPrintWindows& PrintWindows();
// The windows installed now, which PrintWindows() forwards to.
TPrintWindows& InstalledPrintWindows();
// Installs the program's windows and answers the ones replaced; null puts TWindowlessRun back.
std::unique_ptr<TPrintWindows> SetPrintWindows(std::unique_ptr<TPrintWindows> windows);

}  // namespace quenda::print_object
