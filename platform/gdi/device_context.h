#pragma once

// TDeviceContext: a GDI device context as an interface. Two kinds of sink implement it: one that
// draws (TPainterDc, onto a QPainter) and one that records every call as an EMF record; a player
// drives either from the records of a metafile. Hence every argument is a value an EMF record
// can carry, with GDI's numeric codes, and calls mean what the same GDI calls mean: logical
// coordinates go through the world transform, then the window-to-viewport mapping, to device
// pixels; filled rectangles exclude their right and bottom edges; clip regions are in device
// pixels.
//
// Arguments that break GDI's rules (an unknown handle, a malformed bitmap) raise TGdiError;
// values that GDI itself would ignore (an unknown ROP2 code) are ignored.

#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/geometry.h"

namespace quenda::gdi {

class TDeviceContext {
 public:
  TDeviceContext() = default;
  TDeviceContext(const TDeviceContext&) = delete;
  TDeviceContext& operator=(const TDeviceContext&) = delete;
  virtual ~TDeviceContext() = default;

  // --- Device ---------------------------------------------------------------------------------
  virtual std::int32_t GetDeviceCaps(TDeviceCap cap) const = 0;

  // --- Coordinate spaces ----------------------------------------------------------------------
  // Setters answer the previous value, as the GDI calls hand it back.
  virtual TMapMode SetMapMode(TMapMode mode) = 0;
  virtual TMapMode GetMapMode() const = 0;
  virtual TSize SetWindowExt(TSize extent) = 0;
  virtual TSize GetWindowExt() const = 0;
  virtual TPoint SetWindowOrg(TPoint origin) = 0;
  virtual TPoint GetWindowOrg() const = 0;
  virtual TSize SetViewportExt(TSize extent) = 0;
  virtual TSize GetViewportExt() const = 0;
  virtual TPoint SetViewportOrg(TPoint origin) = 0;
  virtual TPoint GetViewportOrg() const = 0;
  // extent := extent * num / denom per axis; a zero denominator leaves the extent alone.
  virtual TSize ScaleWindowExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                               std::int32_t yDenom) = 0;
  virtual TSize ScaleViewportExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                                 std::int32_t yDenom) = 0;
  virtual void SetWorldTransform(const TXForm& xform) = 0;
  virtual void ModifyWorldTransform(const TXForm& xform, TWorldTransformMode mode) = 0;
  virtual TXForm GetWorldTransform() const = 0;
  // Logical to device and back through the whole current mapping.
  virtual void LPtoDP(std::span<TPoint> points) const = 0;
  virtual void DPtoLP(std::span<TPoint> points) const = 0;

  // --- State ----------------------------------------------------------------------------------
  // SaveDC answers the new nesting level (1 for the first save). RestoreDC(n > 0) goes back to
  // level n; RestoreDC(-k) to k levels above the current one. False (and nothing changed) when
  // there is no such level.
  virtual std::int32_t SaveDC() = 0;
  virtual bool RestoreDC(std::int32_t level) = 0;

  virtual TRop2 SetROP2(TRop2 rop) = 0;
  virtual TRop2 GetROP2() const = 0;
  virtual TBkMode SetBkMode(TBkMode mode) = 0;
  virtual TBkMode GetBkMode() const = 0;
  virtual TColorRef SetBkColor(TColorRef color) = 0;
  virtual TColorRef GetBkColor() const = 0;
  virtual TColorRef SetTextColor(TColorRef color) = 0;
  virtual TColorRef GetTextColor() const = 0;
  virtual std::uint32_t SetTextAlign(std::uint32_t align) = 0;  // text_align bits
  virtual std::uint32_t GetTextAlign() const = 0;
  virtual TPolyFillMode SetPolyFillMode(TPolyFillMode mode) = 0;
  virtual TStretchBltMode SetStretchBltMode(TStretchBltMode mode) = 0;
  virtual TArcDirection SetArcDirection(TArcDirection direction) = 0;
  virtual float SetMiterLimit(float limit) = 0;
  virtual TPoint SetBrushOrg(TPoint origin) = 0;  // device pixels
  virtual TPoint GetCurrentPosition() const = 0;

  // --- Clipping (device pixels; logical rectangles go through the current mapping) -------------
  virtual void IntersectClipRect(const TRect& logical) = 0;
  virtual void ExcludeClipRect(const TRect& logical) = 0;
  // The region is the union of `deviceRects`; with TRegionMode::Copy and no rectangles the
  // clipping is removed.
  virtual void ExtSelectClipRgn(std::span<const TRect> deviceRects, TRegionMode mode) = 0;
  virtual void OffsetClipRgn(std::int32_t dx, std::int32_t dy) = 0;  // logical units
  // The bounding box of the visible area in logical coordinates; the whole device when nothing
  // clips.
  virtual TRect GetClipBox() const = 0;

  // --- Objects --------------------------------------------------------------------------------
  virtual TGdiHandle CreatePen(const TLogPen& pen) = 0;
  virtual TGdiHandle ExtCreatePen(const TExtLogPen& pen) = 0;
  virtual TGdiHandle CreateBrushIndirect(const TLogBrush& brush) = 0;
  virtual TGdiHandle CreateDIBPatternBrush(const TDibView& pattern) = 0;
  virtual TGdiHandle CreateFontIndirect(const TLogFont& font) = 0;
  // Selects a pen, brush or font (stock handles included) and answers the one of the same kind
  // it replaces. Unknown handles raise TGdiError.
  virtual TGdiHandle SelectObject(TGdiHandle object) = 0;
  // Deleting a stock object or a selected object does nothing and answers false, as in GDI.
  virtual bool DeleteObject(TGdiHandle object) = 0;

  // --- Lines and curves (pen) -----------------------------------------------------------------
  virtual void MoveTo(TPoint point) = 0;
  virtual void LineTo(TPoint point) = 0;
  virtual void Polyline(std::span<const TPoint> points) = 0;
  virtual void PolylineTo(std::span<const TPoint> points) = 0;
  virtual void PolyPolyline(std::span<const TPoint> points,
                            std::span<const std::uint32_t> counts) = 0;
  virtual void PolyBezier(std::span<const TPoint> points) = 0;    // 1 + 3n points
  virtual void PolyBezierTo(std::span<const TPoint> points) = 0;  // 3n points
  // Elliptic arcs of the ellipse inscribed in `box`, from the ray through `start` to the ray
  // through `end`, in the current arc direction.
  virtual void Arc(const TRect& box, TPoint start, TPoint end) = 0;
  virtual void ArcTo(const TRect& box, TPoint start, TPoint end) = 0;
  virtual void AngleArc(TPoint center, std::uint32_t radius, float startAngle,
                        float sweepAngle) = 0;

  // --- Filled shapes (pen outline, brush interior) --------------------------------------------
  virtual void Rectangle(const TRect& rect) = 0;
  virtual void RoundRect(const TRect& rect, TSize corner) = 0;
  virtual void Ellipse(const TRect& box) = 0;
  virtual void Pie(const TRect& box, TPoint start, TPoint end) = 0;
  virtual void Chord(const TRect& box, TPoint start, TPoint end) = 0;
  virtual void Polygon(std::span<const TPoint> points) = 0;
  virtual void PolyPolygon(std::span<const TPoint> points,
                           std::span<const std::uint32_t> counts) = 0;
  virtual void FillRect(const TRect& rect, TGdiHandle brush) = 0;
  virtual void FrameRect(const TRect& rect, TGdiHandle brush) = 0;  // one logical unit wide
  virtual void PatBlt(const TRect& rect, std::uint32_t rop) = 0;    // brush with a raster_op
  virtual void SetPixelV(TPoint point, TColorRef color) = 0;
  // Fills with the current brush from `point`: up to a border of `color`, or the connected
  // surface of `color`. Devices without pixels to read (PDF, printers, metafiles) may treat it
  // as a record or draw nothing.
  virtual void ExtFloodFill(TPoint point, TColorRef color, TFloodFillType type) = 0;

  // --- Paths ----------------------------------------------------------------------------------
  // Between BeginPath and EndPath, lines, curves, shapes and text outline a path instead of
  // drawing.
  virtual void BeginPath() = 0;
  virtual void EndPath() = 0;
  virtual void AbortPath() = 0;
  virtual void CloseFigure() = 0;
  virtual void FillPath() = 0;
  virtual void StrokePath() = 0;
  virtual void StrokeAndFillPath() = 0;
  virtual void FlattenPath() = 0;
  virtual void WidenPath() = 0;
  virtual void SelectClipPath(TRegionMode mode) = 0;

  // --- Text -----------------------------------------------------------------------------------
  // Draws `text` at `point` by the text alignment, in the text colour with the selected font;
  // the background box is filled with the background colour in opaque mode. `rect` is used by
  // the text_out::Opaque and text_out::Clipped options. `dx`, when given, holds one advance per
  // character (pairs with text_out::Pdy) in logical units.
  virtual void ExtTextOut(TPoint point, std::uint32_t options, const std::optional<TRect>& rect,
                          QStringView text, std::span<const std::int32_t> dx) = 0;
  virtual TSize GetTextExtentPoint(QStringView text) const = 0;  // logical units
  virtual TTextMetric GetTextMetrics() const = 0;                // logical units

  // --- Bitmaps --------------------------------------------------------------------------------
  // Stretches the `source` part of the bitmap onto `dest` (logical; a negative width or height
  // mirrors), combined by a raster_op code. `source` is in bitmap pixels counted as GDI counts
  // them: for a bottom-up bitmap (positive height) y runs up from the bottom row.
  virtual void StretchDIBits(const TRect& dest, const TRect& source, const TDibView& dib,
                             std::uint32_t rop) = 0;

  // --- Comments -------------------------------------------------------------------------------
  // Private data for metafiles; devices that draw ignore it.
  virtual void GdiComment(std::span<const std::uint8_t> data) = 0;
};

}  // namespace quenda::gdi
