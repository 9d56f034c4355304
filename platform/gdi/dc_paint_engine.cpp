/*
 * Translates QPainter's state and drawing calls into calls of a device context, in logical units
 * of a sixteenth of a painter pixel. updateState only stores the pen and brush, which drawPath and
 * drawPolygon realize when they need them; transform and clip changes go to the device context at
 * once. begin saves the context's state, a clip change restores and saves it again, and end
 * restores it. Objects made in between are deleted after the restore, once they are no longer
 * selected, and made anew when next needed.
 */
#include "platform/gdi/dc_paint_engine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <cmath>
#include <vector>

#include "platform/gdi/masked_blit.h"
#include "platform/gdi/qt_pen_brush.h"

namespace quenda::gdi {
namespace {

// Logical units per painter pixel: keeps a sixteenth of a pixel of Qt's float geometry in the
// device context's integers. The world transform scales it back.
constexpr double kSubpixels = 16;

// With the transform features claimed, QPainter hands over untransformed coordinates and leaves
// its matrix to ApplyTransform.
const QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::PrimitiveTransform | QPaintEngine::PatternTransform |
    QPaintEngine::PixmapTransform | QPaintEngine::PainterPaths |
    QPaintEngine::PaintOutsidePaintEvent;

// A TXForm is affine, so the projective column of the matrix is not carried over; kFeatures does
// not claim perspective either.
TXForm ToXForm(const QTransform& m) {
  return {static_cast<float>(m.m11()), static_cast<float>(m.m12()), static_cast<float>(m.m21()),
          static_cast<float>(m.m22()), static_cast<float>(m.dx()),  static_cast<float>(m.dy())};
}

std::uint32_t DashStyleOf(Qt::PenStyle style) {
  switch (style) {
    case Qt::DashLine:
      return pen_style::Dash;
    case Qt::DotLine:
      return pen_style::Dot;
    case Qt::DashDotLine:
      return pen_style::DashDot;
    case Qt::DashDotDotLine:
      return pen_style::DashDotDot;
    // This style takes its lengths from the pen's StyleEntries, which RealizePen fills.
    case Qt::CustomDashLine:
      return pen_style::UserStyle;
    default:
      return pen_style::Solid;
  }
}

std::uint32_t CapOf(Qt::PenCapStyle cap) {
  switch (cap) {
    case Qt::FlatCap:
      return pen_style::EndCapFlat;
    case Qt::SquareCap:
      return pen_style::EndCapSquare;
    default:
      return pen_style::EndCapRound;
  }
}

std::uint32_t JoinOf(Qt::PenJoinStyle join) {
  switch (join) {
    case Qt::BevelJoin:
      return pen_style::JoinBevel;
    case Qt::RoundJoin:
      return pen_style::JoinRound;
    default:
      return pen_style::JoinMiter;
  }
}

// No value means that the brush has no hatch counterpart, and RealizeBrush then fills with one
// solid colour.
std::optional<THatchStyle> HatchOf(Qt::BrushStyle style) {
  switch (style) {
    case Qt::HorPattern:
      return THatchStyle::Horizontal;
    case Qt::VerPattern:
      return THatchStyle::Vertical;
    case Qt::FDiagPattern:
      return THatchStyle::FDiagonal;
    case Qt::BDiagPattern:
      return THatchStyle::BDiagonal;
    case Qt::CrossPattern:
      return THatchStyle::Cross;
    case Qt::DiagCrossPattern:
      return THatchStyle::DiagCross;
    default:
      return std::nullopt;
  }
}

// The colour a brush that GDI cannot express (gradients, dense patterns) comes nearest to.
QColor FlatColorOf(const QBrush& brush) {
  if (const QGradient* g = brush.gradient(); g != nullptr && !g->stops().isEmpty()) {
    // The average of the first and last stops, ignoring those between: red 0 and red 200 give red
    // 100.
    const QColor a = g->stops().first().second, b = g->stops().last().second;
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2,
                  (a.alpha() + b.alpha()) / 2);
  }
  return brush.color();
}

}  // namespace

TDcPaintEngine::TDcPaintEngine(TDeviceContext& dc) : QPaintEngine(kFeatures), FDc(dc) {}

// Rounds to the nearest sixteenth of a pixel: 2.53 becomes 40.48, then 40. The product has to fit
// 32 bits.
TPoint TDcPaintEngine::ToLogical(QPointF p) const {
  return {static_cast<std::int32_t>(std::lround(p.x() * kSubpixels)),
          static_cast<std::int32_t>(std::lround(p.y() * kSubpixels))};
}

// The corners are rounded, not the width and height, so rectangles that share an edge still share
// it afterwards.
TRect TDcPaintEngine::ToLogical(const QRectF& r) const {
  const TPoint a = ToLogical(r.topLeft()), b = ToLogical(r.bottomRight());
  return {a.X, a.Y, b.X, b.Y};
}

