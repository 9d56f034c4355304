#pragma once

// TGraphicsPainter: the report's drawing. It sets and reads the pen and brush of the current
// canvas and draws lines, boxes, the canvas shapes, polylines, polygons and pictures, recording
// each while the run records. It keeps no state of its own: the pen and brush live on the canvas,
// and the page, its unit and scale are the page geometry's, which it only reads.

#include <array>
#include <cstdint>
#include <span>

#include "platform/gdi/vcl_canvas.h"
#include "platform/printing/printer.h"
#include "print_object/command_set.h"
#include "print_object/page_geometry.h"
#include "print_object/picture.h"
#include "print_object/print_target.h"
#include "print_object/print_types.h"
#include "print_object/print_windows.h"
#include "print_object/recorded_pages.h"

namespace quenda::print_object {

class TGraphicsPainter {
 public:
  TGraphicsPainter(const TPrintTarget& target, const TPageGeometry& geometry,
                   printing::TPrinter& printer, TPrintWindows& windows);
  TGraphicsPainter(const TGraphicsPainter&) = delete;
  TGraphicsPainter& operator=(const TGraphicsPainter&) = delete;

  void SetPenColor(gdi::vcl::TColor color);
  void SetPenStyle(gdi::vcl::TPenStyle style);
  void SetPenMode(gdi::vcl::TPenMode mode);
  void SetPenWidth(std::int32_t width);
  // `width` in printer pixels, shrunk to the preview's scale.
  void SetLineWidth(Word width);
  void SetBrushStyle(gdi::vcl::TBrushStyle style);
  // The brush also paints the background of texts that are not transparent.
  void SetBrushColor(gdi::vcl::TColor color);
  gdi::vcl::TColor GetBrushColor();
  gdi::vcl::TColor GetPenColor();
  gdi::vcl::TPenStyle GetPenStyle();
  gdi::vcl::TPenMode GetPenMode();
  std::int32_t GetPenWidth();
  Word GetLineWidth();
  gdi::vcl::TBrushStyle GetBrushStyle();

  void DrawLine(Single TopX, Single TopY, Single BottomX, Single BottomY, Word LineWidth);
  // A box framed in black, filled with `Shading` when `fill`.
  void DrawFramedBox(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                     gdi::vcl::TColor Shading, bool fill);
  void DrawBox(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth);
  void DrawBoxShaded(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                     Word Shading);
  void DrawBoxShade(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                    gdi::vcl::TColor Shading);
  void MoveTo(Single X1, Single Y1);
  void LineTo(Single X1, Single Y1);
  void Ellipse(Single X1, Single Y1, Single X2, Single Y2);
  void FillRect(Single X1, Single Y1, Single X2, Single Y2);
  void FrameRect(Single X1, Single Y1, Single X2, Single Y2);
  void Arc(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3, Single X4, Single Y4);
  void Pie(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3, Single X4, Single Y4);
  // An arc or a pie (`kind`) from its four points, X and Y alternating.
  void DrawArcOrPie(CommandSet kind, std::array<Single, 8> values);
  void FloodFill(Single X, Single Y, gdi::vcl::TColor Color, gdi::vcl::TFillStyle FillStyle);
  void PolyLine(std::span<const Single> Points);
  void Polygon(std::span<const Single> Points);
  void PrintGraphic(Single X, Single Y, Single W, Single H, const TMWPicture& thePicture);
  // Direct image drawing only.
  void ClearCanvas(gdi::vcl::TColor color);
  void ClearCanvasArea(std::int32_t XTop, std::int32_t YTop, std::int32_t XBottom,
                       std::int32_t YBottom, gdi::vcl::TColor color);

 private:
  // A caller's coordinate as pixels of the recording surface (while recording or drawing on a
  // caller's image; otherwise it already is one), and such a value on the target.
  Single RecordingPixels(Single value, TAxis axis) const;
  Single TargetPixels(Single recordingPixels, TAxis axis) const;
  std::int32_t TargetPoint(Single recordingPixels, TAxis axis) const;
  // The recorded two corners of a shape, converted; stores them with `store` while recording.
  gdi::TRect ShapeRect(Single X1, Single Y1, Single X2, Single Y2,
                       void (TMWPages::*store)(Single, Single, Single, Single));
  // Two horizontal and two vertical values in inches while recording or drawing on a caller's
  // image (in the order X, Y, X, Y).
  void NormaliseToInches(Single& X, Single& Y, Single& W, Single& H) const;
  // A printer pixel width as a pen width on the current target.
  std::int32_t PenWidthOnTarget(Word width) const;
  void DrawPoly(std::span<const Single> Points, CommandSet kind);
  void FillCanvasRect(const gdi::TRect& rect, gdi::vcl::TColor color);

  const TPrintTarget& FTarget;
  const TPageGeometry& FGeometry;
  printing::TPrinter& FPrinter;
  TPrintWindows& FWindows;
};

}  // namespace quenda::print_object
