/*
 * Offers TIFF saving exactly when the program-wide drawing object reports itself available.
 */
#include "preview/control/preview_control.h"
#include "preview/gdi_plus_subset.h"

namespace quenda::preview {

bool TPreviewControl::CanSaveAsTIF() const {
  return gdiPlus().Exists();
}

}  // namespace quenda::preview
