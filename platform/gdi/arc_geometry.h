#pragma once

// GDI's elliptic arcs as Qt paths: the arc of the ellipse inscribed in a box runs from where the
// ray from the centre through `start` meets the ellipse to where the ray through `end` does.
// Points and box are in device pixels, y down; "counter-clockwise" is as seen on the device.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include "platform/gdi/gdi_objects.h"

namespace quenda::gdi {

enum class TArcFigure { Open, Pie, Chord };

struct TArcAngles {
  double Start = 0;  // degrees, Qt's convention: counter-clockwise from 3 o'clock
  double Sweep = 0;  // degrees, negative for clockwise
};

TArcAngles ArcAngles(const QRectF& box, QPointF start, QPointF end, TArcDirection direction);

// An open arc starts a new subpath at its first point; `path` receives it.
void AddArc(QPainterPath& path, const QRectF& box, QPointF start, QPointF end,
            TArcDirection direction, TArcFigure figure);

}  // namespace quenda::gdi
