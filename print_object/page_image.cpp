/*
 * Keeps a run's page as a bitmap in memory. Its size is worked out from the run's paper at every
 * request, with the sides swapped in landscape, so a change of paper or orientation takes effect
 * at the next GetCurrentPage.
 */
#include "print_object/page_image.h"

#include <algorithm>
#include <cmath>

#include "print_object/brush_keeper.h"
#include "print_object/print_run.h"

namespace quenda::print_object {
namespace {

std::int32_t ScreenPixels(std::int32_t pixelsPerInch, Single inches) {
  // The fraction is cut off, not rounded: 8.3 inches at 96 pixels per inch is 796.8, which gives
  // 796.
  return static_cast<std::int32_t>(std::trunc(static_cast<double>(pixelsPerInch) * inches));
}

}  // namespace

TPageImage::TPageImage() : NormalPixelsPerInch(gdi::vcl::kScreenPixelsPerInch) {}

gdi::vcl::TBitmap& TPageImage::GetCurrentPage() {
  // A paper without dimensions still needs a surface to measure text on.
  DisplayPage.SetSize(std::max(GetWidth(), 1), std::max(GetHeight(), 1));
  return DisplayPage;
}

std::int32_t TPageImage::GetWidth() const {
  const TPrintRun& run = PrintRun();
  return ScreenPixels(NormalPixelsPerInch,
                      CanvasOrient == poLandscape ? run.PaperHeightInches : run.PaperWidthInches);
}

std::int32_t TPageImage::GetHeight() const {
  const TPrintRun& run = PrintRun();
  return ScreenPixels(NormalPixelsPerInch,
                      CanvasOrient == poLandscape ? run.PaperWidthInches : run.PaperHeightInches);
}

void TPageImage::ShowModal(TMWPrintObject& /*printObject*/) {}

void TPageImage::Abort() {
  PrintRun().TotalPages = 0;
  ClearPageImage();
}

void TPageImage::ClearPageImage() {
  gdi::vcl::TCanvas& canvas = DisplayPage.Canvas();
  // Must be constructed before the colour changes, since it holds the brush to put back.
  const TBrushKeeper brushKeeper(canvas);
  canvas.Brush().SetColor(gdi::vcl::clWhite);
  canvas.FillRect({0, 0, DisplayPage.Width(), DisplayPage.Height()});
}

}  // namespace quenda::print_object
