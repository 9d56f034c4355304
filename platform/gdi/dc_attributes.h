#pragma once

// The attributes of a device context that SaveDC keeps and RestoreDC brings back, with GDI's
// rules for the mapping. Every TDeviceContext implementation holds one of these, so a recorder
// and a renderer agree on what a call sequence means.

#include <QRegion>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/geometry.h"

namespace quenda::gdi {

struct TDcAttributes {
  TMapMode MapMode = TMapMode::Text;
  TPoint WindowOrg;
  TSize WindowExt{1, 1};
  TPoint ViewportOrg;
  TSize ViewportExt{1, 1};
  TXForm World;
  TRop2 Rop2 = TRop2::CopyPen;
  TBkMode BkMode = TBkMode::Opaque;
  TColorRef BkColor = Rgb(255, 255, 255);
  TColorRef TextColor = Rgb(0, 0, 0);
  std::uint32_t TextAlign = text_align::Left | text_align::Top;
  TPolyFillMode PolyFillMode = TPolyFillMode::Alternate;
  TStretchBltMode StretchBltMode = TStretchBltMode::BlackOnWhite;
  TArcDirection ArcDirection = TArcDirection::CounterClockwise;
  float MiterLimit = 10;
  TPoint BrushOrg;
  TPoint CurrentPosition;
  TGdiHandle Pen = StockHandle(TStockObject::BlackPen);
  TGdiHandle Brush = StockHandle(TStockObject::WhiteBrush);
  TGdiHandle Font = StockHandle(TStockObject::SystemFont);
  std::optional<QRegion> Clip;  // device pixels; none: the whole device
};

// The device resolution the fixed mapping modes are derived from.
struct TDeviceResolution {
  std::int32_t PixelsPerInchX = 96;
  std::int32_t PixelsPerInchY = 96;
};

// Mapping changes with GDI's rules: fixed modes set both extents from the resolution (y up),
// extents are ignored outside the isotropic and anisotropic modes, and the isotropic mode
// shrinks the viewport extent so that a logical unit is as long on both axes.
void ApplyMapMode(TDcAttributes& dc, TMapMode mode, const TDeviceResolution& resolution);
// A zero extent is refused (false, nothing changed), as GDI refuses it.
bool ApplyWindowExt(TDcAttributes& dc, TSize extent, const TDeviceResolution& resolution);
bool ApplyViewportExt(TDcAttributes& dc, TSize extent, const TDeviceResolution& resolution);
// A world transform that is singular or not finite is refused (false, nothing changed), as
// GDI refuses it: nothing drawn through it could be mapped back.
bool ApplyModifyWorldTransform(TDcAttributes& dc, const TXForm& xform, TWorldTransformMode mode);
// extent * num / denom, in 64 bits; false when a denominator is 0 or the result leaves 32 bits.
bool ScaleExtent(TSize& extent, std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                 std::int32_t yDenom);

// Window to viewport only.
QTransform PageTransform(const TDcAttributes& dc);
// World transform, then the page transform: logical coordinates to device pixels.
QTransform LogicalToDevice(const TDcAttributes& dc);
QTransform ToQTransform(const TXForm& xform);

// Combines a device region with the current clip as the region mode says.
void CombineClip(TDcAttributes& dc, const QRegion& region, TRegionMode mode);
// The device pixels a logical rectangle covers, right and bottom edges excluded.
QRegion DeviceRegionOfLogicalRect(const TDcAttributes& dc, const TRect& logical);

// SaveDC / RestoreDC: a stack of saved attributes with GDI's level numbering.
class TSavedDcStates {
 public:
  std::int32_t Save(const TDcAttributes& current);
  // Level n > 0 restores the state saved as level n; -k restores the one k levels up.
  bool Restore(std::int32_t level, TDcAttributes& current);
  std::int32_t Depth() const { return static_cast<std::int32_t>(FSaved.size()); }

 private:
  std::vector<TDcAttributes> FSaved;
};

}  // namespace quenda::gdi
