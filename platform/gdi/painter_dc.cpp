/*
 * Carries out GDI drawing calls on a QPainter. Logical coordinates go through Mapping() to device
 * space and shapes become QPainterPaths, which Draw() fills and strokes with the selected objects
 * or, in an open path bracket, adds to the current path. Modes, clip, current position and
 * selected handles live in FDc, which SaveDC and RestoreDC store and bring back. Drawing calls set
 * the painter up afresh with ResetPainter, while the clip is kept by ApplyClip. The painter must
 * be active on a device before construction, and gets its earlier state back on destruction.
 */
#include "platform/gdi/painter_dc.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gdi/arc_geometry.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/flood_fill.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/log_font.h"
#include "platform/gdi/raster_ops.h"

namespace quenda::gdi {
namespace {

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
TPoint RoundPoint(QPointF p) {
  return {static_cast<std::int32_t>(std::lround(p.x())),
          static_cast<std::int32_t>(std::lround(p.y()))};
}

// Same rounding as RoundPoint, but the result stays in floating point for use in painter paths.
QPointF Rounded(QPointF p) {
  return {std::round(p.x()), std::round(p.y())};
}

// The length of a mapped unit vector, so turning and mirroring do not count: (0.6, 0.8) gives 1
// and (-2, 0) gives 2.
double AxisScale(double a, double b) {
  return std::hypot(a, b);
}

// The image with every pixel of `color` made transparent.
QImage ClearPixelsOf(const QImage& image, QRgb color) {
  // The loop below reads each pixel as a 32-bit QRgb and writes alpha, so the format has to be one
  // that holds both.
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      // Alpha is left out of the comparison and the match is exact: with white as the colour,
      // 0xFEFFFF stays opaque.
      if ((row[x] & 0x00FFFFFF) == (color & 0x00FFFFFF))
        row[x] = 0;
    }
  }
  return result;
}

}  // namespace

// The physical page is given the same size as the drawable one, and the physical offsets keep the
// defaults of TDeviceMetrics.
TDeviceMetrics TDeviceMetrics::Of(const QPaintDevice& device) {
  TDeviceMetrics m;
  m.LogPixelsX = device.logicalDpiX();
  m.LogPixelsY = device.logicalDpiY();
  m.HorzRes = device.width();
  m.VertRes = device.height();
  m.HorzSizeMm = device.widthMM();
  m.VertSizeMm = device.heightMM();
  m.PhysicalWidth = m.HorzRes;
  m.PhysicalHeight = m.VertRes;
  const QPaintEngine* engine = device.paintEngine();
  // A device with a PDF engine counts as paper whatever type it reports; a device without an
  // engine is judged by its type alone.
  const bool paper = device.devType() == QInternal::Printer ||
                     (engine != nullptr && engine->type() == QPaintEngine::Pdf);
  m.Technology = paper ? technology::RasPrinter : technology::RasDisplay;
  return m;
}

namespace {

// Throws rather than returning null, since the callers need a device to measure.
const QPaintDevice& ActiveDevice(const QPainter& painter) {
  if (!painter.isActive() || painter.device() == nullptr)
    throw TGdiError("The painter is not painting on a device");
  return *painter.device();
}

}  // namespace

TPainterDc::TPainterDc(QPainter& painter)
    : TPainterDc(painter, TDeviceMetrics::Of(ActiveDevice(painter))) {}

// FBase keeps the transform the painter came with, which later drawing applies after the
// logical-to-device mapping. The resolution is held at 1 or more, so metrics with 0 dpi put no
// zero into the map mode arithmetic.
TPainterDc::TPainterDc(QPainter& painter, const TDeviceMetrics& metrics)
    : FPainter(painter),
      FMetrics(metrics),
      FResolution{std::max(1, metrics.LogPixelsX), std::max(1, metrics.LogPixelsY)},
      FBase(painter.transform()),
      FRasterOps(painter.paintEngine() != nullptr &&
                 painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
  // Checked again because this constructor can be called directly with metrics. A throw here comes
  // before save(), so no painter state is left to undo.
  ActiveDevice(painter);
  // Where drawing can land, in the painter's coordinates: the device as the painter's transform
  // sees it, inside any clip the painter came with.
  FDrawableArea = FBase.inverted().mapRect(QRect(0, 0, metrics.HorzRes, metrics.VertRes));
  // The area is a single rectangle, so an irregular clip counts by its bounding box, grown
  // outwards to whole units.
  if (painter.hasClipping()) {
    FDrawableArea &= painter.clipBoundingRect().toAlignedRect();
  }
  // ApplyClip goes back to this state to drop old clips. One save made by this object must stay
  // open until the destructor restores it; an unbalanced save or restore elsewhere would break
  // both.
  FPainter.save();
}

TPainterDc::~TPainterDc() {
  FPainter.restore();
}

// Sizes and resolution come from the metrics taken at construction, while the colour depth is
// fixed at 32 bits in one plane.
std::int32_t TPainterDc::GetDeviceCaps(TDeviceCap cap) const {
  switch (cap) {
    case TDeviceCap::Technology:
      return FMetrics.Technology;
    case TDeviceCap::HorzSize:
      return FMetrics.HorzSizeMm;
    case TDeviceCap::VertSize:
      return FMetrics.VertSizeMm;
    case TDeviceCap::HorzRes:
      return FMetrics.HorzRes;
    case TDeviceCap::VertRes:
      return FMetrics.VertRes;
    case TDeviceCap::BitsPixel:
      return 32;
    case TDeviceCap::Planes:
      return 1;
    case TDeviceCap::NumColors:
      // GDI's answer for devices with more than 8 bits per pixel, where a count of colours has no
      // use.
      return -1;
    case TDeviceCap::RasterCaps:
      // Flood filling has to read pixels back, so it is offered only when the painter draws on a
      // QImage; ExtFloodFill makes the same test.
      return raster_caps::StretchDib | raster_caps::DiBitsToDevice | raster_caps::BitBlt |
             raster_caps::StretchBlt | (RasterImage() != nullptr ? raster_caps::FloodFill : 0);
    case TDeviceCap::LogPixelsX:
      return FMetrics.LogPixelsX;
    case TDeviceCap::LogPixelsY:
      return FMetrics.LogPixelsY;
    case TDeviceCap::PhysicalWidth:
      return FMetrics.PhysicalWidth;
    case TDeviceCap::PhysicalHeight:
      return FMetrics.PhysicalHeight;
    case TDeviceCap::PhysicalOffsetX:
      return FMetrics.PhysicalOffsetX;
    case TDeviceCap::PhysicalOffsetY:
      return FMetrics.PhysicalOffsetY;
  }
  return 0;
}

// --- Coordinate spaces --------------------------------------------------------------------------

TMapMode TPainterDc::SetMapMode(TMapMode mode) {
  // Copied first, since ApplyMapMode works on FDc itself and the caller is owed the mode from
  // before.
  const TMapMode old = FDc.MapMode;
  ApplyMapMode(FDc, mode, FResolution);
  return old;
}

// The extent goes through ApplyWindowExt together with the resolution instead of being stored
// directly. The return value is the earlier extent and does not tell whether the new one was
// taken.
TSize TPainterDc::SetWindowExt(TSize extent) {
  const TSize old = FDc.WindowExt;
  ApplyWindowExt(FDc, extent, FResolution);
  return old;
}

// Origins are stored directly in every map mode, unlike extents.
TPoint TPainterDc::SetWindowOrg(TPoint origin) {
  return std::exchange(FDc.WindowOrg, origin);
}

