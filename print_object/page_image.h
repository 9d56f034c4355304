#pragma once

#include "print_object/preview_surface.h"

namespace quenda::print_object {

// The preview surface of a run without a window: a page image at the screen's resolution, sized
// to the run's paper, which shows nothing when asked to.
class TPageImage : public TPreviewSurface {
 public:
  TPageImage();

  gdi::vcl::TBitmap& GetCurrentPage() override;
  void SetOrient(TPrinterOrientation orient) override { CanvasOrient = orient; }
  std::int32_t GetWidth() const override;
  std::int32_t GetHeight() const override;
  void ShowModal(TMWPrintObject& printObject) override;
  // A page image without a window only ever stands on the first page.
  std::int32_t GetPageNumber() const override { return 1; }
  void Abort() override;

 protected:
  // Paints the whole page image white, the canvas's brush left as it was.
  void ClearPageImage();
  gdi::vcl::TBitmap& Page() { return DisplayPage; }
  std::int32_t PixelsPerInch() const { return NormalPixelsPerInch; }
  TPrinterOrientation Orientation() const { return CanvasOrient; }

 private:
  gdi::vcl::TBitmap DisplayPage;
  std::int32_t NormalPixelsPerInch;
  TPrinterOrientation CanvasOrient = poPortrait;
};

}  // namespace quenda::print_object
