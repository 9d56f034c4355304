#pragma once

// The state one print run shares among all print objects of the program: only one run exists
// at a time.

#include <functional>
#include <memory>
#include <stdexcept>

#include "print_object/preview_surface.h"
#include "print_object/print_types.h"
#include "print_object/recorded_pages.h"

namespace quenda::print_object {

class TMWPrintObject;

// What the run is doing. Its windows let the application process events in the middle of it
// (progress updates, the printed pages), so the phase alone decides which commands may act then:
// RunAllows answers for every window, and the run refuses itself what it forbids.
enum class TRunPhase { Idle, Recording, Previewing, Printing };

enum class TRunCommand {
  // Opening a run: only when none is under way.
  StartRun,
  // Printing the recorded pages: not while they are being printed.
  PrintPages,
  // Replaying a page onto the preview, at a zoom of its own: not while the pages are printed,
  // since the replay would then go to the printer's sheet.
  ShowPage,
};

bool RunAllows(TRunCommand command);

// A command the run's phase forbids, reached without its window's say (a key, another window).
class ERunUnderWay : public std::logic_error {
 public:
  ERunUnderWay() : std::logic_error("A print run is under way: wait for it to end.") {}
};

struct TPrintRun {
  std::unique_ptr<TMWPages> ReportPages;
  std::int32_t TotalPages = 0;
  std::unique_ptr<TPreviewSurface> PreviewWindow;
  // The paper of the run in inches, portrait.
  Single PaperWidthInches = 0;
  Single PaperHeightInches = 0;
  // The print object whose progress window is showing: its Cancel button asks this one.
  TMWPrintObject* ActivePrintObject = nullptr;
  TRunPhase Phase = TRunPhase::Idle;
  // The print object whose run is open.
  TMWPrintObject* Owner = nullptr;
};

TPrintRun& PrintRun();

// Enters `phase` and tells every follower.
void SetRunPhase(TRunPhase phase);

// Calls `changed` after every change of the run's phase, for the life of the object: how a
// window keeps its commands enabled exactly when the run allows them.
class TRunFollower {
 public:
  explicit TRunFollower(std::function<void()> changed);
  ~TRunFollower();
  TRunFollower(const TRunFollower&) = delete;
  TRunFollower& operator=(const TRunFollower&) = delete;

 private:
  friend void SetRunPhase(TRunPhase phase);
  std::function<void()> FChanged;
};

// Holds `phase` for a part of the run and puts the phase before it back however that part ends.
class TRunPhaseScope {
 public:
  explicit TRunPhaseScope(TRunPhase phase) : FPrevious(PrintRun().Phase) { SetRunPhase(phase); }
  ~TRunPhaseScope() { SetRunPhase(FPrevious); }
  TRunPhaseScope(const TRunPhaseScope&) = delete;
  TRunPhaseScope& operator=(const TRunPhaseScope&) = delete;

 private:
  TRunPhase FPrevious;
};

// The document the open run records into.
inline TMWPages& RecordedPages() {
  return *PrintRun().ReportPages;
}

}  // namespace quenda::print_object