TSize TPainterDc::SetViewportExt(TSize extent) {
  const TSize old = FDc.ViewportExt;
  ApplyViewportExt(FDc, extent, FResolution);
  return old;
}

TPoint TPainterDc::SetViewportOrg(TPoint origin) {
  return std::exchange(FDc.ViewportOrg, origin);
}

TSize TPainterDc::ScaleWindowExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                                 std::int32_t yDenom) {
  // The scaling is tried on a copy, so when ScaleExtent refuses, the context keeps its extent. The
  // caller gets the old extent in both cases.
  const TSize old = FDc.WindowExt;
  TSize extent = old;
  if (ScaleExtent(extent, xNum, xDenom, yNum, yDenom))
    ApplyWindowExt(FDc, extent, FResolution);
  return old;
}

TSize TPainterDc::ScaleViewportExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                                   std::int32_t yDenom) {
  const TSize old = FDc.ViewportExt;
  TSize extent = old;
  if (ScaleExtent(extent, xNum, xDenom, yNum, yDenom))
    ApplyViewportExt(FDc, extent, FResolution);
  return old;
}

void TPainterDc::SetWorldTransform(const TXForm& xform) {
  ApplyModifyWorldTransform(FDc, xform, TWorldTransformMode::Set);
}

void TPainterDc::ModifyWorldTransform(const TXForm& xform, TWorldTransformMode mode) {
  ApplyModifyWorldTransform(FDc, xform, mode);
}

// Converts the points in place. FBase is not part of Mapping(), so the result is relative to the
// transform the painter came with, not to the raw device.
void TPainterDc::LPtoDP(std::span<TPoint> points) const {
  const QTransform m = Mapping();
  for (TPoint& p : points)
    p = RoundPoint(m.map(QPointF(p.X, p.Y)));
}

// Rounding means a round trip need not return the same point: at half scale, logical 3 maps to
// 1.5, rounds to 2 and comes back as 4. A mapping that cannot be inverted gives Qt's identity,
// which leaves the points unchanged.
void TPainterDc::DPtoLP(std::span<TPoint> points) const {
  const QTransform m = Mapping().inverted();
  for (TPoint& p : points)
    p = RoundPoint(m.map(QPointF(p.X, p.Y)));
}

// --- State --------------------------------------------------------------------------------------

std::int32_t TPainterDc::SaveDC() {
  // Saves FDc alone. The current path, the open bracket flag and the object table lie outside it,
  // so RestoreDC does not bring them back.
  return FSaved.Save(FDc);
}

bool TPainterDc::RestoreDC(std::int32_t level) {
  if (!FSaved.Restore(level, FDc))
    return false;
  // The clip is the one part of FDc handed to the painter ahead of drawing, so it must be sent
  // again after a restore; the rest is read when something is drawn.
  ApplyClip();
  return true;
}

// GDI's binary raster operations are numbered 1 to 16. Any other code leaves the current one in
// place and returns it, so the result does not reveal a refusal.
TRop2 TPainterDc::SetROP2(TRop2 rop) {
  const auto code = static_cast<std::uint32_t>(rop);
  if (code < 1 || code > 16)
    return FDc.Rop2;
  return std::exchange(FDc.Rop2, rop);
}

TBkMode TPainterDc::SetBkMode(TBkMode mode) {
  if (mode != TBkMode::Transparent && mode != TBkMode::Opaque)
    return FDc.BkMode;
  return std::exchange(FDc.BkMode, mode);
}

// The top byte, which a COLORREF uses for palette flags, is dropped: 0x02FF0000 is stored as
// 0xFF0000, plain blue.
TColorRef TPainterDc::SetBkColor(TColorRef color) {
  return std::exchange(FDc.BkColor, color & 0xFFFFFF);
}

TColorRef TPainterDc::SetTextColor(TColorRef color) {
  return std::exchange(FDc.TextColor, color & 0xFFFFFF);
}

// The bits are stored unchecked. ExtTextOut takes them apart by mask and treats an unlisted
// horizontal value as left and an unlisted vertical one as top.
std::uint32_t TPainterDc::SetTextAlign(std::uint32_t align) {
  return std::exchange(FDc.TextAlign, align);
}

TPolyFillMode TPainterDc::SetPolyFillMode(TPolyFillMode mode) {
  if (mode != TPolyFillMode::Alternate && mode != TPolyFillMode::Winding)
    return FDc.PolyFillMode;
  return std::exchange(FDc.PolyFillMode, mode);
}

// Takes effect at the next ResetPainter, which compares it with Halftone alone; under any other
// mode images are smoothed only if FSmooth is set.
TStretchBltMode TPainterDc::SetStretchBltMode(TStretchBltMode mode) {
  return std::exchange(FDc.StretchBltMode, mode);
}

TArcDirection TPainterDc::SetArcDirection(TArcDirection direction) {
  if (direction != TArcDirection::CounterClockwise && direction != TArcDirection::Clockwise) {
    return FDc.ArcDirection;
  }
  return std::exchange(FDc.ArcDirection, direction);
}

float TPainterDc::SetMiterLimit(float limit) {
  return std::exchange(FDc.MiterLimit, limit);
}

TPoint TPainterDc::SetBrushOrg(TPoint origin) {
  return std::exchange(FDc.BrushOrg, origin);
}

// --- Clipping -----------------------------------------------------------------------------------

void TPainterDc::ApplyClip() {
  // Intersecting can only shrink a painter's clip, so a wider one is reached by returning to the
  // state saved at construction and saving it again. Transform, pen and hints are lost as well,
  // which is why drawing code calls ResetPainter first.
  FPainter.restore();
  FPainter.save();
  // After the restore the transform is FBase again, so the region is read in the coordinates
  // Mapping() produces. An unset clip leaves just the one the painter came with.
  if (FDc.Clip)
    FPainter.setClipRegion(*FDc.Clip, Qt::IntersectClip);
}

void TPainterDc::IntersectClipRect(const TRect& logical) {
  // The rectangle becomes a device region at once, so later changes to the mapping do not move the
  // clip.
  CombineClip(FDc, DeviceRegionOfLogicalRect(FDc, logical), TRegionMode::And);
  ApplyClip();
}

void TPainterDc::ExcludeClipRect(const TRect& logical) {
  CombineClip(FDc, DeviceRegionOfLogicalRect(FDc, logical), TRegionMode::Diff);
  ApplyClip();
}

void TPainterDc::ExtSelectClipRgn(std::span<const TRect> deviceRects, TRegionMode mode) {
  // Copying an empty list removes the clip, like a null region in GDI. With other modes an empty
  // list goes on to CombineClip as an empty region.
  if (deviceRects.empty() && mode == TRegionMode::Copy) {
    FDc.Clip.reset();
  } else {
    QRegion region;
    for (const TRect& r : deviceRects) {
      const TRect n = r.Normalized();
      // QRect takes a width, so the right and bottom edges stay exclusive: Left 2 and Right 5
      // cover columns 2, 3 and 4.
      region += QRect(n.Left, n.Top, static_cast<int>(n.Width()), static_cast<int>(n.Height()));
    }
    CombineClip(FDc, region, mode);
  }
  ApplyClip();
}

