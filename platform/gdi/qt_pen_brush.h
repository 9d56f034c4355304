#pragma once

// GDI pens and brushes as Qt pens and brushes, in device pixels.

#include <QBrush>
#include <QPen>
#include <optional>

#include "platform/gdi/gdi_object_table.h"

namespace quenda::gdi {

struct TDeviceStroke {
  QPen Pen;                  // width in device pixels; cosmetic for one-pixel pens
  double Width = 1;          // device pixels
  bool Styled = false;       // dashed or dotted: the gaps show the background in opaque mode
  bool InsideFrame = false;  // shapes shrink so that the outline stays inside their box
};

// `scale` is device pixels per logical unit along x. None for a null pen.
std::optional<TDeviceStroke> StrokeOfPen(const TGdiObject& pen, double scale);

// `origin` is the brush origin in device pixels. Qt::NoBrush for a null brush.
QBrush BrushOf(const TGdiObject& brush, QPointF origin);

// The colour a brush paints with (hatch lines included); black for pattern brushes.
TColorRef BrushColor(const TGdiObject& brush);

QColor ToQColor(TColorRef color);
TColorRef FromQColor(const QColor& color);

}  // namespace quenda::gdi
