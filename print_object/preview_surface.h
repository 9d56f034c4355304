#pragma once

#include <cstdint>

#include "platform/gdi/vcl_bitmap.h"
#include "print_object/print_types.h"

namespace quenda::print_object {

class TMWPrintObject;

// What a print run asks of the window that previews it: the page image the run records on and
// replays onto, the page size at the screen's resolution, and the modal showing of the recorded
// pages. A run without a window uses TPageImage.
class TPreviewSurface {
 public:
  TPreviewSurface() = default;
  TPreviewSurface(const TPreviewSurface&) = delete;
  TPreviewSurface& operator=(const TPreviewSurface&) = delete;
  virtual ~TPreviewSurface() = default;

  virtual gdi::vcl::TBitmap& GetCurrentPage() = 0;
  virtual void SetOrient(TPrinterOrientation orient) = 0;
  // The page in pixels of the screen at 100 %.
  virtual std::int32_t GetWidth() const = 0;
  virtual std::int32_t GetHeight() const = 0;
  // Shows the recorded pages of `printObject`'s run until the user is done with them.
  virtual void ShowModal(TMWPrintObject& printObject) = 0;
  // The page it shows now, from 1.
  virtual std::int32_t GetPageNumber() const = 0;
  // Forgets the run's pages: none counted, a blank image.
  virtual void Abort() = 0;
};

}  // namespace quenda::print_object
