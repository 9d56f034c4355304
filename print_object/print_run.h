#pragma once

// The state one print run shares among all print objects of the program: only one run exists
// at a time.

#include <memory>

#include "print_object/preview_surface.h"
#include "print_object/print_types.h"
#include "print_object/recorded_pages.h"

namespace quenda::print_object {

class TMWPrintObject;

struct TPrintRun {
  std::unique_ptr<TMWPages> ReportPages;
  std::int32_t TotalPages = 0;
  std::unique_ptr<TPreviewSurface> PreviewWindow;
  // The paper of the run in inches, portrait.
  Single PaperWidthInches = 0;
  Single PaperHeightInches = 0;
  // The print object whose progress window is showing: its Cancel button asks this one.
  TMWPrintObject* ActivePrintObject = nullptr;
};

TPrintRun& PrintRun();

// The document the open run records into.
inline TMWPages& RecordedPages() {
  return *PrintRun().ReportPages;
}

}  // namespace quenda::print_object