void TPainterDc::OffsetClipRgn(std::int32_t dx, std::int32_t dy) {
  if (!FDc.Clip)
    return;
  const QTransform page = PageTransform(FDc);
  // Subtracting the mapped origin leaves the scaled distance without the translation: at 2 device
  // units per logical unit and an origin of 10, a shift of 3 gives 16 - 10 = 6. PageTransform is
  // used here, not the Mapping() that drawing uses.
  const QPointF d = page.map(QPointF(dx, dy)) - page.map(QPointF(0, 0));
  FDc.Clip->translate(static_cast<int>(std::lround(d.x())), static_cast<int>(std::lround(d.y())));
  ApplyClip();
}

TRect TPainterDc::GetClipBox() const {
  QRegion visible(FDrawableArea);
  if (FDc.Clip)
    visible &= *FDc.Clip;
  const QRect box = visible.boundingRect();
  // QRectF keeps the exclusive right edge, so 100 columns from 0 end at 100, where QRect::right()
  // would say 99. Under a rotation the result is the upright box around the turned area.
  const QRectF logical = Mapping().inverted().mapRect(QRectF(box));
  return {static_cast<std::int32_t>(std::lround(logical.left())),
          static_cast<std::int32_t>(std::lround(logical.top())),
          static_cast<std::int32_t>(std::lround(logical.right())),
          static_cast<std::int32_t>(std::lround(logical.bottom()))};
}

// --- Objects ------------------------------------------------------------------------------------

TGdiHandle TPainterDc::CreatePen(const TLogPen& pen) {
  // Stores the description alone. Its width is scaled by CurrentStroke at each use, so a pen
  // follows later changes of the mapping.
  return FObjects.Add(pen);
}
TGdiHandle TPainterDc::ExtCreatePen(const TExtLogPen& pen) {
  return FObjects.Add(pen);
}
TGdiHandle TPainterDc::CreateBrushIndirect(const TLogBrush& brush) {
  return FObjects.Add(brush);
}

TGdiHandle TPainterDc::CreateDIBPatternBrush(const TDibView& pattern) {
  // Decoded once here so that a malformed pattern is refused when it is made, not when used.
  return FObjects.Add(TDibPatternBrush{ImageToDib(DibToImage(pattern), 32)});
}

TGdiHandle TPainterDc::CreateFontIndirect(const TLogFont& font) {
  return FObjects.Add(font);
}

// The kind of the object picks the slot, and the handle that was there is returned so the caller
// can select it again. A palette has no slot here and yields Null.
TGdiHandle TPainterDc::SelectObject(TGdiHandle object) {
  switch (KindOf(FObjects.Get(object))) {
    case TGdiObjectKind::Pen:
      return std::exchange(FDc.Pen, object);
    case TGdiObjectKind::Brush:
      return std::exchange(FDc.Brush, object);
    case TGdiObjectKind::Font:
      return std::exchange(FDc.Font, object);
    case TGdiObjectKind::Palette:
      break;
  }
  return TGdiHandle::Null;
}

// An object in one of the three slots must be replaced before it can be deleted; until then the
// call returns false and changes nothing.
bool TPainterDc::DeleteObject(TGdiHandle object) {
  if (object == FDc.Pen || object == FDc.Brush || object == FDc.Font)
    return false;
  if (FFontCache && FFontCache->Handle == object)
    FFontCache.reset();  // the handle may come back for another font
  return FObjects.Remove(object);
}

// --- Geometry helpers ---------------------------------------------------------------------------

QPointF TPainterDc::ToDevice(TPoint p) const {
  // Keeps the fraction, which arc end points and the text origin use; outlines go through
  // ToDeviceRounded to land on whole device units.
  return Mapping().map(QPointF(p.X, p.Y));
}

QPointF TPainterDc::ToDeviceRounded(TPoint p) const {
  return Rounded(ToDevice(p));
}

// Follows the mapped x axis alone, so with a scale of 3 across and 1 down the result is 3 for
// strokes in every direction.
double TPainterDc::PenScale() const {
  const QTransform m = Mapping();
  return AxisScale(m.m11(), m.m12());
}

double TPainterDc::FontScaleX() const {
  return PenScale();
}

// Being a length, this stays positive when the y axis points up, so a mirrored mapping does not
// turn font sizes negative.
double TPainterDc::FontScaleY() const {
  const QTransform m = Mapping();
  return AxisScale(m.m21(), m.m22());
}

// A pen handle that is not found falls back to the black stock pen. An empty result means that no
// outline is drawn.
std::optional<TDeviceStroke> TPainterDc::CurrentStroke() const {
  const TGdiObject* pen = FObjects.Find(FDc.Pen);
  return StrokeOfPen(pen != nullptr ? *pen : StockObject(TStockObject::BlackPen), PenScale());
}

QRectF TPainterDc::ShapeBox(const TRect& logical) const {
  const QPointF a = ToDeviceRounded({logical.Left, logical.Top});
  const QPointF b = ToDeviceRounded({logical.Right, logical.Bottom});
  // A mirrored mapping swaps the mapped corners, so the edges are sorted again here.
  QRectF box(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
             QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  const std::optional<TDeviceStroke> stroke = CurrentStroke();
  if (stroke && stroke->InsideFrame) {
    // A stroke is centred on its outline, so the box shrinks by half the pen on each side: a pen
    // of width 4 on a box from 0 to 100 runs along 2 to 98 and inks 0 to 100.
    const double half = stroke->Width / 2;
    return box.adjusted(half, half, -half, -half);
  }
  // Shapes leave out their right and bottom edges.
  return box.adjusted(0, 0, -1, -1);
}

Qt::FillRule TPainterDc::FillRule() const {
  return FDc.PolyFillMode == TPolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

// Each point is rounded by itself, so shapes that share a point also share it on the device. No
// points give an empty path, and closing adds the edge back to the first point.
QPainterPath TPainterDc::PolyPath(std::span<const TPoint> points, bool closed) const {
  QPainterPath path;
  path.setFillRule(FillRule());
  if (points.empty())
    return path;
  path.moveTo(ToDeviceRounded(points[0]));
  for (std::size_t i = 1; i < points.size(); ++i)
    path.lineTo(ToDeviceRounded(points[i]));
  if (closed)
    path.closeSubpath();
  return path;
}

// Must run before the points are cut up with subspan, which does not check its range. The 64-bit
// total keeps large 32-bit counts from wrapping round to a small sum; points beyond the total are
// ignored.
void TPainterDc::CheckCounts(std::span<const TPoint> points,
                             std::span<const std::uint32_t> counts) const {
  std::uint64_t total = 0;
  for (const std::uint32_t c : counts)
    total += c;
  if (total > points.size())
    throw TGdiError("The point counts exceed the points given");
}

// --- Painting -----------------------------------------------------------------------------------

QImage* TPainterDc::RasterImage() const {
  QPaintDevice* device = FPainter.device();
  // The type is tested first because static_cast does not check it. Callers take null to mean that
  // pixels cannot be read back.
  return device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device)
                                                                    : nullptr;
}

// Brings the painter to a known state before a drawing, whatever the last one left behind. The
// clip is not touched, since ApplyClip looks after it.
void TPainterDc::ResetPainter() {
  FPainter.setTransform(FBase);
  FPainter.setRenderHint(QPainter::Antialiasing, FSmooth);
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform,
                         FSmooth || FDc.StretchBltMode == TStretchBltMode::Halftone);
  FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter.setPen(Qt::NoPen);
  FPainter.setBrush(Qt::NoBrush);
}

