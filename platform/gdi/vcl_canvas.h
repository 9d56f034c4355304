#pragma once

// TCanvas: the drawing surface of forms, bitmaps, printers and metafiles, over any device
// context. Pen, brush and font are realized into the device context lazily, when an operation
// needs them after they changed. The canvas does not own its device context and must be
// detached (SetHandle(nullptr)) or destroyed before the context goes.

#include <QString>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/gdi/device_context.h"
#include "platform/gdi/vcl_brush.h"
#include "platform/gdi/vcl_font.h"
#include "platform/gdi/vcl_pen.h"

namespace quenda::gdi::vcl {

class TGraphic;

enum TFillStyle : std::uint8_t { fsSurface, fsBorder };

class TCanvas {
 public:
  std::function<void()> OnChanging;
  std::function<void()> OnChange;

  explicit TCanvas(TDeviceContext* handle = nullptr);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  virtual ~TCanvas();

  TDeviceContext* Handle() const { return FHandle; }
  void SetHandle(TDeviceContext* handle);
  bool HandleAllocated() const { return FHandle != nullptr; }
  // For graphics that draw straight on the device context; TGdiError without one.
  TDeviceContext& RequiredHandle() const;

  TPen& Pen() { return FPen; }
  const TPen& Pen() const { return FPen; }
  void SetPen(const TPen& value) { FPen.Assign(value); }
  TBrush& Brush() { return FBrush; }
  const TBrush& Brush() const { return FBrush; }
  void SetBrush(const TBrush& value) { FBrush.Assign(value); }
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& value) { FFont.Assign(value); }

  TPoint PenPos() const;
  void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }

  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int32_t x3, std::int32_t y3);
  void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  // Arcs of the ellipse in (x1, y1)-(x2, y2), counter-clockwise from the ray through (x3, y3) to
  // the ray through (x4, y4).
  void Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
           std::int32_t y3, std::int32_t x4, std::int32_t y4);
  void Pie(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
           std::int32_t y3, std::int32_t x4, std::int32_t y4);
  void Chord(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
             std::int32_t y3, std::int32_t x4, std::int32_t y4);
  void Polygon(std::span<const TPoint> points);
  void Polyline(std::span<const TPoint> points);
  void PolyBezier(std::span<const TPoint> points);
  // Brush only, no outline.
  void FillRect(const TRect& rect);
  // A one-unit border in the brush.
  void FrameRect(const TRect& rect);
  void FloodFill(std::int32_t x, std::int32_t y, TColor color, TFillStyle fillStyle);
  // Unclipped text at (x, y); the pen moves to its end.
  void TextOut(std::int32_t x, std::int32_t y, const QString& text);
  // Text at (x, y) clipped to `rect`, which a non-clear brush fills first.
  void TextRect(const TRect& rect, std::int32_t x, std::int32_t y, const QString& text);
  TSize TextExtent(const QString& text);
  std::int32_t TextWidth(const QString& text) { return TextExtent(text).cx; }
  std::int32_t TextHeight(const QString& text) { return TextExtent(text).cy; }
  void Draw(std::int32_t x, std::int32_t y, const TGraphic& graphic);
  void StretchDraw(const TRect& rect, const TGraphic& graphic);
  TRect ClipRect() const;

  // Bracket a use of Handle() from outside. The programs are single-threaded, so this only
  // counts; it keeps the shape of code that shares a canvas.
  void Lock() { ++FLockCount; }
  void Unlock() { --FLockCount; }
  std::int32_t LockCount() const { return FLockCount; }

  // Forgets what was realized, so that the next operation selects pen, brush and font anew
  // (after someone else changed the device context's selection).
  void Refresh();

 private:
  struct TNeeds {
    bool Pen = false;
    bool Brush = false;
    bool Font = false;
  };
  TDeviceContext& RequireState(TNeeds needs);
  void Deselect();
  void Changing();
  void Changed();
  template <class F>
  void Paint(TNeeds needs, F&& draw) {
    TDeviceContext& dc = RequireState(needs);
    Changing();
    draw(dc);
    Changed();
  }

  TDeviceContext* FHandle = nullptr;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  bool FPenValid = false;
  bool FBrushValid = false;
  bool FFontValid = false;
  TGdiHandle FPenHandle = TGdiHandle::Null;
  TGdiHandle FBrushHandle = TGdiHandle::Null;
  TGdiHandle FFontHandle = TGdiHandle::Null;
  std::int32_t FLockCount = 0;
};

}  // namespace quenda::gdi::vcl
