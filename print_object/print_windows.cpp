/*
 * Routes the window requests of a print run to whichever TPrintWindows object is installed at that
 * moment. The forwarder looks up Installed() on each call, so a reference from PrintWindows()
 * stays usable across installs. TWindowlessRun is the starting choice and answers from memory,
 * without asking anyone.
 */
#include "print_object/print_windows.h"

#include <QDebug>

#include "print_object/page_image.h"
#include "print_object/progress_state.h"

namespace quenda::print_object {
namespace {

std::unique_ptr<TPrintWindows>& Installed() {
  // Never left null: it starts with TWindowlessRun and SetPrintWindows replaces a null, so the
  // forwarders dereference it unchecked.
  static std::unique_ptr<TPrintWindows> windows = std::make_unique<TWindowlessRun>();
  return windows;
}

// What a print object keeps as the program's windows: a program installs its own after print
// objects exist (a window's print object is made with the window), and tests replace them.
class TInstalledWindows : public TPrintWindows {
 public:
  std::unique_ptr<TPreviewSurface> MakePreview() override { return Installed()->MakePreview(); }
  std::unique_ptr<TProgressDisplay> MakeProgress() override { return Installed()->MakeProgress(); }
  bool ExecutePrintDialog(printing::TPrinter& printer, TPageRange& range) override {
    return Installed()->ExecutePrintDialog(printer, range);
  }
  bool AskAbortPrinting() override { return Installed()->AskAbortPrinting(); }
  void ShowError(const QString& text) override { Installed()->ShowError(text); }
};

}  // namespace

std::unique_ptr<TPreviewSurface> TWindowlessRun::MakePreview() {
  return std::make_unique<TPageImage>();
}

std::unique_ptr<TProgressDisplay> TWindowlessRun::MakeProgress() {
  return std::make_unique<TProgressState>();
}

bool TWindowlessRun::ExecutePrintDialog(printing::TPrinter&, TPageRange& range) {
  // With MinPage 1 and MaxPage 5 the run prints pages 1 to 5, whatever FromPage and ToPage held
  // before.
  range.FromPage = range.MinPage;
  range.ToPage = range.MaxPage;
  return true;
}

void TWindowlessRun::ShowError(const QString& text) {
  qWarning().noquote() << text;
}

TPrintWindows& PrintWindows() {
  static TInstalledWindows windows;
  return windows;
}

// This reference lasts only as long as the installed object, unlike the one from PrintWindows().
TPrintWindows& InstalledPrintWindows() {
  return *Installed();
}

std::unique_ptr<TPrintWindows> SetPrintWindows(std::unique_ptr<TPrintWindows> windows) {
  // Moved out first, because assigning over the slot would destroy the old windows instead of
  // handing them to the caller.
  std::unique_ptr<TPrintWindows> previous = std::move(Installed());
  Installed() = windows ? std::move(windows) : std::make_unique<TWindowlessRun>();
  return previous;
}

}  // namespace quenda::print_object