// Calls the paint function with null when it should use its own colours, or with the one colour to
// use in their place. It may also not call it at all, when the operation leaves the page as it is.
void TPainterDc::PaintWithRop(TRop2 rop, TColorRef color,
                              const std::function<void(const QColor*)>& paint) {
  if (FRasterOps) {
    const std::optional<QPainter::CompositionMode> mode = CompositionModeOf(rop);
    if (!mode)
      return;
    FPainter.setCompositionMode(*mode);
    paint(nullptr);
    FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  // An engine without raster operations cannot combine with what is already on the page, so the
  // result is worked out as if the page were white. No colour means nothing needs drawing.
  const std::optional<TColorRef> onPaper = ColorOverWhitePaper(rop, color);
  if (!onPaper)
    return;
  // A plain copy keeps the brush or pen as it is, so patterns keep their own colours.
  if (rop == TRop2::CopyPen) {
    paint(nullptr);
    return;
  }
  const QColor replaced = ToQColor(*onPaper);
  paint(&replaced);
}

// A hatch leaves gaps between its lines, and in opaque background mode these are filled first with
// the background colour, through the same raster operation. Solid and texture brushes skip that
// pass.
void TPainterDc::FillDevicePath(const QPainterPath& path, const QBrush& brush, TColorRef brushColor,
                                TRop2 rop) {
  if (brush.style() == Qt::NoBrush)
    return;
  const bool hatched = brush.style() != Qt::SolidPattern && brush.style() != Qt::TexturePattern;
  if (hatched && FDc.BkMode == TBkMode::Opaque) {
    PaintWithRop(rop, FDc.BkColor, [&](const QColor* c) {
      FPainter.fillPath(path, c != nullptr ? *c : ToQColor(FDc.BkColor));
    });
  }
  PaintWithRop(rop, brushColor, [&](const QColor* c) {
    // A copy is recoloured because the brush belongs to the caller.
    QBrush b = brush;
    if (c != nullptr)
      b.setColor(*c);
    FPainter.fillPath(path, b);
  });
}

void TPainterDc::StrokeDevicePath(const QPainterPath& path, const TDeviceStroke& stroke) {
  auto strokeWith = [&](QPen pen, TColorRef color) {
    PaintWithRop(FDc.Rop2, color, [&](const QColor* c) {
      if (c != nullptr)
        pen.setColor(*c);
      FPainter.strokePath(path, pen);
    });
  };
  // For a patterned pen in opaque mode, a solid line in the background colour goes down first to
  // show through the gaps. The order matters: drawn second, it would cover the dashes.
  if (stroke.Styled && FDc.BkMode == TBkMode::Opaque) {
    QPen gaps = stroke.Pen;
    gaps.setStyle(Qt::SolidLine);
    gaps.setColor(ToQColor(FDc.BkColor));
    strokeWith(gaps, FDc.BkColor);
  }
  // The pen's colour is turned back into a colour reference because PaintWithRop works on those.
  strokeWith(stroke.Pen, FromQColor(stroke.Pen.color()));
}

// The common end of most shape calls. Inside an open path bracket just the outline is recorded,
// and the fill and stroke flags have no effect until the finished path is drawn.
void TPainterDc::Draw(const TShape& shape, bool fill, bool stroke) {
  if (FPathOpen) {
    AppendToPath(shape.Outline);
    return;
  }
  ResetPainter();
  // The fill comes before the stroke so that the outline lies on top. A brush handle that is not
  // found falls back to the white stock brush.
  if (fill) {
    const TGdiObject* brush = FObjects.Find(FDc.Brush);
    const TGdiObject& b = brush != nullptr ? *brush : StockObject(TStockObject::WhiteBrush);
    const QPointF origin(FDc.BrushOrg.X, FDc.BrushOrg.Y);
    FillDevicePath(shape.Fill, BrushOf(b, origin), BrushColor(b), FDc.Rop2);
  }
  if (stroke) {
    if (const std::optional<TDeviceStroke> s = CurrentStroke())
      StrokeDevicePath(shape.Outline, *s);
  }
}

// Adds the shape as a figure of its own; DrawContinuing is the one that joins onto the last point.
void TPainterDc::AppendToPath(const QPainterPath& devicePath) {
  if (!FPath)
    FPath.emplace();
  FPath->addPath(devicePath);
}

// --- Lines and curves ---------------------------------------------------------------------------

void TPainterDc::MoveTo(TPoint point) {
  FDc.CurrentPosition = point;
  if (FPathOpen) {
    if (!FPath)
      FPath.emplace();
    // Starts a new figure at the rounded point, the same value PolyPath gives for the start of a
    // following LineTo, so DrawContinuing can join the two.
    FPath->moveTo(ToDeviceRounded(point));
  }
}

void TPainterDc::LineTo(TPoint point) {
  PolylineTo(std::span<const TPoint>(&point, 1));
}

// Neither reads nor moves the current position, unlike PolylineTo.
void TPainterDc::Polyline(std::span<const TPoint> points) {
  if (points.size() < 2)
    return;
  const QPainterPath path = PolyPath(points, false);
  Draw({path, path}, false, true);
}

void TPainterDc::PolylineTo(std::span<const TPoint> points) {
  if (points.empty())
    return;
  // The line starts at the old current position, so it has to be copied before the next lines
  // overwrite it with the last point.
  std::vector<TPoint> all{FDc.CurrentPosition};
  all.insert(all.end(), points.begin(), points.end());
  FDc.CurrentPosition = points.back();
  DrawContinuing(PolyPath(all, false));
}

void TPainterDc::DrawContinuing(const QPainterPath& path) {
  if (!FPathOpen) {
    Draw({path, path}, false, true);
    return;
  }
  // Inside a path bracket the figure goes on from the current position.
  if (!FPath)
    FPath.emplace();
  // Joining matters for closing and filling: MoveTo followed by three LineTo calls must form one
  // figure, not three loose lines. If the path ends elsewhere, the piece starts a new figure.
  if (FPath->elementCount() > 0 && FPath->currentPosition() == path.elementAt(0)) {
    FPath->connectPath(path);
  } else {
    FPath->addPath(path);
  }
}

void TPainterDc::PolyPolyline(std::span<const TPoint> points,
                              std::span<const std::uint32_t> counts) {
  CheckCounts(points, counts);
  QPainterPath path;
  std::size_t at = 0;
  for (const std::uint32_t c : counts) {
    if (c >= 2)
      path.addPath(PolyPath(points.subspan(at, c), false));
    // Moves on even when a run is too short to draw: counts of 1 and 3 skip point 0 and draw
    // points 1 to 3.
    at += c;
  }
  Draw({path, path}, false, true);
}

// Needs at least one point, which both callers make sure of by checking the count first.
QPainterPath TPainterDc::BezierPath(std::span<const TPoint> points) const {
  QPainterPath path;
  path.moveTo(ToDeviceRounded(points[0]));
  // Each curve takes two control points and an end point and starts where the last one ended: 7
  // points run with i at 1 and 4 and give two curves.
  for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
    path.cubicTo(ToDeviceRounded(points[i]), ToDeviceRounded(points[i + 1]),
                 ToDeviceRounded(points[i + 2]));
  }
  return path;
}

void TPainterDc::PolyBezier(std::span<const TPoint> points) {
  // One start point plus three per curve, so 4, 7 or 10 points pass; any other count draws
  // nothing.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0)
    return;
  const QPainterPath path = BezierPath(points);
  Draw({path, path}, false, true);
}

