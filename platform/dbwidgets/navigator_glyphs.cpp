/*
 * Draws the navigator's icons in code, so no image files are loaded. NavigatorGlyph prepares a
 * transparent pixmap and a painter and hands the painter to DrawGlyph, which picks the shapes for
 * the button and uses Triangle and Bar for the moving ones. All coordinates lie in a 16 by 16
 * space, which the pixel ratio maps to 32 by 32 real pixels.
 */
#include "platform/dbwidgets/navigator_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace quenda::dbwidgets {
namespace {

constexpr int kSize = 16;
constexpr int kScale = 2;  // drawn at twice the size, for sharp screens

const QColor kInk(32, 32, 32);
const QColor kPostGreen(0, 128, 0);
const QColor kCancelRed(192, 0, 0);

// A triangle pointing left or right, its point at `tipX`, filling the middle rows.
void Triangle(QPainter& painter, qreal tipX, bool pointsRight) {
  // The base lies five units behind the tip: a right-pointing tip at 11 has its base at 6.
  const qreal baseX = pointsRight ? tipX - 5 : tipX + 5;
  painter.drawPolygon(QPolygonF({QPointF(tipX, 8), QPointF(baseX, 3), QPointF(baseX, 13)}));
}

// Covers the same height as Triangle, 3 to 13, so the two line up in First and Last.
void Bar(QPainter& painter, qreal x) {
  painter.drawRect(QRectF(x, 3, 2, 10));
}

void DrawGlyph(QPainter& painter, TNavigateBtn button) {
  // Plain filled shapes are the default; cases that change pen or brush need not restore them, as
  // each icon gets its own painter.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  switch (button) {
    case TNavigateBtn::nbFirst:
      Bar(painter, 3);
      Triangle(painter, 6, false);
      break;
    case TNavigateBtn::nbPrior:
      Triangle(painter, 5, false);
      break;
    case TNavigateBtn::nbNext:
      Triangle(painter, 11, true);
      break;
    case TNavigateBtn::nbLast:
      Triangle(painter, 10, true);
      Bar(painter, 11);
      break;
    case TNavigateBtn::nbInsert:
      painter.drawRect(QRectF(3, 7, 10, 2));
      painter.drawRect(QRectF(7, 3, 2, 10));
      break;
    case TNavigateBtn::nbDelete:
      painter.drawRect(QRectF(3, 7, 10, 2));
      break;
    case TNavigateBtn::nbEdit:
      painter.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(13, 11), QPointF(3, 11)}));
      break;
    case TNavigateBtn::nbPost:
      painter.setPen(QPen(kPostGreen, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
      break;
    case TNavigateBtn::nbCancel:
      painter.setPen(QPen(kCancelRed, 2.2, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(4, 4), QPointF(12, 12));
      painter.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case TNavigateBtn::nbRefresh: {
      painter.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
      painter.setBrush(Qt::NoBrush);
      QPainterPath arc;
      // Angles run counter-clockwise from three o'clock: starting at 60 and sweeping 280 ends at
      // 340, which leaves a gap of 80 degrees at the right. Without the move, arcTo would first
      // draw a line from the origin.
      arc.arcMoveTo(QRectF(3, 3, 10, 10), 60);
      arc.arcTo(QRectF(3, 3, 10, 10), 60, 280);
      painter.drawPath(arc);
      painter.setPen(Qt::NoPen);
      painter.setBrush(kInk);
      painter.drawPolygon(QPolygonF({QPointF(9, 1.5), QPointF(13.5, 4), QPointF(9.5, 7.5)}));
      break;
    }
  }
}

}  // namespace

QIcon NavigatorGlyph(TNavigateBtn button) {
  QPixmap pixmap(kSize * kScale, kSize * kScale);
  // Must come before the painter opens the pixmap; otherwise the drawing would fill only the upper
  // left quarter.
  pixmap.setDevicePixelRatio(kScale);
  // A new pixmap's pixels are uninitialised until filled.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawGlyph(painter, button);
  // The painter must let go of the pixmap before the icon takes it.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace quenda::dbwidgets
