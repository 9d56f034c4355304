#include "print_object/print_windows.h"

#include <QDebug>

#include "print_object/page_image.h"
#include "print_object/progress_state.h"

namespace quenda::print_object {
namespace {

std::unique_ptr<TPrintWindows>& Installed() {
  static std::unique_ptr<TPrintWindows> windows = std::make_unique<TWindowlessRun>();
  return windows;
}

}  // namespace

std::unique_ptr<TPreviewSurface> TWindowlessRun::MakePreview() {
  return std::make_unique<TPageImage>();
}

std::unique_ptr<TProgressDisplay> TWindowlessRun::MakeProgress() {
  return std::make_unique<TProgressState>();
}

bool TWindowlessRun::ExecutePrintDialog(TPageRange& range) {
  range.FromPage = range.MinPage;
  range.ToPage = range.MaxPage;
  return true;
}

void TWindowlessRun::ShowError(const QString& text) {
  qWarning().noquote() << text;
}

TPrintWindows& PrintWindows() {
  return *Installed();
}

std::unique_ptr<TPrintWindows> SetPrintWindows(std::unique_ptr<TPrintWindows> windows) {
  std::unique_ptr<TPrintWindows> previous = std::move(Installed());
  Installed() = windows ? std::move(windows) : std::make_unique<TWindowlessRun>();
  return previous;
}

}  // namespace quenda::print_object
