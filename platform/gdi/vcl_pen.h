#pragma once

#include <cstdint>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/vcl_color.h"
#include "platform/gdi/vcl_graphics_object.h"

namespace quenda::gdi::vcl {

enum TPenStyle : std::uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};

// How the pen (and the brush of shapes) combines with what the surface shows.
enum TPenMode : std::uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

TRop2 Rop2Of(TPenMode mode);

// Black, one pixel, solid, copy. Copying a pen copies its settings, not its listener.
class TPen : public TGraphicsObject {
 public:
  TPen() = default;
  TPen(const TPen& other) : TGraphicsObject() { Assign(other); }
  TPen& operator=(const TPen& other) {
    Assign(other);
    return *this;
  }

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  std::int32_t Width() const { return FWidth; }
  void SetWidth(std::int32_t value);  // negative widths are ignored
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);
  void Assign(const TPen& source);

  // The pen as GDI creates it: user and alternate styles need an extended pen.
  bool NeedsExtendedPen() const { return FStyle == psUserStyle || FStyle == psAlternate; }
  TLogPen LogPen() const;
  TExtLogPen ExtLogPen() const;

 private:
  TColor FColor = clBlack;
  std::int32_t FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

}  // namespace quenda::gdi::vcl