void TPainterDc::PolyBezierTo(std::span<const TPoint> points) {
  // The current position serves as the start point, so here the count itself must be a multiple of
  // 3.
  if (points.size() < 3 || points.size() % 3 != 0)
    return;
  std::vector<TPoint> all{FDc.CurrentPosition};
  all.insert(all.end(), points.begin(), points.end());
  FDc.CurrentPosition = points.back();
  DrawContinuing(BezierPath(all));
}

void TPainterDc::Arc(const TRect& box, TPoint start, TPoint end) {
  QPainterPath path;
  AddArc(path, ShapeBox(box), ToDevice(start), ToDevice(end), FDc.ArcDirection, TArcFigure::Open);
  Draw({path, path}, false, true);
}

void TPainterDc::ArcTo(const TRect& box, TPoint start, TPoint end) {
  QPainterPath arc;
  const QRectF deviceBox = ShapeBox(box);
  AddArc(arc, deviceBox, ToDevice(start), ToDevice(end), FDc.ArcDirection, TArcFigure::Open);
  QPainterPath path;
  path.moveTo(ToDeviceRounded(FDc.CurrentPosition));
  // Pointing the path at the arc's own start before connecting makes the lead-in line and the arc
  // one unbroken figure.
  path.lineTo(arc.pointAtPercent(0));
  path.connectPath(arc);
  // The arc ends in device units while the current position is logical, so the end goes back
  // through the inverse mapping and is rounded.
  FDc.CurrentPosition = RoundPoint(Mapping().inverted().map(arc.currentPosition()));
  DrawContinuing(path);
}

void TPainterDc::AngleArc(TPoint center, std::uint32_t radius, float startAngle, float sweepAngle) {
  const double r = radius;
  const double a0 = startAngle * std::numbers::pi / 180;
  const double a1 = (startAngle + sweepAngle) * std::numbers::pi / 180;
  // Angles count counter-clockwise with y up in logical space.
  const TPoint from{static_cast<std::int32_t>(std::lround(center.X + r * std::cos(a0))),
                    static_cast<std::int32_t>(std::lround(center.Y - r * std::sin(a0)))};
  // Subtracting the sine makes positive angles go towards smaller y: centre (0, 0), radius 10,
  // start 0 and sweep 90 run from (10, 0) to (0, -10).
  const TPoint to{static_cast<std::int32_t>(std::lround(center.X + r * std::cos(a1))),
                  static_cast<std::int32_t>(std::lround(center.Y - r * std::sin(a1)))};
  // A radius can use all 32 unsigned bits, so the box is worked out in 64 bits and clamped to the
  // coordinate range.
  const std::int64_t ir = radius;
  const TRect box{ClampToInt32(center.X - ir), ClampToInt32(center.Y - ir),
                  ClampToInt32(center.X + ir), ClampToInt32(center.Y + ir)};
  // ArcTo reads its direction from FDc, so the sign of the sweep is put there for the call and the
  // caller's setting is returned afterwards.
  const TArcDirection saved =
      std::exchange(FDc.ArcDirection,
                    sweepAngle >= 0 ? TArcDirection::CounterClockwise : TArcDirection::Clockwise);
  // A whole turn ends where it starts, which the arc takes for the full ellipse.
  ArcTo(box, from, to);
  FDc.ArcDirection = saved;
}

// --- Filled shapes ------------------------------------------------------------------------------

void TPainterDc::Rectangle(const TRect& rect) {
  QPainterPath path;
  path.addRect(ShapeBox(rect));
  Draw({path, path}, true, true);
}

void TPainterDc::RoundRect(const TRect& rect, TSize corner) {
  const QTransform m = Mapping();
  // The corner size is the full width and height of the rounding ellipse, while Qt wants radii: a
  // cx of 20 at scale 1.5 gives 15. A negative size counts by its magnitude.
  const double rx = std::fabs(corner.cx * AxisScale(m.m11(), m.m12())) / 2;
  const double ry = std::fabs(corner.cy * AxisScale(m.m21(), m.m22())) / 2;
  QPainterPath path;
  path.addRoundedRect(ShapeBox(rect), rx, ry);
  Draw({path, path}, true, true);
}

void TPainterDc::Ellipse(const TRect& box) {
  QPainterPath path;
  path.addEllipse(ShapeBox(box));
  Draw({path, path}, true, true);
}

void TPainterDc::Pie(const TRect& box, TPoint start, TPoint end) {
  QPainterPath path;
  AddArc(path, ShapeBox(box), ToDevice(start), ToDevice(end), FDc.ArcDirection, TArcFigure::Pie);
  Draw({path, path}, true, true);
}

void TPainterDc::Chord(const TRect& box, TPoint start, TPoint end) {
  QPainterPath path;
  AddArc(path, ShapeBox(box), ToDevice(start), ToDevice(end), FDc.ArcDirection, TArcFigure::Chord);
  Draw({path, path}, true, true);
}

void TPainterDc::Polygon(std::span<const TPoint> points) {
  // Two points are enough: closed, they make a line there and back with no area to fill.
  if (points.size() < 2)
    return;
  const QPainterPath path = PolyPath(points, true);
  Draw({path, path}, true, true);
}

void TPainterDc::PolyPolygon(std::span<const TPoint> points,
                             std::span<const std::uint32_t> counts) {
  CheckCounts(points, counts);
  QPainterPath path;
  // All polygons share one path, so the fill rule works across them: in alternate mode a polygon
  // inside another becomes a hole.
  path.setFillRule(FillRule());
  std::size_t at = 0;
  for (const std::uint32_t c : counts) {
    if (c >= 2)
      path.addPath(PolyPath(points.subspan(at, c), true));
    at += c;
  }
  Draw({path, path}, true, true);
}

namespace {

// Filled rectangles cover their left and top edges and stop before the right and bottom ones.
QPainterPath DeviceRectPath(const QTransform& m, const TRect& logical) {
  QPainterPath path;
  const TRect r = logical.Normalized();
  // Without rotation or shear two opposite corners describe the result, and rounding them lets
  // neighbouring rectangles meet without a gap. Otherwise all four corners are mapped and keep
  // their fractions.
  if (m.type() <= QTransform::TxScale) {
    const QPointF a = Rounded(m.map(QPointF(r.Left, r.Top)));
    const QPointF b = Rounded(m.map(QPointF(r.Right, r.Bottom)));
    path.addRect(QRectF(a, b).normalized());
  } else {
    path.addPolygon(m.map(QPolygonF(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)))));
    path.closeSubpath();
  }
  return path;
}

}  // namespace

// Uses the given brush, not the selected one, and a plain copy whatever the current raster
// operation. It does not go through Draw, so it paints at once even in an open path bracket.
void TPainterDc::FillRect(const TRect& rect, TGdiHandle brush) {
  ResetPainter();
  const TGdiObject& b = FObjects.Get(brush);
  FillDevicePath(DeviceRectPath(Mapping(), rect),
                 BrushOf(b, QPointF(FDc.BrushOrg.X, FDc.BrushOrg.Y)), BrushColor(b),
                 TRop2::CopyPen);
}

