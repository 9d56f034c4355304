/*
 * Turns an arc given by two rays from the centre of a box into the start and sweep angles that
 * QPainterPath takes, and appends the open arc, pie or chord to a path. AddArc relies on ArcAngles
 * for both angles and then differs only in how the figure is begun and closed.
 */
#include "platform/gdi/arc_geometry.h"

#include <cmath>
#include <numbers>

namespace quenda::gdi {
namespace {

// The parametric angle, in Qt's degrees, of where the ray through `p` meets the ellipse.
double ParametricAngle(const QRectF& box, QPointF p) {
  const QPointF c = box.center();
  const double a = box.width() / 2, b = box.height() / 2;
  if (a == 0 || b == 0)
    return 0;
  // Dividing by the half axes turns the ellipse into a circle first: in a 200 x 100 box, the
  // offset (100, -50) gives 45 degrees, not the 26.6 seen on the device. The minus sign turns y
  // upwards.
  return std::atan2(-(p.y() - c.y()) / b, (p.x() - c.x()) / a) * 180 / std::numbers::pi;
}

}  // namespace

TArcAngles ArcAngles(const QRectF& box, QPointF start, QPointF end, TArcDirection direction) {
  const double from = ParametricAngle(box, start);
  const double to = ParametricAngle(box, end);
  double sweep = direction == TArcDirection::CounterClockwise ? to - from : from - to;
  // Adding two turns makes the difference positive before fmod: from 170 to -170 counter-clockwise
  // is -340 + 720 = 380, hence 20.
  sweep = std::fmod(sweep + 720, 360);
  if (sweep == 0)
    sweep = 360;  // equal rays: the whole ellipse
  return {from, direction == TArcDirection::CounterClockwise ? sweep : -sweep};
}

void AddArc(QPainterPath& path, const QRectF& box, QPointF start, QPointF end,
            TArcDirection direction, TArcFigure figure) {
  const TArcAngles angles = ArcAngles(box, start, end, direction);
  if (figure == TArcFigure::Pie) {
    path.moveTo(box.center());
    path.arcTo(box, angles.Start, angles.Sweep);
    path.closeSubpath();
    return;
  }
  path.arcMoveTo(box, angles.Start);
  path.arcTo(box, angles.Start, angles.Sweep);
  if (figure == TArcFigure::Chord)
    path.closeSubpath();
}

}  // namespace quenda::gdi
