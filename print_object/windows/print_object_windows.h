#pragma once

#include "print_object/print_windows.h"

namespace quenda::print_object::windows {

// The print object's windows for a program: TPreviewForm, TPrintBarForm, TPrintDialog, the
// "Abort printing?" question and error messages in message boxes.
class TPrintObjectWindows : public TPrintWindows {
 public:
  std::unique_ptr<TPreviewSurface> MakePreview() override;
  std::unique_ptr<TProgressDisplay> MakeProgress() override;
  bool ExecutePrintDialog(printing::TPrinter& printer, TPageRange& range) override;
  bool AskAbortPrinting() override;
  void ShowError(const QString& text) override;
};

// Every print run of the program from now on opens these windows.
void InstallPrintObjectWindows();

}  // namespace quenda::print_object::windows