// Saves the caller's state and sets what the drawing calls rely on: no background behind text or
// between hatch lines, and text placed by its baseline, as Qt gives it. FBaseWorld and FTransform
// must be set before this call, as ApplyTransform reads both.
void TDcPaintEngine::StartState() {
  FSavedLevel = FDc.SaveDC();
  FDc.SetBkMode(TBkMode::Transparent);
  FDc.SetTextAlign(text_align::Baseline | text_align::Left);
  FDc.SetROP2(TRop2::CopyPen);
  // After a restore the caller's own objects are selected again, so nothing realized earlier may
  // count as current.
  FPenValid = FBrushValid = false;
  FFont.reset();
  ApplyTransform();
}

bool TDcPaintEngine::begin(QPaintDevice* /*device*/) {
  // Kept as the outermost step of each later transform, so that painting lands inside the caller's
  // own mapping.
  FBaseWorld = FDc.GetWorldTransform();
  FTransform = QTransform();
  FPen = QPen();
  FBrush = QBrush();
  StartState();
  setActive(true);
  return true;
}

bool TDcPaintEngine::end() {
  // The restore has to come first: it deselects the engine's objects, and deleting a selected
  // object does nothing.
  FDc.RestoreDC(FSavedLevel);
  DeleteOwned();
  setActive(false);
  return true;
}

void TDcPaintEngine::Replace(TGdiHandle& owned, TGdiHandle made) {
  // The new object is selected before the old one is deleted, since the device context refuses to
  // delete an object that is still selected.
  FDc.SelectObject(made);
  if (owned != TGdiHandle::Null)
    FDc.DeleteObject(owned);
  owned = made;
}

void TDcPaintEngine::DeleteOwned() {
  for (TGdiHandle* h : {&FPenHandle, &FBrushHandle, &FFontHandle}) {
    if (*h != TGdiHandle::Null)
      FDc.DeleteObject(*h);
    *h = TGdiHandle::Null;
  }
}

void TDcPaintEngine::ApplyTransform() {
  // The scale applies first, then the painter's matrix, then the caller's: with a painter offset
  // of 10 pixels, logical x 32 becomes 2, then 12.
  const QTransform sub = QTransform::fromScale(1 / kSubpixels, 1 / kSubpixels);
  FDc.SetWorldTransform(CombineTransform(ToXForm(sub * FTransform), FBaseWorld));
}

