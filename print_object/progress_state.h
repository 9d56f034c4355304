/*
 * Holds in memory what a run reports through TProgressDisplay, so the run can go on without a
 * widget and its state can be read back. Setters write plain fields and the getters return them;
 * only the text and bar updates also process events.
 */
#pragma once

#include "print_object/progress_display.h"

namespace quenda::print_object {

// The progress of a run without a window: it keeps what a progress window would show.
class TProgressState : public TProgressDisplay {
 public:
  void SetColors(gdi::vcl::TColor panel, gdi::vcl::TColor text) override;
  void SetCancelButton(bool visible, const QString& caption) override;
  void SetDisplayText(const QString& text) override;
  // Leaves the position alone, even when it is above the new maximum.
  void SetMax(std::int32_t max) override { FMax = max; }
  std::int32_t Max() const override { return FMax; }
  void UpdateBar(std::int32_t position) override;
  std::int32_t Position() const override { return FPosition; }
  void PlaceOverMainWindow() override {}
  void Show() override { FShowing = true; }
  // Only the flag changes; text, colours and position survive.
  void Hide() override { FShowing = false; }

  gdi::vcl::TColor PanelColor() const { return FPanelColor; }
  gdi::vcl::TColor TextColor() const { return FTextColor; }
  bool CancelVisible() const { return FCancelVisible; }
  const QString& CancelCaption() const { return FCancelCaption; }
  const QString& DisplayText() const { return FDisplayText; }
  bool Showing() const { return FShowing; }

 private:
  gdi::vcl::TColor FPanelColor = gdi::vcl::clInfoBk;
  gdi::vcl::TColor FTextColor = gdi::vcl::clBlack;
  bool FCancelVisible = false;
  QString FCancelCaption;
  QString FDisplayText;
  // Lets IncBar work before SetMax is called: from 95, a step of 10 stops at 100. UpdateBar itself
  // does not clamp.
  std::int32_t FMax = 100;
  std::int32_t FPosition = 0;
  bool FShowing = false;
};

}  // namespace quenda::print_object
