#pragma once

#include "platform/gdi/vcl_canvas.h"

namespace quenda::print_object {

// Puts a canvas's brush style and colour back as they were when it was made, however the
// drawing in between ends.
class TBrushKeeper {
 public:
  explicit TBrushKeeper(gdi::vcl::TCanvas& canvas)
      : FCanvas(canvas), FStyle(canvas.Brush().Style()), FColor(canvas.Brush().Color()) {}
  TBrushKeeper(const TBrushKeeper&) = delete;
  TBrushKeeper& operator=(const TBrushKeeper&) = delete;
  ~TBrushKeeper() {
    // A colour makes a brush solid, so the style comes last.
    FCanvas.Brush().SetColor(FColor);
    FCanvas.Brush().SetStyle(FStyle);
  }

 private:
  gdi::vcl::TCanvas& FCanvas;
  gdi::vcl::TBrushStyle FStyle;
  gdi::vcl::TColor FColor;
};

}  // namespace quenda::print_object
