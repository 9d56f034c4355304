#pragma once

// TPainterDc: a device context that draws on a QPainter with GDI's rules (see device_context.h).
// Device pixels are the painter's coordinates when the context is made, so a caller may scale
// or clip the painter first. Raster operations are exact on raster devices and take their
// white-paper colour elsewhere (PDF, printers). Flood fills need a QImage device. The painter
// must be active; TGdiError otherwise.

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gdi/dc_attributes.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/qt_pen_brush.h"

namespace quenda::gdi {

// What GetDeviceCaps answers. A QPaintDevice knows only its resolution and size; printers
// supply the sheet and its printable area themselves.
struct TDeviceMetrics {
  std::int32_t LogPixelsX = 96;
  std::int32_t LogPixelsY = 96;
  std::int32_t HorzRes = 0;  // printable area, pixels
  std::int32_t VertRes = 0;
  std::int32_t HorzSizeMm = 0;
  std::int32_t VertSizeMm = 0;
  std::int32_t PhysicalWidth = 0;  // whole sheet, pixels
  std::int32_t PhysicalHeight = 0;
  std::int32_t PhysicalOffsetX = 0;
  std::int32_t PhysicalOffsetY = 0;
  std::int32_t Technology = technology::RasDisplay;

  static TDeviceMetrics Of(const QPaintDevice& device);
};

class TPainterDc final : public TDeviceContext {
 public:
  explicit TPainterDc(QPainter& painter);
  TPainterDc(QPainter& painter, const TDeviceMetrics& metrics);
  ~TPainterDc() override;

  // Antialiased shapes and smoothly scaled bitmaps (the "smooth" drawing of pages); GDI's
  // aliased pixels otherwise.
  void SetSmooth(bool smooth) { FSmooth = smooth; }
  bool Smooth() const { return FSmooth; }
  const TDeviceMetrics& Metrics() const { return FMetrics; }

  // Told of each run of glyphs taken straight from a font's own table, as it is drawn: the font
  // and the glyph indexes in that font.
  std::function<void(const QFont& font, const QList<quint32>& glyphs)> OnGlyphRun;

  std::int32_t GetDeviceCaps(TDeviceCap cap) const override;

