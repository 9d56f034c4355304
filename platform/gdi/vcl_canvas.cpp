/*
 * Draws by keeping pen, brush and font as plain values and creating the matching GDI objects at
 * the last moment. A change to one of them only clears its valid flag; a shape or text method then
 * goes through Paint, which has RequireState rebuild what is stale, calls OnChanging, draws and
 * calls OnChange. The created handles belong to this canvas and to the context they were made in,
 * so Deselect must give them back before the context is swapped.
 */
#include "platform/gdi/vcl_canvas.h"

#include "platform/gdi/gdi_error.h"
#include "platform/gdi/vcl_graphic.h"

namespace quenda::gdi::vcl {

TCanvas::TCanvas(TDeviceContext* handle) : FHandle(handle) {
  // The listeners only mark an object stale, so several changes in a row cost one rebuild, at the
  // next operation that needs it.
  FPen.OnChange = [this] { FPenValid = false; };
  FBrush.OnChange = [this] { FBrushValid = false; };
  FFont.OnChange = [this] { FFontValid = false; };
}

TCanvas::~TCanvas() {
  Deselect();
}

void TCanvas::SetHandle(TDeviceContext* handle) {
  if (handle == FHandle)
    return;
  // Has to come before the new handle is stored, because the old context must delete the objects
  // it made.
  Deselect();
  FHandle = handle;
}

void TCanvas::Deselect() {
  if (FHandle != nullptr) {
    // Stock objects first: GDI keeps selected objects alive.
    FHandle->SelectObject(StockHandle(TStockObject::BlackPen));
    FHandle->SelectObject(StockHandle(TStockObject::WhiteBrush));
    FHandle->SelectObject(StockHandle(TStockObject::SystemFont));
    for (const TGdiHandle h : {FPenHandle, FBrushHandle, FFontHandle}) {
      if (h != TGdiHandle::Null)
        FHandle->DeleteObject(h);
    }
  }
  // Clearing the flags as well makes the next operation create its objects anew, in whichever
  // context is attached by then.
  FPenHandle = FBrushHandle = FFontHandle = TGdiHandle::Null;
  FPenValid = FBrushValid = FFontValid = false;
}

void TCanvas::Refresh() {
  Deselect();
}

TDeviceContext& TCanvas::RequiredHandle() const {
  if (FHandle == nullptr)
    throw TGdiError("Canvas does not allow drawing");
  return *FHandle;
}

// Throws without a context. What is not asked for may stay stale, so a caller must name everything
// its drawing depends on.
TDeviceContext& TCanvas::RequireState(TNeeds needs) {
  TDeviceContext& dc = RequiredHandle();
  auto replace = [&dc](TGdiHandle& owned, TGdiHandle made) {
    // The new object is selected before the old one is deleted, since GDI does not free an object
    // that is still selected.
    dc.SelectObject(made);
    if (owned != TGdiHandle::Null)
      dc.DeleteObject(owned);
    owned = made;
  };
  if (needs.Pen && !FPenValid) {
    replace(FPenHandle, FPen.NeedsExtendedPen() ? dc.ExtCreatePen(FPen.ExtLogPen())
                                                : dc.CreatePen(FPen.LogPen()));
    // The drawing mode belongs to the context, not to the pen object, so it is set again with each
    // new pen.
    dc.SetROP2(Rop2Of(FPen.Mode()));
    FPenValid = true;
  }
  if (needs.Brush && !FBrushValid) {
    replace(FBrushHandle, dc.CreateBrushIndirect(FBrush.LogBrush()));
    // Text and broken lines take their gaps from the background, so it follows the brush. For a
    // brush that is not solid the colour is inverted within its 24 bits: white, 0xFFFFFF, becomes
    // 0.
    if (FBrush.Style() == bsSolid) {
      dc.SetBkColor(ColorToRGB(FBrush.Color()));
      dc.SetBkMode(TBkMode::Opaque);
    } else {
      // Hatches and clear brushes show what is behind them.
      dc.SetBkColor(~ColorToRGB(FBrush.Color()) & 0x00FFFFFF);
      dc.SetBkMode(TBkMode::Transparent);
    }
    FBrushValid = true;
  }
  if (needs.Font && !FFontValid) {
    replace(FFontHandle, dc.CreateFontIndirect(FFont.LogFont()));
    dc.SetTextColor(ColorToRGB(FFont.Color()));
    FFontValid = true;
  }
  return dc;
}

void TCanvas::Changing() {
  if (OnChanging)
    OnChanging();
}

void TCanvas::Changed() {
  if (OnChange)
    OnChange();
}

TPoint TCanvas::PenPos() const {
  return FHandle != nullptr ? FHandle->GetCurrentPosition() : TPoint{};
}

void TCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  RequireState({}).MoveTo({x, y});
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  // A line asks for the brush too, because realizing it sets the background that shows in the gaps
  // of a dashed pen.
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) { dc.LineTo({x, y}); });
}

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) { dc.Rectangle({x1, y1, x2, y2}); });
}

