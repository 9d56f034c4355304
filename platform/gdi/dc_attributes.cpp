/*
 * Holds the rules by which a device context's mapping, clipping and saved states change, as
 * functions over a plain TDcAttributes. Mapping modes and extents set the page transform, which
 * LogicalToDevice puts behind the world transform, and DeviceRegionOfLogicalRect uses the result
 * to turn logical rectangles into device regions. The setters that return bool leave the
 * attributes as they were when they refuse. The extents serve as divisors, so a zero must not get
 * into them.
 */
#include "platform/gdi/dc_attributes.h"

#include <QPolygon>
#include <cmath>
#include <limits>

namespace quenda::gdi {
namespace {

// Stands for "the whole device" when a region must be combined with "no clipping".
const QRect kUnbounded(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);

// 0 tells ApplyMapMode that the mode has no fixed scale. Hundredths of a millimetre, for instance,
// go 2540 to the inch.
std::int32_t UnitsPerInch(TMapMode mode) {
  switch (mode) {
    case TMapMode::LoMetric:
      return 254;
    case TMapMode::HiMetric:
      return 2540;
    case TMapMode::LoEnglish:
      return 100;
    case TMapMode::HiEnglish:
      return 1000;
    case TMapMode::Twips:
      return 1440;
    default:
      return 0;
  }
}

// Shrinks one viewport extent so that a logical unit has the same length on both axes.
void FixIsotropic(TDcAttributes& dc, const TDeviceResolution& resolution) {
  // The length of one logical unit in inches on each axis. At 96 pixels per inch, a window of 100
  // x 100 on a viewport of 400 x 300 gives 0.0417 and 0.0313, so the wider axis shrinks to 400 *
  // 0.75 = 300.
  const double xdim =
      std::fabs(double(dc.ViewportExt.cx) / (double(resolution.PixelsPerInchX) * dc.WindowExt.cx));
  const double ydim =
      std::fabs(double(dc.ViewportExt.cy) / (double(resolution.PixelsPerInchY) * dc.WindowExt.cy));
  if (xdim > ydim) {
    const std::int32_t sign = dc.ViewportExt.cx >= 0 ? 1 : -1;
    dc.ViewportExt.cx =
        static_cast<std::int32_t>(std::floor(dc.ViewportExt.cx * ydim / xdim + 0.5));
    // Rounding may reach 0, which would flatten the axis and break the next division by this
    // scale; one pixel in the old direction is kept instead.
    if (dc.ViewportExt.cx == 0)
      dc.ViewportExt.cx = sign;
  } else if (ydim > xdim) {
    const std::int32_t sign = dc.ViewportExt.cy >= 0 ? 1 : -1;
    dc.ViewportExt.cy =
        static_cast<std::int32_t>(std::floor(dc.ViewportExt.cy * xdim / ydim + 0.5));
    if (dc.ViewportExt.cy == 0)
      dc.ViewportExt.cy = sign;
  }
}

bool IsScalable(TMapMode mode) {
  return mode == TMapMode::Isotropic || mode == TMapMode::Anisotropic;
}

bool FitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void ApplyMapMode(TDcAttributes& dc, TMapMode mode, const TDeviceResolution& resolution) {
  switch (mode) {
    case TMapMode::Text:
      dc.WindowExt = {1, 1};
      dc.ViewportExt = {1, 1};
      break;
    case TMapMode::Isotropic:
      // Entering the isotropic mode starts from the extents of the 0.1 mm mode.
      dc.WindowExt = {254, 254};
      // The negative height makes y grow upwards, as in the fixed metric and English modes below.
      dc.ViewportExt = {resolution.PixelsPerInchX, -resolution.PixelsPerInchY};
      break;
    case TMapMode::Anisotropic:
      break;  // keeps the extents in force
    default: {
      const std::int32_t units = UnitsPerInch(mode);
      if (units == 0)
        return;  // not a mapping mode: GDI ignores it
      // One inch of logical units is set against one inch of pixels: in HiMetric at 96 pixels per
      // inch, 1000 units are about 38 pixels.
      dc.WindowExt = {units, units};
      dc.ViewportExt = {resolution.PixelsPerInchX, -resolution.PixelsPerInchY};
    }
  }
  dc.MapMode = mode;
}

namespace {

// `target` must be one of the two extents inside `dc`, because FixIsotropic reads both from there
// after the assignment.
bool ApplyExtent(TDcAttributes& dc, TSize& target, TSize extent,
                 const TDeviceResolution& resolution) {
  if (extent.cx == 0 || extent.cy == 0)
    return false;
  // In a fixed mode the call succeeds and changes nothing.
  if (!IsScalable(dc.MapMode))
    return true;
  target = extent;
  // The viewport gives way even when the window extent was the one set. It shrinks from its stored
  // value, not from the one first asked for, so the order of the two calls can matter.
  if (dc.MapMode == TMapMode::Isotropic)
    FixIsotropic(dc, resolution);
  return true;
}

}  // namespace

bool ApplyWindowExt(TDcAttributes& dc, TSize extent, const TDeviceResolution& resolution) {
  return ApplyExtent(dc, dc.WindowExt, extent, resolution);
}

bool ApplyViewportExt(TDcAttributes& dc, TSize extent, const TDeviceResolution& resolution) {
  return ApplyExtent(dc, dc.ViewportExt, extent, resolution);
}

bool ApplyModifyWorldTransform(TDcAttributes& dc, const TXForm& xform, TWorldTransformMode mode) {
  TXForm result;
  // The left operand acts on a point first: LeftMultiply puts `xform` before the current
  // transform, RightMultiply after it. Identity relies on a default TXForm being the identity.
  switch (mode) {
    case TWorldTransformMode::Identity:
      break;
    case TWorldTransformMode::LeftMultiply:
      result = CombineTransform(xform, dc.World);
      break;
    case TWorldTransformMode::RightMultiply:
      result = CombineTransform(dc.World, xform);
      break;
    case TWorldTransformMode::Set:
      result = xform;
      break;
    default:
      return false;
  }
  const float values[] = {result.eM11, result.eM12, result.eM21,
                          result.eM22, result.eDx,  result.eDy};
  // Multiplying large elements can overflow to infinity even when both inputs are finite.
  for (const float v : values) {
    if (!std::isfinite(v))
      return false;
  }
  // A zero determinant would squash the plane to a line or a point and could not be inverted. The
  // products are formed in double, where those of two floats are exact.
  if (double(result.eM11) * result.eM22 - double(result.eM12) * result.eM21 == 0)
    return false;
  dc.World = result;
  return true;
}

bool ScaleExtent(TSize& extent, std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                 std::int32_t yDenom) {
  if (xDenom == 0 || yDenom == 0)
    return false;
  // The product needs 64 bits; the division drops the fraction, so 100 * 1 / 3 is 33. An extent of
  // 1 halved gives 0 and is refused, with both axes left unchanged.
  const std::int64_t cx = std::int64_t{extent.cx} * xNum / xDenom;
  const std::int64_t cy = std::int64_t{extent.cy} * yNum / yDenom;
  if (cx == 0 || cy == 0 || !FitsInt32(cx) || !FitsInt32(cy))
    return false;
  extent = {static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)};
  return true;
}

QTransform PageTransform(const TDcAttributes& dc) {
  const double sx = double(dc.ViewportExt.cx) / dc.WindowExt.cx;
  const double sy = double(dc.ViewportExt.cy) / dc.WindowExt.cy;
  // Moves the window origin onto the viewport origin: with a scale of 0.5, window origin 1000 and
  // viewport origin 10, logical 1200 maps to 10 - 500 + 600 = 110.
  return QTransform(sx, 0, 0, sy, dc.ViewportOrg.X - dc.WindowOrg.X * sx,
                    dc.ViewportOrg.Y - dc.WindowOrg.Y * sy);
}

QTransform ToQTransform(const TXForm& x) {
  return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}

QTransform LogicalToDevice(const TDcAttributes& dc) {
  // Qt applies the left factor first, so points go through the world transform and then the page
  // transform.
  return ToQTransform(dc.World) * PageTransform(dc);
}

void CombineClip(TDcAttributes& dc, const QRegion& region, TRegionMode mode) {
  // No value in Clip means no clipping, which differs from an empty region that hides everything.
  const QRegion current = dc.Clip.value_or(QRegion(kUnbounded));
  switch (mode) {
    case TRegionMode::And:
      dc.Clip = current.intersected(region);
      break;
    case TRegionMode::Or:
      // Without a clip the whole device is already included, and adding to it changes nothing.
      if (dc.Clip)
        dc.Clip = current.united(region);
      break;
    case TRegionMode::Xor:
      dc.Clip = current.xored(region);
      break;
    case TRegionMode::Diff:
      dc.Clip = current.subtracted(region);
      break;
    case TRegionMode::Copy:
      dc.Clip = region;
      break;
  }
}

QRegion DeviceRegionOfLogicalRect(const TDcAttributes& dc, const TRect& logical) {
  const QTransform m = LogicalToDevice(dc);
  const TRect r = logical.Normalized();
  // Without rotation or shear the result is still an upright rectangle. Negative scales swap its
  // edges, hence the minimum and maximum. Passing width and height to QRect leaves the right and
  // bottom edges out: from 10 to 20 covers pixels 10 to 19.
  if (m.type() <= QTransform::TxScale) {
    const QPointF a = m.map(QPointF(r.Left, r.Top));
    const QPointF b = m.map(QPointF(r.Right, r.Bottom));
    const int l = static_cast<int>(std::lround(std::min(a.x(), b.x())));
    const int t = static_cast<int>(std::lround(std::min(a.y(), b.y())));
    const int rr = static_cast<int>(std::lround(std::max(a.x(), b.x())));
    const int bb = static_cast<int>(std::lround(std::max(a.y(), b.y())));
    return QRegion(QRect(l, t, rr - l, bb - t));
  }
  const QPolygonF corners =
      m.map(QPolygonF(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom))));
  // A rotated or sheared rectangle becomes a polygon with its corners rounded to whole pixels.
  return QRegion(corners.toPolygon());
}

std::int32_t TSavedDcStates::Save(const TDcAttributes& current) {
  FSaved.push_back(current);
  // The level returned is the depth after the push, so the first save is level 1.
  return Depth();
}

bool TSavedDcStates::Restore(std::int32_t level, TDcAttributes& current) {
  // Negative levels count back from the latest save: at depth 3, -1 means level 3 and -3 means
  // level 1. Level 0 and levels beyond the depth are refused.
  const std::int64_t target = level < 0 ? std::int64_t{Depth()} + level + 1 : level;
  if (target < 1 || target > Depth())
    return false;
  current = FSaved[static_cast<std::size_t>(target - 1)];
  // Drops the restored state along with those saved after it, so the same level cannot be restored
  // twice without a new save.
  FSaved.resize(static_cast<std::size_t>(target - 1));
  return true;
}

}  // namespace quenda::gdi
