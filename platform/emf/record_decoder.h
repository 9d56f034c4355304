#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/emf/record_walker.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/geometry.h"

namespace quenda::emf {

// The records a player acts on, decoded and checked. Records of one shape share a struct and
// keep their type number; the 16-bit polygon forms arrive as their 32-bit counterparts.

// No arguments: EMR_SAVEDC, EMR_BEGINPATH, EMR_ENDPATH, EMR_CLOSEFIGURE, EMR_ABORTPATH,
// EMR_FLATTENPATH, EMR_WIDENPATH, EMR_EOF.
struct TRecNoArg {
  std::uint32_t Type = 0;
};
// One 32-bit value: modes, colours, alignment, object indices, RestoreDC's level.
struct TRecValue {
  std::uint32_t Type = 0;
  std::uint32_t Value = 0;
};
struct TRecPoint {
  std::uint32_t Type = 0;
  gdi::TPoint Point;
};
// Shapes in a box and the path operations' bounds.
struct TRecRect {
  std::uint32_t Type = 0;
  gdi::TRect Rect;
};
struct TRecRoundRect {
  gdi::TRect Rect;
  gdi::TSize Corner;
};
// EMR_ARC, EMR_ARCTO, EMR_CHORD, EMR_PIE.
struct TRecArc {
  std::uint32_t Type = 0;
  gdi::TRect Box;
  gdi::TPoint Start;
  gdi::TPoint End;
};
struct TRecAngleArc {
  gdi::TPoint Center;
  std::uint32_t Radius = 0;
  float StartAngle = 0;
  float SweepAngle = 0;
};
// EMR_SCALEWINDOWEXTEX, EMR_SCALEVIEWPORTEXTEX.
struct TRecScale {
  std::uint32_t Type = 0;
  std::int32_t XNum = 0, XDenom = 0, YNum = 0, YDenom = 0;
};
// EMR_SETWORLDTRANSFORM (Mode set to the "set" mode) and EMR_MODIFYWORLDTRANSFORM.
struct TRecXForm {
  gdi::TXForm XForm;
  gdi::TWorldTransformMode Mode = gdi::TWorldTransformMode::Set;
};
// EMR_POLYBEZIER, EMR_POLYGON, EMR_POLYLINE, EMR_POLYBEZIERTO, EMR_POLYLINETO.
struct TRecPoly {
  std::uint32_t Type = 0;
  std::vector<gdi::TPoint> Points;
};
// EMR_POLYPOLYLINE, EMR_POLYPOLYGON.
struct TRecPolyPoly {
  std::uint32_t Type = 0;
  std::vector<std::uint32_t> Counts;
  std::vector<gdi::TPoint> Points;
};
struct TRecCreatePen {
  std::uint32_t Index = 0;
  gdi::TLogPen Pen;
};
struct TRecExtCreatePen {
  std::uint32_t Index = 0;
  gdi::TExtLogPen Pen;
};
struct TRecCreateBrush {
  std::uint32_t Index = 0;
  gdi::TLogBrush Brush;
};
// EMR_CREATEDIBPATTERNBRUSHPT and EMR_CREATEMONOBRUSH; no pattern when its form is not drawn.
struct TRecCreateDibBrush {
  std::uint32_t Index = 0;
  std::optional<gdi::TDibView> Pattern;
};
struct TRecCreateFont {
  std::uint32_t Index = 0;
  gdi::TLogFont Font;
};
// EMR_EXTTEXTOUTW and EMR_EXTTEXTOUTA; Dx holds one advance per character, or two with
// text_out::Pdy, or nothing.
struct TRecText {
  gdi::TPoint Reference;
  std::uint32_t Options = 0;
  std::optional<gdi::TRect> Rect;
  QString Text;
  std::vector<std::int32_t> Dx;
};
// EMR_BITBLT, EMR_STRETCHBLT, EMR_STRETCHDIBITS, EMR_SETDIBITSTODEVICE. No bitmap for a
// pattern-only raster operation or a bitmap form that is not drawn.
struct TRecBlt {
  std::uint32_t Type = 0;
  gdi::TRect Dest;    // logical; a negative extent mirrors
  gdi::TRect Source;  // bitmap pixels
  std::uint32_t Rop = 0;
  bool HasSource = false;
  std::optional<gdi::TDibView> Dib;
};
struct TTriVertex {
  gdi::TPoint Point;
  std::uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};
struct TRecGradientFill {
  std::uint32_t Mode = 0;  // GRADIENT_FILL_RECT_H, _RECT_V, _TRIANGLE
  std::vector<TTriVertex> Vertices;
  std::vector<std::uint32_t> Indices;  // two per rectangle, three per triangle
};
// EMR_EXTSELECTCLIPRGN, EMR_FILLRGN, EMR_FRAMERGN, EMR_PAINTRGN, EMR_INVERTRGN.
struct TRecRegion {
  std::uint32_t Type = 0;
  std::uint32_t Mode = 0;         // clip combination
  std::uint32_t BrushIndex = 0;   // fill and frame
  gdi::TSize Stroke;              // frame
  std::vector<gdi::TRect> Rects;  // device pixels for clipping, logical for painting
};
struct TRecFloodFill {
  gdi::TPoint Point;
  gdi::TColorRef Color = 0;
  std::uint32_t Mode = 0;
};
struct TRecPixel {
  gdi::TPoint Point;
  gdi::TColorRef Color = 0;
};
// Records without effect on drawing here: EMF+ and other comments, palettes, colour
// management, escapes, and unknown types.
struct TRecSkipped {
  std::uint32_t Type = 0;
};

using TEmfRecord =
    std::variant<TRecSkipped, TRecNoArg, TRecValue, TRecPoint, TRecRect, TRecRoundRect, TRecArc,
                 TRecAngleArc, TRecScale, TRecXForm, TRecPoly, TRecPolyPoly, TRecCreatePen,
                 TRecExtCreatePen, TRecCreateBrush, TRecCreateDibBrush, TRecCreateFont, TRecText,
                 TRecBlt, TRecGradientFill, TRecRegion, TRecFloodFill, TRecPixel>;

// Decodes one record, checking every size, count and offset against it. Raises
// EInvalidMetafile. The header record decodes as skipped; ParseHeader reads it.
TEmfRecord DecodeRecord(const TRecordView& record);

}  // namespace quenda::emf
