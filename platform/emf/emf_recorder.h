#pragma once

// TEmfRecorder: a device context that draws nothing and writes every call as an EMF record, so
// that the page can be played later on any device. The reference device is the one the page is
// recorded for: its resolution gives the fixed mapping modes and text metrics, its size goes
// into the header.

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "platform/emf/byte_writer.h"
#include "platform/gdi/dc_attributes.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/painter_dc.h"

namespace quenda::emf {

// The screen as the platform reports it: 96 pixels per inch unless it says otherwise.
gdi::TDeviceMetrics ScreenReferenceDevice();

class TEmfRecorder final : public gdi::TDeviceContext {
 public:
  // `frame` (0.01 mm, in the reference device's space) fixes the picture's frame; without it the
  // frame is the bounds of what was drawn.
  TEmfRecorder(const gdi::TDeviceMetrics& reference, const QString& createdBy,
               const QString& description, const std::optional<gdi::TRect>& frame = std::nullopt);

  // Completes the metafile (EOF record, header totals) and hands its bytes over; the recorder
  // accepts no further calls.
  QByteArray Finish();
  bool Finished() const { return FFinished; }

  std::int32_t GetDeviceCaps(gdi::TDeviceCap cap) const override;

  gdi::TMapMode SetMapMode(gdi::TMapMode mode) override;
  gdi::TMapMode GetMapMode() const override { return FDc.MapMode; }
  gdi::TSize SetWindowExt(gdi::TSize extent) override;
  gdi::TSize GetWindowExt() const override { return FDc.WindowExt; }
  gdi::TPoint SetWindowOrg(gdi::TPoint origin) override;
  gdi::TPoint GetWindowOrg() const override { return FDc.WindowOrg; }
  gdi::TSize SetViewportExt(gdi::TSize extent) override;
  gdi::TSize GetViewportExt() const override { return FDc.ViewportExt; }
  gdi::TPoint SetViewportOrg(gdi::TPoint origin) override;
  gdi::TPoint GetViewportOrg() const override { return FDc.ViewportOrg; }
  gdi::TSize ScaleWindowExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                            std::int32_t yDenom) override;
  gdi::TSize ScaleViewportExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                              std::int32_t yDenom) override;
  void SetWorldTransform(const gdi::TXForm& xform) override;
  void ModifyWorldTransform(const gdi::TXForm& xform, gdi::TWorldTransformMode mode) override;
  gdi::TXForm GetWorldTransform() const override { return FDc.World; }
  void LPtoDP(std::span<gdi::TPoint> points) const override;
  void DPtoLP(std::span<gdi::TPoint> points) const override;

  std::int32_t SaveDC() override;
  bool RestoreDC(std::int32_t level) override;
  gdi::TRop2 SetROP2(gdi::TRop2 rop) override;
  gdi::TRop2 GetROP2() const override { return FDc.Rop2; }
  gdi::TBkMode SetBkMode(gdi::TBkMode mode) override;
  gdi::TBkMode GetBkMode() const override { return FDc.BkMode; }
  gdi::TColorRef SetBkColor(gdi::TColorRef color) override;
  gdi::TColorRef GetBkColor() const override { return FDc.BkColor; }
  gdi::TColorRef SetTextColor(gdi::TColorRef color) override;
  gdi::TColorRef GetTextColor() const override { return FDc.TextColor; }
  std::uint32_t SetTextAlign(std::uint32_t align) override;
  std::uint32_t GetTextAlign() const override { return FDc.TextAlign; }
  gdi::TPolyFillMode SetPolyFillMode(gdi::TPolyFillMode mode) override;
  gdi::TStretchBltMode SetStretchBltMode(gdi::TStretchBltMode mode) override;
  gdi::TArcDirection SetArcDirection(gdi::TArcDirection direction) override;
  float SetMiterLimit(float limit) override;
  gdi::TPoint SetBrushOrg(gdi::TPoint origin) override;
  gdi::TPoint GetCurrentPosition() const override { return FDc.CurrentPosition; }

  void IntersectClipRect(const gdi::TRect& logical) override;
  void ExcludeClipRect(const gdi::TRect& logical) override;
  void ExtSelectClipRgn(std::span<const gdi::TRect> deviceRects, gdi::TRegionMode mode) override;
  void OffsetClipRgn(std::int32_t dx, std::int32_t dy) override;
  gdi::TRect GetClipBox() const override;

  gdi::TGdiHandle CreatePen(const gdi::TLogPen& pen) override;
  gdi::TGdiHandle ExtCreatePen(const gdi::TExtLogPen& pen) override;
  gdi::TGdiHandle CreateBrushIndirect(const gdi::TLogBrush& brush) override;
  gdi::TGdiHandle CreateDIBPatternBrush(const gdi::TDibView& pattern) override;
  gdi::TGdiHandle CreateFontIndirect(const gdi::TLogFont& font) override;
  gdi::TGdiHandle SelectObject(gdi::TGdiHandle object) override;
  bool DeleteObject(gdi::TGdiHandle object) override;

  void MoveTo(gdi::TPoint point) override;
  void LineTo(gdi::TPoint point) override;
  void Polyline(std::span<const gdi::TPoint> points) override;
  void PolylineTo(std::span<const gdi::TPoint> points) override;
  void PolyPolyline(std::span<const gdi::TPoint> points,
                    std::span<const std::uint32_t> counts) override;
  void PolyBezier(std::span<const gdi::TPoint> points) override;
  void PolyBezierTo(std::span<const gdi::TPoint> points) override;
  void Arc(const gdi::TRect& box, gdi::TPoint start, gdi::TPoint end) override;
  void ArcTo(const gdi::TRect& box, gdi::TPoint start, gdi::TPoint end) override;
  void AngleArc(gdi::TPoint center, std::uint32_t radius, float startAngle,
                float sweepAngle) override;

  void Rectangle(const gdi::TRect& rect) override;
  void RoundRect(const gdi::TRect& rect, gdi::TSize corner) override;
  void Ellipse(const gdi::TRect& box) override;
  void Pie(const gdi::TRect& box, gdi::TPoint start, gdi::TPoint end) override;
  void Chord(const gdi::TRect& box, gdi::TPoint start, gdi::TPoint end) override;
  void Polygon(std::span<const gdi::TPoint> points) override;
  void PolyPolygon(std::span<const gdi::TPoint> points,
                   std::span<const std::uint32_t> counts) override;
  void FillRect(const gdi::TRect& rect, gdi::TGdiHandle brush) override;
  void FrameRect(const gdi::TRect& rect, gdi::TGdiHandle brush) override;
  void PatBlt(const gdi::TRect& rect, std::uint32_t rop) override;
  void SetPixelV(gdi::TPoint point, gdi::TColorRef color) override;
  void ExtFloodFill(gdi::TPoint point, gdi::TColorRef color, gdi::TFloodFillType type) override;

  void BeginPath() override;
  void EndPath() override;
  void AbortPath() override;
  void CloseFigure() override;
  void FillPath() override;
  void StrokePath() override;
  void StrokeAndFillPath() override;
  void FlattenPath() override;
  void WidenPath() override;
  void SelectClipPath(gdi::TRegionMode mode) override;

  void ExtTextOut(gdi::TPoint point, std::uint32_t options, const std::optional<gdi::TRect>& rect,
                  QStringView text, std::span<const std::int32_t> dx) override;
  gdi::TSize GetTextExtentPoint(QStringView text) const override;
  gdi::TTextMetric GetTextMetrics() const override;

  void StretchDIBits(const gdi::TRect& dest, const gdi::TRect& source, const gdi::TDibView& dib,
                     std::uint32_t rop) override;

  void GdiComment(std::span<const std::uint8_t> data) override;

 private:
  // Starts a record of `type`; EndRecord pads it and fills in its size.
  std::uint64_t BeginRecord(std::uint32_t type);
  void EndRecord(std::uint64_t start);
  void WriteValueRecord(std::uint32_t type, std::uint32_t value);
  void WritePointRecord(std::uint32_t type, gdi::TPoint point);
  void WriteRectRecord(std::uint32_t type, const gdi::TRect& rect);
  void WriteArcRecord(std::uint32_t type, const gdi::TRect& box, gdi::TPoint start,
                      gdi::TPoint end);
  void WritePoly(std::uint32_t type, std::span<const gdi::TPoint> points);
  void WritePolyPoly(std::uint32_t type, std::span<const gdi::TPoint> points,
                     std::span<const std::uint32_t> counts);
  void WriteRect(const gdi::TRect& rect);
  void WriteXForm(const gdi::TXForm& xform);
  void WritePatBlt(const gdi::TRect& rect, std::uint32_t rop);
  void WriteDeviceBounds(const QRectF& device);

  // Records a DC attribute and answers its previous value.
  template <class T>
  T SetAttribute(std::uint32_t type, T& field, T value);
  gdi::TSize SetExtent(std::uint32_t type, gdi::TSize extent, bool window);
  gdi::TPoint SetOrigin(std::uint32_t type, gdi::TPoint origin, gdi::TPoint& field);
  gdi::TSize ScaleExtent(std::uint32_t type, std::int32_t xNum, std::int32_t xDenom,
                         std::int32_t yNum, std::int32_t yDenom, bool window);

  void CheckOpen() const;
  std::uint32_t AddObject(gdi::TGdiObject object);
  const gdi::TGdiObject* FindObject(gdi::TGdiHandle handle) const;
  // The object behind a handle; TGdiError for one that does not exist.
  const gdi::TGdiObject& Selected(gdi::TGdiHandle handle) const;
  const gdi::TLogFont& CurrentFont() const;
  // The selected font at the current scale, and its metrics on the reference device: made anew
  // only when the font or the scale changes, as text is measured and written in the same font
  // over and over.
  struct TMeasuredFont {
    gdi::TLogFont LogFont;
    double HeightScale;
    double WidthScale;
    QFont Font;
    QFontMetricsF Metrics;
  };
  const TMeasuredFont& CurrentMeasuredFont() const;

  // Bounds, in reference-device pixels, of what a call paints.
  QRectF DeviceBoxOf(std::span<const gdi::TPoint> logical) const;
  QRectF DeviceBoxOf(const gdi::TRect& logical) const;
  QRectF DeviceBoxOf(const QRectF& logical) const;
  double PenHalfWidth() const;
  void AddBounds(const QRectF& device, bool withPen);
  // Where text of `width` logical units starts when aligned at `x`.
  double TextLeft(double x, double width) const;

  gdi::TDeviceMetrics FReference;
  gdi::TDeviceResolution FResolution;
  std::optional<gdi::TRect> FFrame;
  QImage FMeasureDevice;  // gives font metrics the reference device's resolution
  mutable std::optional<TMeasuredFont> FMeasuredFont;
  gdi::TDcAttributes FDc;
  gdi::TSavedDcStates FSaved;
  // Object table slots as the file numbers them; slot 0 is reserved.
  std::vector<std::optional<gdi::TGdiObject>> FSlots;
  QByteArray FData;
  TByteWriter FWriter{FData};
  std::uint32_t FRecords = 0;
  std::uint32_t FHeaderSize = 0;
  struct TBounds {
    double Left, Top, Right, Bottom;
  };
  std::optional<TBounds> FBounds;
  bool FFinished = false;
};

}  // namespace quenda::emf
