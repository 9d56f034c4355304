#pragma once

// Integer geometry in GDI's conventions: coordinates are 32-bit, a rectangle's right and bottom
// edges are exclusive when it is filled, and extents may be negative (a flipped axis).

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quenda::gdi {

// Sums of coordinates from outside input saturate instead of overflowing.
constexpr std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;

  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  // 64-bit so that extreme coordinates from outside files cannot overflow.
  std::int64_t Width() const { return std::int64_t{Right} - Left; }
  std::int64_t Height() const { return std::int64_t{Bottom} - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  TRect Normalized() const {
    return {Left < Right ? Left : Right, Top < Bottom ? Top : Bottom, Left < Right ? Right : Left,
            Top < Bottom ? Bottom : Top};
  }

  friend bool operator==(const TRect&, const TRect&) = default;
};

// An affine transform as GDI and EMF store it: x' = x*eM11 + y*eM21 + eDx,
// y' = x*eM12 + y*eM22 + eDy. Single precision, as in the EMF record.
struct TXForm {
  float eM11 = 1;
  float eM12 = 0;
  float eM21 = 0;
  float eM22 = 1;
  float eDx = 0;
  float eDy = 0;

  friend bool operator==(const TXForm&, const TXForm&) = default;
};

// The transform that applies `first`, then `second` (GDI's CombineTransform argument order).
TXForm CombineTransform(const TXForm& first, const TXForm& second);

}  // namespace quenda::gdi
