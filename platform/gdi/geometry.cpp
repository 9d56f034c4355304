/*
 * Multiplies two affine transforms as 3x3 matrices whose constant third column is left out; the
 * first translation runs through the second's linear part, so swapping the arguments changes the
 * result.
 */
#include "platform/gdi/geometry.h"

namespace quenda::gdi {

TXForm CombineTransform(const TXForm& first, const TXForm& second) {
  return {first.eM11 * second.eM11 + first.eM12 * second.eM21,
          first.eM11 * second.eM12 + first.eM12 * second.eM22,
          first.eM21 * second.eM11 + first.eM22 * second.eM21,
          first.eM21 * second.eM12 + first.eM22 * second.eM22,
          first.eDx * second.eM11 + first.eDy * second.eM21 + second.eDx,
          first.eDx * second.eM12 + first.eDy * second.eM22 + second.eDy};
}

}  // namespace quenda::gdi
