#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>

#include "platform/gdi/vcl_color.h"

namespace quenda::print_object {

// What a print run asks of its progress window: a caption, a bar from 0 to its maximum and a
// Cancel button. Each update lets the application process pending events, so that the Cancel
// button can act in the middle of a run. TProgressState serves a run without a window.
class TProgressDisplay {
 public:
  TProgressDisplay() = default;
  TProgressDisplay(const TProgressDisplay&) = delete;
  TProgressDisplay& operator=(const TProgressDisplay&) = delete;
  virtual ~TProgressDisplay() = default;

  // The panel's colour and the caption's.
  virtual void SetColors(gdi::vcl::TColor panel, gdi::vcl::TColor text) = 0;
  virtual void SetCancelButton(bool visible, const QString& caption) = 0;
  virtual void SetDisplayText(const QString& text) = 0;
  virtual void SetMax(std::int32_t max) = 0;
  virtual std::int32_t Max() const = 0;
  virtual void UpdateBar(std::int32_t position) = 0;
  virtual std::int32_t Position() const = 0;
  // Advances the bar, never beyond its maximum.
  void IncBar(std::int32_t step) { UpdateBar(std::min(Position() + step, Max())); }
  // Places the window over the program's main window, a third of the way in each direction.
  virtual void PlaceOverMainWindow() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace quenda::print_object