void TCanvas::RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t x3, std::int32_t y3) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) {
    dc.RoundRect({x1, y1, x2, y2}, {x3, y3});
  });
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) { dc.Ellipse({x1, y1, x2, y2}); });
}

void TCanvas::Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) {
    dc.Arc({x1, y1, x2, y2}, {x3, y3}, {x4, y4});
  });
}

void TCanvas::Pie(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) {
    dc.Pie({x1, y1, x2, y2}, {x3, y3}, {x4, y4});
  });
}

void TCanvas::Chord(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) {
    dc.Chord({x1, y1, x2, y2}, {x3, y3}, {x4, y4});
  });
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) { dc.Polygon(points); });
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) { dc.Polyline(points); });
}

void TCanvas::PolyBezier(std::span<const TPoint> points) {
  Paint({.Pen = true, .Brush = true}, [&](TDeviceContext& dc) { dc.PolyBezier(points); });
}

void TCanvas::FillRect(const TRect& rect) {
  // FBrushHandle is read inside the lambda, after RequireState has replaced a stale one; read any
  // earlier, it could name a deleted brush.
  Paint({.Brush = true}, [&](TDeviceContext& dc) { dc.FillRect(rect, FBrushHandle); });
}

void TCanvas::FrameRect(const TRect& rect) {
  Paint({.Brush = true}, [&](TDeviceContext& dc) { dc.FrameRect(rect, FBrushHandle); });
}

void TCanvas::FloodFill(std::int32_t x, std::int32_t y, TColor color, TFillStyle fillStyle) {
  Paint({.Brush = true}, [&](TDeviceContext& dc) {
    dc.ExtFloodFill({x, y}, ColorToRGB(color),
                    fillStyle == fsSurface ? TFloodFillType::Surface : TFloodFillType::Border);
  });
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, const QString& text) {
  Paint({.Brush = true, .Font = true}, [&](TDeviceContext& dc) {
    dc.ExtTextOut({x, y}, 0, std::nullopt, text, {});
    // The end is summed in 64 bits and clamped: text 50 wide at x = 10 leaves the pen at 60, and a
    // start near the limit does not wrap round.
    dc.MoveTo({ClampToInt32(std::int64_t{x} + dc.GetTextExtentPoint(text).cx), y});
  });
}

void TCanvas::TextRect(const TRect& rect, std::int32_t x, std::int32_t y, const QString& text) {
  Paint({.Brush = true, .Font = true}, [&](TDeviceContext& dc) {
    const std::uint32_t options =
        text_out::Clipped | (FBrush.Style() != bsClear ? text_out::Opaque : 0);
    dc.ExtTextOut({x, y}, options, rect, text, {});
  });
}

TSize TCanvas::TextExtent(const QString& text) {
  // Measuring paints nothing, so it bypasses Paint and raises no change events.
  return RequireState({.Font = true}).GetTextExtentPoint(text);
}

void TCanvas::Draw(std::int32_t x, std::int32_t y, const TGraphic& graphic) {
  if (graphic.Empty())
    return;
  StretchDraw({x, y, ClampToInt32(std::int64_t{x} + graphic.Width()),
               ClampToInt32(std::int64_t{y} + graphic.Height())},
              graphic);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
  if (graphic.Empty())
    return;
  // Called here for its exception: without a context it throws before OnChanging is raised.
  RequireState({});
  Changing();
  graphic.Draw(*this, rect);
  Changed();
}

TRect TCanvas::ClipRect() const {
  return FHandle != nullptr ? FHandle->GetClipBox() : TRect{};
}

}  // namespace quenda::gdi::vcl
