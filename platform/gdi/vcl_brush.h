/*
 * Holds a fill as plain values, with LogBrush describing the GDI brush to create from them.
 */
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/vcl_color.h"
#include "platform/gdi/vcl_graphics_object.h"

namespace quenda::gdi::vcl {

// LogBrush gets the hatch number by subtracting bsHorizontal, so the hatch styles must stay last
// and in this order.
enum TBrushStyle : std::uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// White and solid. Setting a colour makes a clear brush solid again.
class TBrush : public TGraphicsObject {
 public:
  TBrush() = default;
  // The base is default-constructed, so a copy starts without the source's OnChange listener.
  TBrush(const TBrush& other) : TGraphicsObject() { Assign(other); }
  TBrush& operator=(const TBrush& other) {
    Assign(other);
    return *this;
  }

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  void Assign(const TBrush& source);

  TLogBrush LogBrush() const;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

}  // namespace quenda::gdi::vcl