void TDcPaintEngine::updateState(const QPaintEngineState& changed) {
  const DirtyFlags dirty = changed.state();
  // Only noted here, so a pen replaced before anything is drawn with it never becomes a GDI
  // object.
  if (dirty & DirtyPen) {
    FPen = changed.pen();
    FPenValid = false;
  }
  if (dirty & DirtyBrush) {
    FBrush = changed.brush();
    FBrushValid = false;
  }
  // Must precede the clip, because ApplyClip maps the clip path through FTransform.
  if (dirty & DirtyTransform) {
    FTransform = changed.transform();
    ApplyTransform();
  }
  if (dirty & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
    ApplyClip();
}

void TDcPaintEngine::ApplyClip() {
  // GDI clipping only narrows, so a new clip starts again from the caller's.
  FDc.RestoreDC(FSavedLevel);
  DeleteOwned();
  // Saves again at once, so that end and the next clip change find a level to restore.
  StartState();
  QPainter* p = painter();
  if (p == nullptr || !p->hasClipping())
    return;
  // The state's matrix, not the painter's own: it holds the offset of a child widget rendered
  // into its parent's device, so the clip lands where that child draws.
  const QPainterPath clip = FTransform.map(p->clipPath());
  // The clip points already went through FTransform, so only the subpixel scale and the caller's
  // transform may apply while the path is built.
  FDc.SetWorldTransform(
      CombineTransform(ToXForm(QTransform::fromScale(1 / kSubpixels, 1 / kSubpixels)), FBaseWorld));
  FDc.BeginPath();
  for (const QPolygonF& polygon : clip.toFillPolygons()) {
    std::vector<TPoint> points;
    points.reserve(static_cast<std::size_t>(polygon.size()));
    for (const QPointF& point : polygon)
      points.push_back(ToLogical(point));
    // Inside the path bracket this adds an outline to the clip path and draws nothing.
    FDc.Polygon(points);
  }
  FDc.EndPath();
  // Intersects with the clip the caller had set, so painting cannot reach beyond it.
  FDc.SelectClipPath(TRegionMode::And);
  ApplyTransform();
}

void TDcPaintEngine::RealizePen() {
  if (FPenValid)
    return;
  FPenValid = true;
  FHasPen = FPen.style() != Qt::NoPen && FPen.color().alpha() > 0;
  if (!FHasPen) {
    // A pen made earlier stays in FPenHandle, unselected, until Replace or DeleteOwned deletes it.
    FDc.SelectObject(StockHandle(TStockObject::NullPen));
    return;
  }
  TExtLogPen pen;
  const bool cosmetic = FPen.isCosmetic() || FPen.widthF() == 0;
  pen.Style = DashStyleOf(FPen.style()) | CapOf(FPen.capStyle()) | JoinOf(FPen.joinStyle()) |
              (cosmetic ? pen_style::Cosmetic : pen_style::Geometric);
  // A geometric width is in logical units: 2.5 pixels become 40.
  pen.Width = cosmetic ? 1 : static_cast<std::uint32_t>(std::lround(FPen.widthF() * kSubpixels));
  pen.Brush = {TBrushStyle::Solid, FromQColor(FPen.color()), THatchStyle::Horizontal};
  if (FPen.style() == Qt::CustomDashLine) {
    // Qt counts dashes in pen widths: at width 2 the unit is 32, so a dash of 3 becomes 96. An
    // entry is never less than 1.
    const double unit = cosmetic ? 1 : FPen.widthF() * kSubpixels;
    for (const qreal d : FPen.dashPattern()) {
      pen.StyleEntries.push_back(static_cast<std::uint32_t>(std::max(1.0, std::round(d * unit))));
    }
  }
  Replace(FPenHandle, FDc.ExtCreatePen(pen));
}

void TDcPaintEngine::RealizeBrush() {
  if (FBrushValid)
    return;
  FBrushValid = true;
  // A fully transparent fill counts as no brush, so drawPath can leave the filling out.
  FHasBrush = FBrush.style() != Qt::NoBrush && FlatColorOf(FBrush).alpha() > 0;
  if (!FHasBrush) {
    FDc.SelectObject(StockHandle(TStockObject::NullBrush));
    return;
  }
  TLogBrush brush{TBrushStyle::Solid, FromQColor(FlatColorOf(FBrush)), THatchStyle::Horizontal};
  if (const std::optional<THatchStyle> hatch = HatchOf(FBrush.style())) {
    brush.Style = TBrushStyle::Hatched;
    brush.Hatch = *hatch;
  }
  Replace(FBrushHandle, FDc.CreateBrushIndirect(brush));
}

// Replays the path inside a path bracket, then strokes, fills or does both in one call, depending
// on which of pen and brush are present.
void TDcPaintEngine::drawPath(const QPainterPath& path) {
  RealizePen();
  RealizeBrush();
  if (!FHasPen && !FHasBrush)
    return;
  FDc.SetPolyFillMode(path.fillRule() == Qt::WindingFill ? TPolyFillMode::Winding
                                                         : TPolyFillMode::Alternate);
  FDc.BeginPath();
  QPointF start;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        start = e;
        FDc.MoveTo(ToLogical(e));
        break;
      case QPainterPath::LineToElement:
        FDc.LineTo(ToLogical(e));
        break;
      case QPainterPath::CurveToElement: {
        // A curve takes three elements, this one and two data elements; without both, it is left
        // out.
        if (i + 2 >= path.elementCount())
          break;
        const TPoint curve[] = {ToLogical(e), ToLogical(path.elementAt(i + 1)),
                                ToLogical(path.elementAt(i + 2))};
        FDc.PolyBezierTo(curve);
        // Moves on to the curve's end point, which the closing test below then compares with the
        // start.
        i += 2;
        break;
      }
      case QPainterPath::CurveToDataElement:
        break;
    }
    // A subpath that comes back to its start is closed, so that its corner gets a join.
    const bool lastOfSubpath =
        i + 1 >= path.elementCount() || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
    // The comparison is exact and uses Qt's unrounded points. A lone move is not a figure and
    // stays open.
    if (lastOfSubpath && e.type != QPainterPath::MoveToElement &&
        QPointF(path.elementAt(i)) == start) {
      FDc.CloseFigure();
    }
  }
  FDc.EndPath();
  if (FHasPen && FHasBrush) {
    FDc.StrokeAndFillPath();
  } else if (FHasBrush) {
    FDc.FillPath();
  } else {
    FDc.StrokePath();
  }
}

void TDcPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) {
  RealizePen();
  RealizeBrush();
  std::vector<TPoint> logical;
  logical.reserve(static_cast<std::size_t>(std::max(pointCount, 0)));
  for (int i = 0; i < pointCount; ++i)
    logical.push_back(ToLogical(points[i]));
  // A polyline is left open and unfilled, so the brush plays no part.
  if (mode == PolylineMode) {
    if (FHasPen)
      FDc.Polyline(logical);
    return;
  }
  FDc.SetPolyFillMode(mode == WindingMode ? TPolyFillMode::Winding : TPolyFillMode::Alternate);
  // Needs no test for a missing pen or brush, because the null object is then selected in its
  // place.
  FDc.Polygon(logical);
}

void TDcPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) {
  drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
}

void TDcPaintEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                               Qt::ImageConversionFlags /*flags*/) {
  // Avoids a copy when the whole image is drawn. Otherwise the source grows to whole pixels: x
  // from 0.5 to 2.5 becomes 0 to 3.
  const QImage part = sr == QRectF(image.rect()) ? image : image.copy(sr.toAlignedRect());
  DrawImageMasked(FDc, ToLogical(r), part);
}

// Finds or adds the entry for a font. The reference holds only until the next call, which may move
// or erase entries. At eight fonts the one added first goes, however recently it was used.
QHash<char16_t, double>& TDcPaintEngine::KnownAdvances(const QFont& font, qreal dpi) {
  constexpr std::size_t kFontsKept = 8;
  for (TFontAdvances& entry : FAdvances) {
    if (entry.Dpi == dpi && entry.Font == font)
      return entry.Widths;
  }
  if (FAdvances.size() == kFontsKept)
    FAdvances.erase(FAdvances.begin());
  FAdvances.push_back({font, dpi, {}});
  return FAdvances.back().Widths;
}

void TDcPaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem) {
  const QString text = textItem.text();
  if (text.isEmpty())
    return;
  const QFont font = textItem.font();
  // The font carries the resolution it was resolved for: ours when the painter set it, another
  // device's when a layout made for that device draws through a scaled painter (rich text laid
  // out at 1440 dpi). Its size in the painter's units comes from that resolution, as the glyphs
  // Qt itself would draw; this device's own would shrink such text by the ratio of the two.
  const QFontMetricsF metrics(font);
  // A font sized in points has no pixel size: 12 points at 96 dpi are 16 pixels, and at 1440 dpi
  // 240.
  const double pixels =
      font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * metrics.fontDpi() / 72;
  TLogFont lf;
  // In GDI a negative height means the em height rather than the cell height; 16 pixels give -256.
  lf.Height = -static_cast<std::int32_t>(std::lround(pixels * kSubpixels));
  lf.Weight = font.weight();
  lf.Italic = font.italic() ? 1 : 0;
  lf.Underline = font.underline() ? 1 : 0;
  lf.StrikeOut = font.strikeOut() ? 1 : 0;
  lf.FaceName = font.family().left(kLfFaceSize - 1);
  // Consecutive items in the same font share one GDI font. StartState clears FFont, so a font
  // deleted with the old state is not taken for the selected one.
  if (!FFont || *FFont != lf) {
    Replace(FFontHandle, FDc.CreateFontIndirect(lf));
    FFont = lf;
  }
  // Qt draws text in the pen's colour, so this reads the stored pen and needs no realized one.
  FDc.SetTextColor(FromQColor(FPen.color()));

  // Advances of Qt's own layout: each character's width, scaled so that they add up to the
  // width Qt laid the item out with.
  std::vector<double> widths(static_cast<std::size_t>(text.size()), 0.0);
  QHash<char16_t, double>& known = KnownAdvances(font, metrics.fontDpi());
  double total = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Keeps width 0, as the high surrogate before it carries the advance of the pair; dx still
    // gets one entry per UTF-16 unit.
    if (c.isLowSurrogate())
      continue;
    double& width = widths[static_cast<std::size_t>(i)];
    if (c.isHighSurrogate() && i + 1 < text.size()) {
      width = metrics.horizontalAdvance(text.mid(i, 2));
    } else {
      // A character's own advance needs no shaping: asking it of a one-character string shaped
      // each character anew, most of the cost of recording rich text.
      auto found = known.constFind(c.unicode());
      if (found == known.cend())
        found = known.insert(c.unicode(), metrics.horizontalAdvance(c));
      width = *found;
    }
    total += width;
  }
  // Spreads kerning and spacing evenly: advances of 10 and 10 in an item 19 wide are scaled by
  // 0.95. A total of 0 would divide by zero.
  const double scale = total > 0 ? textItem.width() / total : 1;
  std::vector<std::int32_t> dx;
  dx.reserve(widths.size());
  double x = 0;
  std::int64_t placed = 0;
  for (const double w : widths) {
    x += w * scale;
    // Rounds the running position, not each advance, so errors do not add up: three advances of
    // 5.03 pixels end at 80, 161 and 241, giving 80, 81 and 80.
    const std::int64_t next = std::llround(x * kSubpixels);
    dx.push_back(static_cast<std::int32_t>(next - placed));
    placed = next;
  }
  FDc.ExtTextOut(ToLogical(p), 0, std::nullopt, text, dx);
}

}  // namespace quenda::gdi