  TMapMode SetMapMode(TMapMode mode) override;
  TMapMode GetMapMode() const override { return FDc.MapMode; }
  TSize SetWindowExt(TSize extent) override;
  TSize GetWindowExt() const override { return FDc.WindowExt; }
  TPoint SetWindowOrg(TPoint origin) override;
  TPoint GetWindowOrg() const override { return FDc.WindowOrg; }
  TSize SetViewportExt(TSize extent) override;
  TSize GetViewportExt() const override { return FDc.ViewportExt; }
  TPoint SetViewportOrg(TPoint origin) override;
  TPoint GetViewportOrg() const override { return FDc.ViewportOrg; }
  TSize ScaleWindowExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                       std::int32_t yDenom) override;
  TSize ScaleViewportExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                         std::int32_t yDenom) override;
  void SetWorldTransform(const TXForm& xform) override;
  void ModifyWorldTransform(const TXForm& xform, TWorldTransformMode mode) override;
  TXForm GetWorldTransform() const override { return FDc.World; }
  void LPtoDP(std::span<TPoint> points) const override;
  void DPtoLP(std::span<TPoint> points) const override;

  std::int32_t SaveDC() override;
  bool RestoreDC(std::int32_t level) override;
  TRop2 SetROP2(TRop2 rop) override;
  TRop2 GetROP2() const override { return FDc.Rop2; }
  TBkMode SetBkMode(TBkMode mode) override;
  TBkMode GetBkMode() const override { return FDc.BkMode; }
  TColorRef SetBkColor(TColorRef color) override;
  TColorRef GetBkColor() const override { return FDc.BkColor; }
  TColorRef SetTextColor(TColorRef color) override;
  TColorRef GetTextColor() const override { return FDc.TextColor; }
  std::uint32_t SetTextAlign(std::uint32_t align) override;
  std::uint32_t GetTextAlign() const override { return FDc.TextAlign; }
  TPolyFillMode SetPolyFillMode(TPolyFillMode mode) override;
  TStretchBltMode SetStretchBltMode(TStretchBltMode mode) override;
  TArcDirection SetArcDirection(TArcDirection direction) override;
  float SetMiterLimit(float limit) override;
  TPoint SetBrushOrg(TPoint origin) override;
  TPoint GetCurrentPosition() const override { return FDc.CurrentPosition; }

  void IntersectClipRect(const TRect& logical) override;
  void ExcludeClipRect(const TRect& logical) override;
  void ExtSelectClipRgn(std::span<const TRect> deviceRects, TRegionMode mode) override;
  void OffsetClipRgn(std::int32_t dx, std::int32_t dy) override;
  TRect GetClipBox() const override;

  TGdiHandle CreatePen(const TLogPen& pen) override;
  TGdiHandle ExtCreatePen(const TExtLogPen& pen) override;
  TGdiHandle CreateBrushIndirect(const TLogBrush& brush) override;
  TGdiHandle CreateDIBPatternBrush(const TDibView& pattern) override;
  TGdiHandle CreateFontIndirect(const TLogFont& font) override;
  TGdiHandle SelectObject(TGdiHandle object) override;
  bool DeleteObject(TGdiHandle object) override;

  void MoveTo(TPoint point) override;
  void LineTo(TPoint point) override;
  void Polyline(std::span<const TPoint> points) override;
  void PolylineTo(std::span<const TPoint> points) override;
  void PolyPolyline(std::span<const TPoint> points, std::span<const std::uint32_t> counts) override;
  void PolyBezier(std::span<const TPoint> points) override;
  void PolyBezierTo(std::span<const TPoint> points) override;
  void Arc(const TRect& box, TPoint start, TPoint end) override;
  void ArcTo(const TRect& box, TPoint start, TPoint end) override;
  void AngleArc(TPoint center, std::uint32_t radius, float startAngle, float sweepAngle) override;

  void Rectangle(const TRect& rect) override;
  void RoundRect(const TRect& rect, TSize corner) override;
  void Ellipse(const TRect& box) override;
  void Pie(const TRect& box, TPoint start, TPoint end) override;
  void Chord(const TRect& box, TPoint start, TPoint end) override;
  void Polygon(std::span<const TPoint> points) override;
  void PolyPolygon(std::span<const TPoint> points, std::span<const std::uint32_t> counts) override;
  void FillRect(const TRect& rect, TGdiHandle brush) override;
  void FrameRect(const TRect& rect, TGdiHandle brush) override;
  void PatBlt(const TRect& rect, std::uint32_t rop) override;
  void SetPixelV(TPoint point, TColorRef color) override;
  void ExtFloodFill(TPoint point, TColorRef color, TFloodFillType type) override;

  void BeginPath() override;
  void EndPath() override;
  void AbortPath() override;
  void CloseFigure() override;
  void FillPath() override;
  void StrokePath() override;
  void StrokeAndFillPath() override;
  void FlattenPath() override;
  void WidenPath() override;
  void SelectClipPath(TRegionMode mode) override;

  void ExtTextOut(TPoint point, std::uint32_t options, const std::optional<TRect>& rect,
                  QStringView text, std::span<const std::int32_t> dx) override;
  TSize GetTextExtentPoint(QStringView text) const override;
  TTextMetric GetTextMetrics() const override;

  void StretchDIBits(const TRect& dest, const TRect& source, const TDibView& dib,
                     std::uint32_t rop) override;

  void GdiComment(std::span<const std::uint8_t> data) override;

 private:
  struct TFontCacheEntry {
    TGdiHandle Handle = TGdiHandle::Null;
    double ScaleX = 0;
    double ScaleY = 0;
    QFont Font;
    // The glyphs of the font at the whole pixel size Qt renders it with, and the scale from
    // there to the exact size; invalid where Qt has no such font.
    QRawFont Glyphs;
    double GlyphScale = 1;
  };
  struct TShape {
    QPainterPath Fill;     // device pixels; the area the brush paints
    QPainterPath Outline;  // device pixels; where the pen runs
  };

  QTransform Mapping() const { return LogicalToDevice(FDc); }
  QPointF ToDevice(TPoint p) const;
  QPointF ToDeviceRounded(TPoint p) const;
  // A logical box in device pixels, rounded, right and bottom edges moved in as GDI does for
  // shapes, and shrunk for inside-frame pens.
  QRectF ShapeBox(const TRect& logical) const;
  double PenScale() const;
  double FontScaleX() const;
  double FontScaleY() const;
  std::optional<TDeviceStroke> CurrentStroke() const;
  const TFontCacheEntry& CurrentFont() const;
  Qt::FillRule FillRule() const;
  QPainterPath PolyPath(std::span<const TPoint> points, bool closed) const;
  QPainterPath BezierPath(std::span<const TPoint> points) const;
  void CheckCounts(std::span<const TPoint> points, std::span<const std::uint32_t> counts) const;

  void Draw(const TShape& shape, bool fill, bool stroke);
  // Lines and curves that start at the current position: they extend the figure of an open path.
  void DrawContinuing(const QPainterPath& path);
  // Fills and/or strokes the finished path and lets it go.
  void DrawPath(bool fill, bool stroke);
  void FillDevicePath(const QPainterPath& path, const QBrush& brush, TColorRef brushColor,
                      TRop2 rop);
  void StrokeDevicePath(const QPainterPath& path, const TDeviceStroke& stroke);
  // Paints with `rop`: a composition mode on raster devices, the white-paper colour elsewhere.
  void PaintWithRop(TRop2 rop, TColorRef color, const std::function<void(const QColor*)>& paint);
  // Characters at given places in one call, with their underline and strike-out across
  // `width`; false where the font cannot draw them that way.
  bool DrawGlyphRun(const TFontCacheEntry& font, QStringView text, QPointF origin,
                    const std::vector<QPointF>& positions, double width);
  void ResetPainter();
  void ApplyClip();
  void AppendToPath(const QPainterPath& devicePath);
  QImage* RasterImage() const;

  QPainter& FPainter;
  TDeviceMetrics FMetrics;
  TDeviceResolution FResolution;
  QTransform FBase;
  QRect FDrawableArea;
  bool FRasterOps = false;
  bool FSmooth = false;
  TDcAttributes FDc;
  TSavedDcStates FSaved;
  TGdiObjectTable FObjects;
  // The last font made, by handle and scale: making a QFont from a logical font costs a lookup.
  mutable std::optional<TFontCacheEntry> FFontCache;
  bool FPathOpen = false;
  std::optional<QPainterPath> FPath;
};

}  // namespace quenda::gdi