void TPainterDc::FrameRect(const TRect& rect, TGdiHandle brush) {
  const TRect r = rect.Normalized();
  // Widened to 64 bits before the step of 1, which would overflow at the ends of the 32-bit range.
  const TRect inner{ClampToInt32(std::int64_t{r.Left} + 1), ClampToInt32(std::int64_t{r.Top} + 1),
                    ClampToInt32(std::int64_t{r.Right} - 1),
                    ClampToInt32(std::int64_t{r.Bottom} - 1)};
  QPainterPath frame = DeviceRectPath(Mapping(), r);
  // The frame is one logical unit wide: 0 to 10 leaves 1 to 9 open. At a width of 2 the inside
  // runs from 1 to 1, is empty, and the whole rectangle is painted.
  if (!inner.IsEmpty())
    frame = frame.subtracted(DeviceRectPath(Mapping(), inner));
  ResetPainter();
  const TGdiObject& b = FObjects.Get(brush);
  FillDevicePath(frame, BrushOf(b, QPointF(FDc.BrushOrg.X, FDc.BrushOrg.Y)), BrushColor(b),
                 TRop2::CopyPen);
}

void TPainterDc::PatBlt(const TRect& rect, std::uint32_t rop) {
  // An operation that has no pattern-only equivalent is painted as a plain copy of the brush.
  const TRop2 rop2 = PatternRopAsRop2(rop).value_or(TRop2::CopyPen);
  ResetPainter();
  const QPainterPath area = DeviceRectPath(Mapping(), rect);
  // Handled before the selected brush is looked up, because FillDevicePath stops at a null brush
  // and the area would stay unpainted.
  if (rop2 == TRop2::Black || rop2 == TRop2::White || rop2 == TRop2::Not) {
    // These ignore the brush; any opaque source does.
    FillDevicePath(area, QBrush(Qt::black), 0, rop2);
    return;
  }
  const TGdiObject* brush = FObjects.Find(FDc.Brush);
  const TGdiObject& b = brush != nullptr ? *brush : StockObject(TStockObject::WhiteBrush);
  FillDevicePath(area, BrushOf(b, QPointF(FDc.BrushOrg.X, FDc.BrushOrg.Y)), BrushColor(b), rop2);
}

// Paints one device unit however large a logical unit is, with no regard to brush or raster
// operation.
void TPainterDc::SetPixelV(TPoint point, TColorRef color) {
  ResetPainter();
  const QPointF p = ToDeviceRounded(point);
  FPainter.fillRect(QRectF(p, QSizeF(1, 1)), ToQColor(color));
}

void TPainterDc::ExtFloodFill(TPoint point, TColorRef color, TFloodFillType type) {
  const QImage* image = RasterImage();
  // The fill reads the image's pixels, and the region found is later shifted back by whole units.
  // That works for a translated base transform but not for a scaled or turned one, for which the
  // call does nothing.
  if (image == nullptr || FBase.type() > QTransform::TxTranslate)
    return;
  // The seed needs FBase as well, since the image is searched in its own pixels.
  const QPointF seed = FBase.map(ToDeviceRounded(point));
  QRegion region = FloodFillRegion(
      *image,
      QPoint(static_cast<int>(std::lround(seed.x())), static_cast<int>(std::lround(seed.y()))),
      color, type);
  if (region.isEmpty())
    return;
  // Painting applies FBase again, so its offset is taken out first: with an offset of 50, a pixel
  // found at 60 is painted at 10 and lands on 60.
  region.translate(-static_cast<int>(std::lround(FBase.dx())),
                   -static_cast<int>(std::lround(FBase.dy())));
  QPainterPath area;
  area.addRegion(region);
  const bool smooth = std::exchange(FSmooth, false);  // a region has no edges to smooth
  Draw({area, area}, true, false);
  // Put back after Draw, whose ResetPainter is what reads the setting.
  FSmooth = smooth;
}

// --- Paths --------------------------------------------------------------------------------------

void TPainterDc::BeginPath() {
  FPathOpen = true;
  // Any earlier path that was not used is replaced by an empty one.
  FPath.emplace();
}

void TPainterDc::EndPath() {
  // The path itself is kept, ready to be drawn, changed or made into a clip; those calls do
  // nothing while the bracket is open.
  FPathOpen = false;
}

void TPainterDc::AbortPath() {
  FPathOpen = false;
  FPath.reset();
}

void TPainterDc::CloseFigure() {
  if (FPathOpen && FPath)
    FPath->closeSubpath();
}

// Uses the path up: a second call finds none and does nothing. Needs a bracket closed by EndPath.
void TPainterDc::DrawPath(bool fill, bool stroke) {
  if (FPathOpen || !FPath)
    return;
  QPainterPath path = *std::exchange(FPath, std::nullopt);
  // The fill mode in force now decides, not the one set while the path was built.
  path.setFillRule(FillRule());
  Draw({path, path}, fill, stroke);
}

void TPainterDc::FillPath() {
  DrawPath(true, false);
}

void TPainterDc::StrokePath() {
  DrawPath(false, true);
}

void TPainterDc::StrokeAndFillPath() {
  DrawPath(true, true);
}

void TPainterDc::FlattenPath() {
  if (FPathOpen || !FPath)
    return;
  QPainterPath flat;
  // Taking one polygon per subpath keeps separate figures apart while their curves become short
  // lines. The result stays the current path.
  for (const QPolygonF& polygon : FPath->toSubpathPolygons())
    flat.addPolygon(polygon);
  *FPath = flat;
}

void TPainterDc::WidenPath() {
  if (FPathOpen || !FPath)
    return;
  const std::optional<TDeviceStroke> stroke = CurrentStroke();
  QPainterPathStroker stroker;
  // The path becomes the outline of its own stroke, so filling it later paints the line. The pen's
  // width, cap and join are used but not its dashes; without a pen the width is 1.
  stroker.setWidth(stroke ? stroke->Width : 1);
  if (stroke) {
    stroker.setCapStyle(stroke->Pen.capStyle());
    stroker.setJoinStyle(stroke->Pen.joinStyle());
  }
  *FPath = stroker.createStroke(*FPath);
}

void TPainterDc::SelectClipPath(TRegionMode mode) {
  if (FPathOpen || !FPath)
    return;
  const QPainterPath path = *std::exchange(FPath, std::nullopt);
  // The outline is rounded to whole units because a region is made of whole pixels. The path is
  // used up, and the current fill mode decides what lies inside.
  CombineClip(FDc, QRegion(path.toFillPolygon().toPolygon(), FillRule()), mode);
  ApplyClip();
}

// --- Text ---------------------------------------------------------------------------------------

const TPainterDc::TFontCacheEntry& TPainterDc::CurrentFont() const {
  // One entry is kept, matched by font handle and both scales, so a new selection or mapping
  // rebuilds it. The returned reference holds until the entry is rebuilt or DeleteObject drops it.
  const double sx = FontScaleX(), sy = FontScaleY();
  if (FFontCache && FFontCache->Handle == FDc.Font && FFontCache->ScaleX == sx &&
      FFontCache->ScaleY == sy) {
    return *FFontCache;
  }
  const TGdiObject* object = FObjects.Find(FDc.Font);
  const auto* font = object != nullptr ? std::get_if<TLogFont>(object) : nullptr;
  // A missing handle, or one that is not a font, falls back to the system stock font.
  const TLogFont& lf =
      font != nullptr ? *font : std::get<TLogFont>(StockObject(TStockObject::SystemFont));
  // Must be the resolution the painter itself uses to turn points into pixels, or the text would
  // come out at another size.
  const int dpi = FPainter.device()->logicalDpiY();
  TFontCacheEntry& entry = FFontCache.emplace(TFontCacheEntry{
      FDc.Font, sx, sy, FontFromLogFont(lf, lf.Height * sy, lf.Width * sx, dpi), {}, 1});
  // Qt renders a font at a whole pixel size and keeps its glyphs; the exact size is a scale on
  // top, so the glyphs come from that cache. A raw font resized to the exact size would be a
  // new font engine, rendering every glyph afresh, on every call.
  entry.Glyphs = QRawFont::fromFont(entry.Font);
  // The test also guards the division. For example, 7.8 points at 96 dpi are 10.4 pixels, and
  // glyphs kept at 10 pixels need a scale of 1.04. Otherwise an empty raw font makes DrawGlyphRun
  // decline.
  if (entry.Glyphs.isValid() && entry.Glyphs.pixelSize() > 0)
    entry.GlyphScale = entry.Font.pointSizeF() * dpi / 72 / entry.Glyphs.pixelSize();
  else
    entry.Glyphs = QRawFont();
  return entry;
}

