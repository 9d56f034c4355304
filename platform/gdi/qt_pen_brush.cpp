/*
 * Turns logical pens and brushes into the QPen and QBrush that paint them in device pixels. A
 * stroke starts from the pen's style bits, width and colour; the scaled width then decides between
 * one-pixel and wide treatment, which in turn picks caps, joins and the dash table. An object of
 * the wrong kind yields no stroke or an empty brush instead of an error. Nothing is kept between
 * calls, so a changed scale or brush origin needs a new call.
 */
#include "platform/gdi/qt_pen_brush.h"

#include <QList>
#include <cmath>

#include "platform/gdi/dib.h"

namespace quenda::gdi {
namespace {

// Dash and gap lengths of one-pixel pens, in pixels, as GDI draws them.
QList<qreal> CosmeticDashes(std::uint32_t style) {
  switch (style) {
    case pen_style::Dash:
      return {18, 6};
    case pen_style::Dot:
      return {3, 3};
    case pen_style::DashDot:
      return {9, 6, 3, 6};
    case pen_style::DashDotDot:
      return {9, 3, 3, 3, 3, 3};
    case pen_style::Alternate:
      return {1, 1};
    default:
      return {};
  }
}

// Geometric pens scale their dashes with their width (Qt counts dashes in pen widths too).
QList<qreal> GeometricDashes(std::uint32_t style) {
  // Styles not listed, Alternate among them, return an empty list, which leaves a wide pen solid.
  switch (style) {
    case pen_style::Dash:
      return {3, 1};
    case pen_style::Dot:
      return {1, 1};
    case pen_style::DashDot:
      return {3, 1, 1, 1};
    case pen_style::DashDotDot:
      return {3, 1, 1, 1, 1, 1};
    default:
      return {};
  }
}

Qt::PenCapStyle CapOf(std::uint32_t style) {
  switch (style & pen_style::EndCapMask) {
    case pen_style::EndCapSquare:
      return Qt::SquareCap;
    case pen_style::EndCapFlat:
      return Qt::FlatCap;
    default:
      return Qt::RoundCap;
  }
}

Qt::PenJoinStyle JoinOf(std::uint32_t style) {
  switch (style & pen_style::JoinMask) {
    case pen_style::JoinBevel:
      return Qt::BevelJoin;
    case pen_style::JoinMiter:
      return Qt::MiterJoin;
    default:
      return Qt::RoundJoin;
  }
}

}  // namespace

QColor ToQColor(TColorRef c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Alpha is dropped, so a translucent colour comes back as its opaque red, green and blue.
TColorRef FromQColor(const QColor& c) {
  return Rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
             static_cast<std::uint8_t>(c.blue()));
}

// Empty means there is nothing to stroke: the object is no pen, its style is Null, or its brush is
// Null.
std::optional<TDeviceStroke> StrokeOfPen(const TGdiObject& object, double scale) {
  std::uint32_t bits = 0;
  double logicalWidth = 0;
  TColorRef color = 0;
  bool extended = false;
  QList<qreal> userDashes;
  if (const auto* pen = std::get_if<TLogPen>(&object)) {
    bits = pen->Style;
    logicalWidth = pen->Width.X;
    color = pen->Color;
  } else if (const auto* ext = std::get_if<TExtLogPen>(&object)) {
    bits = ext->Style;
    logicalWidth = ext->Width;
    color = ext->Brush.Color;
    extended = true;
    if (ext->Brush.Style == TBrushStyle::Null)
      return std::nullopt;
    for (const std::uint32_t entry : ext->StyleEntries)
      userDashes.push_back(entry);
  } else {
    return std::nullopt;
  }
  const std::uint32_t style = bits & pen_style::StyleMask;
  if (style == pen_style::Null)
    return std::nullopt;

  // Pens from TLogPen carry no type bits that count here, so they are geometric and scale.
  const bool geometric = !extended || (bits & pen_style::TypeMask) == pen_style::Geometric;
  TDeviceStroke stroke;
  // The floor of one pixel keeps narrow pens visible and the dash division below away from zero:
  // width 3 at scale 0.25 gives 0.75, drawn as 1.
  stroke.Width = geometric ? std::max(1.0, std::fabs(logicalWidth * scale)) : 1.0;
  const bool thin = stroke.Width <= 1.0;
  stroke.Pen = QPen(ToQColor(color));
  stroke.Pen.setWidthF(stroke.Width);
  stroke.Pen.setCosmetic(thin);
  stroke.Pen.setCapStyle(thin ? Qt::FlatCap : (extended ? CapOf(bits) : Qt::RoundCap));
  stroke.Pen.setJoinStyle(thin ? Qt::MiterJoin : (extended ? JoinOf(bits) : Qt::RoundJoin));
  stroke.InsideFrame = style == pen_style::InsideFrame && !thin;

  QList<qreal> dashes;
  if (style == pen_style::UserStyle) {
    // Qt measures dashes in pen widths. With width 5 and scale 2 the stroke is 10 pixels, so an
    // entry of 10 becomes 10 * 2 / 10 = 2 widths, or 20 pixels. The 0.1 minimum keeps zero entries
    // from vanishing.
    for (qreal& d : userDashes)
      d = std::max(d * (thin ? scale : scale / stroke.Width), 0.1);
    // Qt needs dash and gap pairs, so an odd list is repeated: 4, 2, 1 becomes 4, 2, 1, 4, 2, 1.
    if (userDashes.size() % 2 == 1)
      userDashes.append(userDashes);
    dashes = userDashes;
  } else if (thin) {
    dashes = CosmeticDashes(style);
  } else if (extended) {
    // Only pens made by ExtCreatePen keep their dashes when wide; CreatePen draws them solid.
    dashes = GeometricDashes(style);
  }
  if (!dashes.isEmpty()) {
    stroke.Pen.setDashPattern(dashes);
    stroke.Styled = true;
  }
  return stroke;
}

QBrush BrushOf(const TGdiObject& object, QPointF origin) {
  QBrush brush;
  if (const auto* b = std::get_if<TLogBrush>(&object)) {
    switch (b->Style) {
      case TBrushStyle::Solid:
        brush = QBrush(ToQColor(b->Color));
        break;
      case TBrushStyle::Hatched: {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
        // Unsigned, so a negative hatch also fails the range test and paints solid.
        const auto hatch = static_cast<std::uint32_t>(b->Hatch);
        brush = QBrush(ToQColor(b->Color), hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
        break;
      }
      default:
        return QBrush(Qt::NoBrush);
    }
  } else if (const auto* pattern = std::get_if<TDibPatternBrush>(&object)) {
    brush = QBrush(DibToImage(pattern->Pattern.View()));
  } else {
    return QBrush(Qt::NoBrush);
  }
  // Shifts the pattern's starting point to the origin; a solid colour looks the same anywhere.
  brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
  return brush;
}

TColorRef BrushColor(const TGdiObject& object) {
  if (const auto* b = std::get_if<TLogBrush>(&object))
    return b->Color;
  // Pattern brushes have no single colour and report 0, which is black.
  return 0;
}

}  // namespace quenda::gdi
