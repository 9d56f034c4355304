/*
 * Stores progress values and, after a new text or bar position, lets the application process its
 * pending events.
 */
#include "print_object/progress_state.h"

#include <QCoreApplication>

namespace quenda::print_object {

void TProgressState::SetColors(gdi::vcl::TColor panel, gdi::vcl::TColor text) {
  FPanelColor = panel;
  FTextColor = text;
}

void TProgressState::SetCancelButton(bool visible, const QString& caption) {
  FCancelVisible = visible;
  FCancelCaption = caption;
}

void TProgressState::SetDisplayText(const QString& text) {
  FDisplayText = text;
  QCoreApplication::processEvents();
}

void TProgressState::UpdateBar(std::int32_t position) {
  FPosition = position;
  // The position is stored first, so a handler that runs inside this call already reads the new
  // one.
  QCoreApplication::processEvents();
}

}  // namespace quenda::print_object