// Lays the text out along a horizontal baseline around the reference point, then turns and moves
// it with one local transform. Inside a path bracket the glyph outlines are recorded; otherwise
// backgrounds are painted first and the text over them.
void TPainterDc::ExtTextOut(TPoint point, std::uint32_t options, const std::optional<TRect>& rect,
                            QStringView text, std::span<const std::int32_t> dx) {
  // With this flag the advances come as pairs of x and y, so 5 characters need 10 values. The
  // length is checked up front because the loop below indexes without checks.
  const std::size_t stride = (options & text_out::Pdy) != 0 ? 2 : 1;
  if (!dx.empty() && dx.size() < text.size() * stride) {
    throw TGdiError("ExtTextOut has fewer advances than characters");
  }
  // In this mode the text starts at the current position and the given point is ignored.
  const bool updateCp = (FDc.TextAlign & text_align::UpdateCp) != 0;
  const QPointF origin = ToDevice(updateCp ? FDc.CurrentPosition : point);
  const TFontCacheEntry& fontEntry = CurrentFont();
  const QFont& font = fontEntry.Font;
  const QFontMetricsF metrics(font, FPainter.device());
  const double sx = FontScaleX(), sy = FontScaleY();

  // With advances, each character's pen position relative to the first, along the baseline and
  // downwards; without, Qt lays out the whole run.
  std::vector<QPointF> positions;
  double width = 0;
  if (dx.empty()) {
    width = metrics.horizontalAdvance(text.toString());
  } else {
    positions.reserve(static_cast<std::size_t>(text.size()));
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
      positions.push_back(pen);
      const auto at = static_cast<std::size_t>(i) * stride;
      // Vertical advances count upwards while the layout's y runs down, hence the minus. Advances
      // of 10 and 12 at scale 2 place the characters at 0 and 20 and give a width of 44.
      pen += QPointF(dx[at] * sx, stride == 2 ? -dx[at + 1] * sy : 0);
    }
    width = pen.x();
  }
  // Shifts the run against the reference point: a centred text 40 wide starts at -20.
  double x0 = 0;
  switch (FDc.TextAlign & text_align::HorizontalMask) {
    case text_align::Right:
      x0 = -width;
      break;
    case text_align::Center:
      x0 = -width / 2;
      break;
    default:
      break;
  }
  // The distance from the reference point down to the baseline: bottom alignment lifts the text by
  // the descent, and the default, top alignment, lowers it by the ascent.
  double baseline = 0;
  switch (FDc.TextAlign & text_align::VerticalMask) {
    case text_align::Baseline:
      break;
    case text_align::Bottom:
      baseline = -metrics.descent();
      break;
    default:
      baseline = metrics.ascent();
  }
  const TGdiObject* fontObject = FObjects.Find(FDc.Font);
  const auto* lf = fontObject != nullptr ? std::get_if<TLogFont>(fontObject) : nullptr;
  QTransform local;
  // Translating before rotating makes the text turn around its reference point rather than around
  // the page origin.
  local.translate(origin.x(), origin.y());
  // A world transform that turns the logical x axis turns the baseline with it, as GDI's
  // advanced graphics mode does; an axis that is only mirrored leaves the text upright.
  const QTransform mapping = Mapping();
  if (mapping.m12() != 0)
    local.rotate(std::atan2(mapping.m12(), mapping.m11()) * 180 / std::numbers::pi);
  // Escapement is in tenths of a degree counter-clockwise, while Qt turns clockwise on a y-down
  // page: 900 becomes -90 and the text runs upwards.
  if (lf != nullptr && lf->Escapement != 0)
    local.rotate(-lf->Escapement / 10.0);

  if (updateCp) {
    const double advance = (FDc.TextAlign & text_align::HorizontalMask) == text_align::Left ? width
                           : (FDc.TextAlign & text_align::HorizontalMask) == text_align::Right
                               ? -width
                               : 0;
    // The width is in device units, so it is divided by the scale: right-aligned text 40 wide at
    // scale 2 moves the position by -20, and centred text leaves it in place. The clamp keeps a
    // tiny scale from giving a number too large to round.
    FDc.CurrentPosition.X =
        ClampToInt32(FDc.CurrentPosition.X + std::llround(std::clamp(advance / sx, -1e9, 1e9)));
  }

  // The path holds device coordinates, so the outlines are mapped through the local transform.
  // Colours, background and the rectangle play no part here.
  if (FPathOpen) {
    QPainterPath glyphs;
    if (positions.empty()) {
      glyphs.addText(QPointF(x0, baseline), font, text.toString());
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
      glyphs.addText(QPointF(x0, baseline) + positions[i], font,
                     text.mid(static_cast<qsizetype>(i), 1).toString());
    }
    AppendToPath(local.map(glyphs));
    return;
  }

  // Every drawing call sets the painter up afresh, so only a clip of the text's own needs
  // undoing afterwards.
  ResetPainter();
  const bool clipped = rect && (options & text_out::Clipped) != 0;
  if (rect) {
    const QPainterPath box = DeviceRectPath(Mapping(), *rect);
    // Has to be painted before the transform changes below, as the box is already in device units.
    // This flag fills the rectangle; the background mode further down fills the cell behind the
    // text.
    if ((options & text_out::Opaque) != 0)
      FPainter.fillPath(box, ToQColor(FDc.BkColor));
    // Intersecting keeps the context's own clip in force; ApplyClip at the end removes the extra
    // one.
    if (clipped)
      FPainter.setClipPath(box, Qt::IntersectClip);
  }
  // Text coordinates pass through the local transform first and the painter's original transform
  // second.
  FPainter.setTransform(local * FBase);
  if (FDc.BkMode == TBkMode::Opaque) {
    FPainter.fillRect(
        QRectF(x0, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
        ToQColor(FDc.BkColor));
  }
  FPainter.setFont(font);
  FPainter.setPen(ToQColor(FDc.TextColor));
  if (dx.empty()) {
    FPainter.drawText(QPointF(x0, baseline), text.toString());
  } else if (!DrawGlyphRun(fontEntry, text, QPointF(x0, baseline), positions, width)) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      // A character outside the basic plane takes two units. Both are drawn together at the
      // position of the first, so the second is skipped.
      if (text[i].isLowSurrogate())
        continue;
      const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
      FPainter.drawText(QPointF(x0, baseline) + positions[static_cast<std::size_t>(i)],
                        text.mid(i, pair ? 2 : 1).toString());
    }
  }
  if (clipped)
    ApplyClip();
}

// Returns false before anything has been painted, so the caller can draw the whole text another
// way without doubling it.
bool TPainterDc::DrawGlyphRun(const TFontCacheEntry& font, QStringView text, QPointF origin,
                              const std::vector<QPointF>& positions, double width) {
  // One glyph per character, straight from the font's own table: no fallback fonts, so a
  // character the font lacks is drawn one by one through Qt's font matching instead.
  if (!font.Glyphs.isValid() ||
      (font.Font.stretch() != QFont::AnyStretch && font.Font.stretch() != QFont::Unstretched))
    return false;
  const QRawFont& raw = font.Glyphs;
  const double scale = font.GlyphScale;
  const QList<quint32> glyphs = raw.glyphIndexesForString(text.toString());
  // Positions and glyphs must match one to one, which fails when two units form one character.
  // Glyph 0 stands for a character the font lacks.
  if (glyphs.size() != text.size() || glyphs.contains(0u))
    return false;
  if (OnGlyphRun)
    OnGlyphRun(font.Font, glyphs);
  QList<QPointF> placed;
  placed.reserve(glyphs.size());
  // Divided here because the painter is scaled up below: at scale 1.04 a position of 20.8 becomes
  // 20 and lands on 20.8 again, while the glyphs grow to their exact size.
  for (const QPointF& p : positions)
    placed.push_back(p / scale);
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(placed);
  // The scaled transform is left on the painter; the next drawing call resets it.
  FPainter.setTransform(QTransform::fromScale(scale, scale) * FPainter.transform());
  FPainter.drawGlyphRun(origin / scale, run);
  // Qt puts a glyph run's own underline and strike-out off the baseline when the painter is
  // moved, so they are drawn here, across the advances as GDI draws them.
  const double thickness = std::max(raw.lineThickness(), 1 / scale);
  // The offset is measured downwards from the baseline to the middle of the line. The thickness is
  // at least 1 / scale, which is one device unit once the painter has scaled it.
  const auto drawLine = [&](double offset) {
    FPainter.fillRect(QRectF(origin.x() / scale, origin.y() / scale + offset - thickness / 2,
                             width / scale, thickness),
                      FPainter.pen().color());
  };
  if (font.Font.underline())
    drawLine(raw.underlinePosition());
  if (font.Font.strikeOut())
    drawLine(-raw.ascent() / 3);
  return true;
}

TSize TPainterDc::GetTextExtentPoint(QStringView text) const {
  const QFontMetricsF metrics(CurrentFont().Font, FPainter.device());
  // Qt measures in device units, so each direction is divided by its own scale to give logical
  // ones. The height is ascent plus descent without line spacing.
  return {static_cast<std::int32_t>(
              std::lround(metrics.horizontalAdvance(text.toString()) / FontScaleX())),
          static_cast<std::int32_t>(
              std::lround((metrics.ascent() + metrics.descent()) / FontScaleY()))};
}

TTextMetric TPainterDc::GetTextMetrics() const {
  const QFont font = CurrentFont().Font;
  const QFontMetricsF metrics(font, FPainter.device());
  const double sx = FontScaleX(), sy = FontScaleY();
  auto y = [&](double v) { return static_cast<std::int32_t>(std::lround(v / sy)); };
  auto x = [&](double v) { return static_cast<std::int32_t>(std::lround(v / sx)); };
  TTextMetric tm;
  tm.Ascent = y(metrics.ascent());
  tm.Descent = y(metrics.descent());
  // Added from the rounded parts so that the three fields agree: 10.4 and 3.4 give 10 + 3 = 13,
  // where rounding their sum would give 14.
  tm.Height = tm.Ascent + tm.Descent;
  // What the cell has beyond the em, with points turned into pixels first: 12 points at 96 dpi are
  // 16 pixels. It is held at 0 for fonts whose em is taller than the cell.
  tm.InternalLeading =
      std::max(0, tm.Height - y(font.pointSizeF() * FPainter.device()->logicalDpiY() / 72.0));
  tm.ExternalLeading = y(std::max(0.0, metrics.leading()));
  tm.AveCharWidth = x(metrics.averageCharWidth());
  tm.MaxCharWidth = x(metrics.maxWidth());
  tm.Weight = font.weight();
  tm.Italic = font.italic() ? 1 : 0;
  tm.Underlined = font.underline() ? 1 : 0;
  tm.StruckOut = font.strikeOut() ? 1 : 0;
  return tm;
}

// --- Bitmaps ------------------------------------------------------------------------------------

void TPainterDc::StretchDIBits(const TRect& dest, const TRect& source, const TDibView& dib,
                               std::uint32_t rop) {
  // Such an operation takes nothing from the bitmap, so it is passed on before the bitmap is
  // decoded.
  if (const std::optional<TRop2> patternOnly = PatternRopAsRop2(rop)) {
    PatBlt(dest, rop);
    return;
  }
  QImage image = CachedDibToImage(dib);
  // A zero source size would divide by zero below. Negative sizes pass, as they mean mirroring.
  // Inside a path bracket a bitmap adds nothing and is not drawn.
  if (source.Width() == 0 || source.Height() == 0 || dest.Width() == 0 || dest.Height() == 0 ||
      FPathOpen) {
    return;
  }
  // The source edges, in image coordinates from the top row, that land on the destination's
  // left/top and right/bottom edges; swapped edges on either side mirror.
  const double ax = source.Left, bx = source.Right;
  const double height = image.height();
  const bool bottomUp = dib.Header.Height > 0;
  // In a bottom-up bitmap the source rows count from the lowest one: with a height of 100, Top 0
  // and Bottom 30 select image rows 70 to 100.
  const double ay = bottomUp ? height - source.Bottom : source.Top;
  const double by = bottomUp ? height - source.Top : source.Bottom;
  const double scaleX = double(dest.Width()) / (bx - ax);
  const double scaleY = double(dest.Height()) / (by - ay);
  // Places source edge ax on dest.Left: 50 columns from 10 stretched to 100 units at 0 give a
  // scale of 2 and an offset of -20, so column 10 lands on 0. Swapped edges make the scale
  // negative.
  const QTransform imageToLogical(scaleX, 0, 0, scaleY, dest.Left - ax * scaleX,
                                  dest.Top - ay * scaleY);
  // Put in order here because the mirroring is already in the transform; the same rectangle serves
  // as source and target.
  const QRectF from = QRectF(QPointF(ax, ay), QPointF(bx, by)).normalized();

  std::optional<QPainter::CompositionMode> mode;
  if (FRasterOps) {
    mode = CompositionModeOfSourceRop(rop);
  } else {
    // Without raster operations the effect is imitated as it would look on white paper, by
    // changing the image itself and then painting it normally.
    switch (SourceOnPaper(rop)) {
      case TSourceOnPaper::Skip:
        return;
      case TSourceOnPaper::Inverted:
        // QImage separates shared pixels before changing them, so another copy of this image keeps
        // its colours.
        image.invertPixels();
        break;
      case TSourceOnPaper::WhiteIsClear:
        image = ClearPixelsOf(image, qRgb(255, 255, 255));
        break;
      case TSourceOnPaper::BlackIsClear:
        image = ClearPixelsOf(image, qRgb(0, 0, 0));
        break;
      case TSourceOnPaper::Copy:
        break;
    }
  }
  ResetPainter();
  // Points go from image to logical to device coordinates and last through the painter's original
  // transform; the order of the factors must stay so.
  FPainter.setTransform(imageToLogical * Mapping() * FBase);
  if (mode)
    FPainter.setCompositionMode(*mode);
  FPainter.drawImage(from, image, from);
  FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Comment records draw nothing, so their data is ignored.
void TPainterDc::GdiComment(std::span<const std::uint8_t> /*data*/) {}

}  // namespace quenda::gdi
