/*
 * Implements a device context that draws nothing: drawing calls are appended as EMF records to a
 * byte buffer. The recorder keeps its own model of the context, with mapping, selected objects,
 * clipping and current position, so that queries and text measurement can answer and the device
 * bounds of the drawing can be gathered on the way. The constructor reserves a header record that
 * is mostly zeros, BeginRecord and EndRecord frame the records after it, and Finish appends the
 * end record, patches the totals into the header and hands the bytes over. After that, writing a
 * record throws.
 */
#include "platform/emf/emf_recorder.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>

#include "platform/emf/emf_records.h"
#include "platform/emf/record_sequence_check.h"
#include "platform/emf/saturating_round.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/log_font.h"

namespace quenda::emf {

namespace {

using gdi::TPoint;
using gdi::TRect;
using gdi::TSize;

constexpr std::uint32_t kGmCompatible = 1;
// Bytes before the string: 8 of type and size, 16 of bounds, 12 of mode and scales, 8 of reference
// point, 12 of count, string offset and options, a 16-byte rectangle and the 4-byte offset of the
// advances. Offsets count from the record's start, so this must match what ExtTextOut writes.
constexpr std::uint32_t kTextRecordFixedSize = 76;
// Prefix, bounds and fourteen more 32-bit fields: 8 + 16 + 56. The bitmap header follows directly.
constexpr std::uint32_t kStretchDibitsFixedSize = 80;
constexpr std::uint32_t kBitBltFixedSize = 100;
constexpr std::uint32_t kRegionHeaderSize = 32;
constexpr std::uint32_t kRegionRectangles = 1;
constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
// EMR_EXTCREATEFONTINDIRECTW as GDI writes it: LOGFONTW, full name, style, version, style
// size, match, reserved, vendor, culture, PANOSE and padding.
constexpr std::uint32_t kLogFontPanoseSize = 320;
// What CreateFontIndirect fills from the font: five 32-bit numbers, eight single bytes and 32
// UTF-16 units of face name, 20 + 8 + 64.
constexpr std::uint32_t kLogFontSize = 92;
constexpr double kHundredthsOfMmPerInch = 2540;
constexpr double kMicrometresPerInch = 25400;
// What a metafile context answers for its raster abilities: it can record all of them.
constexpr std::int32_t kRecordedRasterCaps =
    gdi::raster_caps::BitBlt | gdi::raster_caps::StretchBlt | gdi::raster_caps::StretchDib |
    gdi::raster_caps::DiBitsToDevice | gdi::raster_caps::FloodFill;

bool FitsInt16(std::span<const TPoint> points) {
  return std::all_of(points.begin(), points.end(), [](const TPoint& p) {
    return p.X >= std::numeric_limits<std::int16_t>::min() &&
           p.X <= std::numeric_limits<std::int16_t>::max() &&
           p.Y >= std::numeric_limits<std::int16_t>::min() &&
           p.Y <= std::numeric_limits<std::int16_t>::max();
  });
}

std::uint32_t TotalOf(std::span<const TPoint> points, std::span<const std::uint32_t> counts) {
  // Summed in 64 bits, so counts that would wrap around in 32 bits cannot pass for the right
  // total.
  std::uint64_t total = 0;
  for (const std::uint32_t c : counts) {
    total += c;
  }
  if (total != points.size()) {
    throw gdi::TGdiError("The polygon point counts do not add up to the points given");
  }
  return static_cast<std::uint32_t>(total);
}

// The length of a mapped unit vector, which is the scale along one logical axis even under
// rotation: for a quarter turn m11 is 0 and m12 is 1, and the scale is still 1.
double AxisScale(double a, double b) {
  return std::hypot(a, b);
}

}  // namespace

// Describes the primary screen as the reference device. The size in millimetres is derived from
// the resolution, not asked of the screen, so that the two agree: 1920 pixels at 96 per inch are
// 508 mm.
gdi::TDeviceMetrics ScreenReferenceDevice() {
  gdi::TDeviceMetrics m;
  m.HorzRes = 1920;
  m.VertRes = 1080;
  // A screen can be asked for only under a QGuiApplication; without one the preset 1920 by 1080
  // and the default resolution remain.
  if (const QScreen* screen =
          qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
              ? QGuiApplication::primaryScreen()
              : nullptr) {
    m.LogPixelsX = static_cast<std::int32_t>(std::lround(screen->logicalDotsPerInchX()));
    m.LogPixelsY = static_cast<std::int32_t>(std::lround(screen->logicalDotsPerInchY()));
    m.HorzRes = screen->size().width();
    m.VertRes = screen->size().height();
  }
  m.HorzSizeMm = static_cast<std::int32_t>(std::lround(m.HorzRes * 25.4 / m.LogPixelsX));
  m.VertSizeMm = static_cast<std::int32_t>(std::lround(m.VertRes * 25.4 / m.LogPixelsY));
  m.PhysicalWidth = m.HorzRes;
  m.PhysicalHeight = m.VertRes;
  return m;
}

// Checks the reference device, then writes the header record with its description and leaves the
// rest to Finish. FSlots starts with one entry because index 0 of an EMF object table stands for
// the metafile itself, so handles begin at 1.
TEmfRecorder::TEmfRecorder(const gdi::TDeviceMetrics& reference, const QString& createdBy,
                           const QString& description, const std::optional<TRect>& frame)
    : FReference(reference),
      FResolution{reference.LogPixelsX, reference.LogPixelsY},
      FFrame(frame),
      FMeasureDevice(1, 1, QImage::Format_RGB32),
      FSlots(1) {
  if (reference.LogPixelsX <= 0 || reference.LogPixelsY <= 0 || reference.HorzRes <= 0 ||
      reference.VertRes <= 0) {
    throw gdi::TGdiError("The reference device has no resolution or size");
  }
  // Gives the one-pixel measuring image the reference resolution, so that Qt's font metrics follow
  // that device and not the screen. 96 pixels per inch are 3780 per metre.
  FMeasureDevice.setDotsPerMeterX(static_cast<int>(std::lround(reference.LogPixelsX / 0.0254)));
  FMeasureDevice.setDotsPerMeterY(static_cast<int>(std::lround(reference.LogPixelsY / 0.0254)));
  // Creator and description are each ended by a NUL, with one more to close the block: "ab" and
  // "c" make 6 UTF-16 units. With neither given there is no block and its offset is written as 0.
  const QString text = createdBy.isEmpty() && description.isEmpty()
                           ? QString()
                           : createdBy + QChar(0) + description + QChar(0) + QChar(0);
  const std::uint64_t start = BeginRecord(EMR_HEADER);
  FWriter.Zeros(kHeaderExtension2Size - kRecordPrefixSize);  // filled in by Finish
  for (const QChar c : text) {
    FWriter.U16(c.unicode());
  }
  EndRecord(start);
  FHeaderSize = static_cast<std::uint32_t>(FData.size());
  // The header starts at byte 0, so patch positions equal the field offsets of the EMF header. The
  // length at 60 counts UTF-16 units, not bytes.
  FWriter.PatchU32(60, static_cast<std::uint32_t>(text.size()));
  FWriter.PatchU32(64, text.isEmpty() ? 0 : kHeaderExtension2Size);
}

// --- Record writing ---------------------------------------------------------------------------

std::uint64_t TEmfRecorder::BeginRecord(std::uint32_t type) {
  CheckOpen();
  const std::uint64_t start = FWriter.Position();
  FWriter.U32(type);
  FWriter.U32(0);
  return start;
}

// A size is a multiple of four and includes the 8 bytes of type and size. A comment with 5 data
// bytes takes 8 + 4 + 5 = 17 and is padded to 20. FRecords also counts the header and the end
// record, as the header's total requires.
void TEmfRecorder::EndRecord(std::uint64_t start) {
  FWriter.PadTo4();
  FWriter.PatchU32(start + 4, static_cast<std::uint32_t>(FWriter.Position() - start));
  ++FRecords;
}

void TEmfRecorder::WriteValueRecord(std::uint32_t type, std::uint32_t value) {
  const std::uint64_t start = BeginRecord(type);
  FWriter.U32(value);
  EndRecord(start);
}

void TEmfRecorder::WritePointRecord(std::uint32_t type, TPoint point) {
  const std::uint64_t start = BeginRecord(type);
  FWriter.I32(point.X);
  FWriter.I32(point.Y);
  EndRecord(start);
}

void TEmfRecorder::WriteRect(const TRect& rect) {
  FWriter.I32(rect.Left);
  FWriter.I32(rect.Top);
  FWriter.I32(rect.Right);
  FWriter.I32(rect.Bottom);
}

void TEmfRecorder::WriteRectRecord(std::uint32_t type, const TRect& rect) {
  const std::uint64_t start = BeginRecord(type);
  WriteRect(rect);
  EndRecord(start);
}

// `start` and `end` only give directions from the centre, so they may lie far outside and do not
// count toward the bounds; the whole box does, even for a short arc.
void TEmfRecorder::WriteArcRecord(std::uint32_t type, const TRect& box, TPoint start, TPoint end) {
  AddBounds(DeviceBoxOf(box), true);
  const std::uint64_t at = BeginRecord(type);
  WriteRect(box);
  FWriter.I32(start.X);
  FWriter.I32(start.Y);
  FWriter.I32(end.X);
  FWriter.I32(end.Y);
  EndRecord(at);
}

void TEmfRecorder::WriteXForm(const gdi::TXForm& x) {
  for (const float v : {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy}) {
    FWriter.F32(v);
  }
}

// Rounds outward, so a pixel covered in part is counted: 1.2 to 3.1 becomes 1 to 4.
void TEmfRecorder::WriteDeviceBounds(const QRectF& device) {
  WriteRect({RoundToInt32(std::floor(device.left())), RoundToInt32(std::floor(device.top())),
             RoundToInt32(std::ceil(device.right())), RoundToInt32(std::ceil(device.bottom()))});
}

// The 16-bit forms halve the size of typical pages; the record types differ by a fixed step.
void TEmfRecorder::WritePoly(std::uint32_t type, std::span<const TPoint> points) {
  const QRectF box = DeviceBoxOf(points);
  AddBounds(box, true);
  // One point outside the 16-bit range keeps the whole record in the 32-bit form. Otherwise
  // EMR_POLYLINE, 4, becomes EMR_POLYLINE16, 87, and 100 points take 400 bytes instead of 800.
  const bool small = FitsInt16(points);
  const std::uint64_t start =
      BeginRecord(small ? type + (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type);
  WriteDeviceBounds(box);
  FWriter.U32(static_cast<std::uint32_t>(points.size()));
  for (const TPoint& p : points) {
    if (small) {
      FWriter.I16(static_cast<std::int16_t>(p.X));
      FWriter.I16(static_cast<std::int16_t>(p.Y));
    } else {
      FWriter.I32(p.X);
      FWriter.I32(p.Y);
    }
  }
  EndRecord(start);
}

void TEmfRecorder::WritePolyPoly(std::uint32_t type, std::span<const TPoint> points,
                                 std::span<const std::uint32_t> counts) {
  // Checked before anything is touched, so mismatched counts leave neither a half-written record
  // nor wider bounds.
  const std::uint32_t total = TotalOf(points, counts);
  const QRectF box = DeviceBoxOf(points);
  AddBounds(box, true);
  const bool small = FitsInt16(points);
  const std::uint64_t start =
      BeginRecord(small ? type + (EMR_POLYPOLYLINE16 - EMR_POLYPOLYLINE) : type);
  WriteDeviceBounds(box);
  FWriter.U32(static_cast<std::uint32_t>(counts.size()));
  FWriter.U32(total);
  for (const std::uint32_t c : counts) {
    FWriter.U32(c);
  }
  for (const TPoint& p : points) {
    if (small) {
      FWriter.I16(static_cast<std::int16_t>(p.X));
      FWriter.I16(static_cast<std::int16_t>(p.Y));
    } else {
      FWriter.I32(p.X);
      FWriter.I32(p.Y);
    }
  }
  EndRecord(start);
}

// A pattern fill has no record of its own in EMF; it is a block transfer whose bitmap offsets and
// sizes stay zero. The pen plays no part, so the bounds are not widened for it.
void TEmfRecorder::WritePatBlt(const TRect& rect, std::uint32_t rop) {
  const QRectF box = DeviceBoxOf(rect);
  AddBounds(box, false);
  const std::uint64_t start = BeginRecord(EMR_BITBLT);
  WriteDeviceBounds(box);
  FWriter.I32(rect.Left);
  FWriter.I32(rect.Top);
  FWriter.I32(static_cast<std::int32_t>(rect.Width()));
  FWriter.I32(static_cast<std::int32_t>(rect.Height()));
  FWriter.U32(rop);
  FWriter.Zeros(8);  // source origin
  WriteXForm({});
  FWriter.Zeros(kBitBltFixedSize - 76);  // background colour, usage, no bitmap
  EndRecord(start);
}

// Methods that change the model before they write call this first, because BeginRecord's own check
// would come too late for them.
void TEmfRecorder::CheckOpen() const {
  if (FFinished) {
    throw gdi::TGdiError("The metafile recording has ended");
  }
}

// --- Bounds -----------------------------------------------------------------------------------

QRectF TEmfRecorder::DeviceBoxOf(std::span<const TPoint> logical) const {
  if (logical.empty()) {
    return {};
  }
  const QTransform m = gdi::LogicalToDevice(FDc);
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(logical.size()));
  for (const TPoint& p : logical) {
    polygon.append(QPointF(p.X, p.Y));
  }
  return m.map(polygon).boundingRect();
}

QRectF TEmfRecorder::DeviceBoxOf(const TRect& logical) const {
  return DeviceBoxOf(
      QRectF(QPointF(logical.Left, logical.Top), QPointF(logical.Right, logical.Bottom)));
}

// Maps the corners as a polygon and boxes the result, so rotation is covered: a unit square turned
// by 45 degrees needs a box 1.41 wide.
QRectF TEmfRecorder::DeviceBoxOf(const QRectF& logical) const {
  return gdi::LogicalToDevice(FDc).map(QPolygonF(logical)).boundingRect();
}

// How far the current pen reaches beyond an outline, in device pixels. FindObject may return null,
// which get_if accepts, and the width then stays 0. An extended pen that is not geometric counts
// as 0 too, since cosmetic lines are one device pixel wide.
double TEmfRecorder::PenHalfWidth() const {
  const gdi::TGdiObject* pen = FindObject(FDc.Pen);
  double width = 0;
  if (const auto* p = std::get_if<gdi::TLogPen>(pen)) {
    width = p->Width.X;
  } else if (const auto* e = std::get_if<gdi::TExtLogPen>(pen)) {
    width = (e->Style & gdi::pen_style::TypeMask) == gdi::pen_style::Geometric ? e->Width : 0;
  }
  // A one-pixel pen stays inside the shape's pixels; wider ones straddle the outline.
  const QTransform m = gdi::LogicalToDevice(FDc);
  // A width of 5 at scale 1 gives (5 - 1) / 2 = 2, at scale 2 it gives 4.5, and a width of 0 gives
  // 0.
  return (std::max(1.0, width * AxisScale(m.m11(), m.m12())) - 1) / 2;
}

// Boxes of lines have no height or width, so they are kept as edges, not as QRectF (whose
// union drops empty rectangles).
void TEmfRecorder::AddBounds(const QRectF& device, bool withPen) {
  const double grow = withPen ? PenHalfWidth() : 0;
  const QRectF box = device.normalized();
  const TBounds added{box.left() - grow, box.top() - grow, box.right() + grow, box.bottom() + grow};
  // The first box is taken as it stands; starting from zeros would pull the origin into the
  // bounds.
  if (!FBounds) {
    FBounds = added;
    return;
  }
  FBounds->Left = std::min(FBounds->Left, added.Left);
  FBounds->Top = std::min(FBounds->Top, added.Top);
  FBounds->Right = std::max(FBounds->Right, added.Right);
  FBounds->Bottom = std::max(FBounds->Bottom, added.Bottom);
}

// --- Device and mapping -----------------------------------------------------------------------

std::int32_t TEmfRecorder::GetDeviceCaps(gdi::TDeviceCap cap) const {
  switch (cap) {
    case gdi::TDeviceCap::Technology:
      return FReference.Technology;
    case gdi::TDeviceCap::HorzSize:
      return FReference.HorzSizeMm;
    case gdi::TDeviceCap::VertSize:
      return FReference.VertSizeMm;
    case gdi::TDeviceCap::HorzRes:
      return FReference.HorzRes;
    case gdi::TDeviceCap::VertRes:
      return FReference.VertRes;
    case gdi::TDeviceCap::BitsPixel:
      return 32;
    case gdi::TDeviceCap::Planes:
      return 1;
    case gdi::TDeviceCap::NumColors:
      return -1;
    case gdi::TDeviceCap::RasterCaps:
      return kRecordedRasterCaps;
    case gdi::TDeviceCap::LogPixelsX:
      return FReference.LogPixelsX;
    case gdi::TDeviceCap::LogPixelsY:
      return FReference.LogPixelsY;
    case gdi::TDeviceCap::PhysicalWidth:
      return FReference.PhysicalWidth;
    case gdi::TDeviceCap::PhysicalHeight:
      return FReference.PhysicalHeight;
    case gdi::TDeviceCap::PhysicalOffsetX:
      return FReference.PhysicalOffsetX;
    case gdi::TDeviceCap::PhysicalOffsetY:
      return FReference.PhysicalOffsetY;
  }
  return 0;
}

// Record first, model second: once recording has ended, the write throws and FDc still holds the
// old mode.
gdi::TMapMode TEmfRecorder::SetMapMode(gdi::TMapMode mode) {
  const gdi::TMapMode old = FDc.MapMode;
  WriteValueRecord(EMR_SETMAPMODE, static_cast<std::uint32_t>(mode));
  gdi::ApplyMapMode(FDc, mode, FResolution);
  return old;
}

// An extent counts only if the current mapping mode accepts it. A refused one is not recorded, so
// a player's mapping stays equal to this model. The old extent is copied before the apply step can
// overwrite it.
TSize TEmfRecorder::SetExtent(std::uint32_t type, TSize extent, bool window) {
  TSize& field = window ? FDc.WindowExt : FDc.ViewportExt;
  const TSize old = field;
  if (window ? gdi::ApplyWindowExt(FDc, extent, FResolution)
             : gdi::ApplyViewportExt(FDc, extent, FResolution)) {
    WritePointRecord(type, {extent.cx, extent.cy});
  }
  return old;
}

TPoint TEmfRecorder::SetOrigin(std::uint32_t type, TPoint origin, TPoint& field) {
  WritePointRecord(type, origin);
  return std::exchange(field, origin);
}

// Records the factors, not the resulting extent, so a player repeats the arithmetic on its own
// extent. The work is done on a copy; a failed scaling changes nothing, writes nothing and returns
// the current extent.
TSize TEmfRecorder::ScaleExtent(std::uint32_t type, std::int32_t xNum, std::int32_t xDenom,
                                std::int32_t yNum, std::int32_t yDenom, bool window) {
  const TSize old = window ? FDc.WindowExt : FDc.ViewportExt;
  TSize scaled = old;
  if (gdi::ScaleExtent(scaled, xNum, xDenom, yNum, yDenom) &&
      (window ? gdi::ApplyWindowExt(FDc, scaled, FResolution)
              : gdi::ApplyViewportExt(FDc, scaled, FResolution))) {
    const std::uint64_t start = BeginRecord(type);
    for (const std::int32_t v : {xNum, xDenom, yNum, yDenom}) {
      FWriter.I32(v);
    }
    EndRecord(start);
  }
  return old;
}

TSize TEmfRecorder::SetWindowExt(TSize extent) {
  return SetExtent(EMR_SETWINDOWEXTEX, extent, true);
}

TPoint TEmfRecorder::SetWindowOrg(TPoint origin) {
  return SetOrigin(EMR_SETWINDOWORGEX, origin, FDc.WindowOrg);
}

TSize TEmfRecorder::SetViewportExt(TSize extent) {
  return SetExtent(EMR_SETVIEWPORTEXTEX, extent, false);
}

TPoint TEmfRecorder::SetViewportOrg(TPoint origin) {
  return SetOrigin(EMR_SETVIEWPORTORGEX, origin, FDc.ViewportOrg);
}

TSize TEmfRecorder::ScaleWindowExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                                   std::int32_t yDenom) {
  return ScaleExtent(EMR_SCALEWINDOWEXTEX, xNum, xDenom, yNum, yDenom, true);
}

TSize TEmfRecorder::ScaleViewportExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum,
                                     std::int32_t yDenom) {
  return ScaleExtent(EMR_SCALEVIEWPORTEXTEX, xNum, xDenom, yNum, yDenom, false);
}

void TEmfRecorder::SetWorldTransform(const gdi::TXForm& xform) {
  const std::uint64_t start = BeginRecord(EMR_SETWORLDTRANSFORM);
  WriteXForm(xform);
  EndRecord(start);
  FDc.World = xform;
}

// The record carries just the change, while the model holds the combined transform that later
// bounds and conversions need.
void TEmfRecorder::ModifyWorldTransform(const gdi::TXForm& xform, gdi::TWorldTransformMode mode) {
  const std::uint64_t start = BeginRecord(EMR_MODIFYWORLDTRANSFORM);
  WriteXForm(xform);
  FWriter.U32(static_cast<std::uint32_t>(mode));
  EndRecord(start);
  gdi::ApplyModifyWorldTransform(FDc, xform, mode);
}

void TEmfRecorder::LPtoDP(std::span<TPoint> points) const {
  const QTransform m = gdi::LogicalToDevice(FDc);
  for (TPoint& p : points) {
    const QPointF d = m.map(QPointF(p.X, p.Y));
    p = {RoundToInt32(d.x()), RoundToInt32(d.y())};
  }
}

void TEmfRecorder::DPtoLP(std::span<TPoint> points) const {
  bool invertible = false;
  // For a singular mapping Qt returns the identity, so the points then come back unchanged.
  const QTransform m = gdi::LogicalToDevice(FDc).inverted(&invertible);
  for (TPoint& p : points) {
    const QPointF l = m.map(QPointF(p.X, p.Y));
    p = {RoundToInt32(l.x()), RoundToInt32(l.y())};
  }
}

// --- State ------------------------------------------------------------------------------------

std::int32_t TEmfRecorder::SaveDC() {
  // Deeper nesting than readers accept would make a metafile nobody can play.
  if (FSaved.Depth() >= kMaxSaveDepth) {
    throw gdi::TGdiError("SaveDC nests deeper than a metafile may");
  }
  const std::uint64_t start = BeginRecord(EMR_SAVEDC);
  EndRecord(start);
  return FSaved.Save(FDc);
}

bool TEmfRecorder::RestoreDC(std::int32_t level) {
  // Needed here because FSaved.Restore changes FDc before the record write could throw.
  CheckOpen();
  if (!FSaved.Restore(level, FDc)) {
    return false;
  }
  // A negative level keeps its bit pattern: -1 is stored as 0xFFFFFFFF, and the player's cast
  // turns it back into -1. A refused level has returned above and leaves no record.
  WriteValueRecord(EMR_RESTOREDC, static_cast<std::uint32_t>(level));
  return true;
}

// Shared by attributes whose record holds one 32-bit value. The write comes first, as it may
// throw; the exchange then returns the previous value, as GDI's setters do.
template <class T>
T TEmfRecorder::SetAttribute(std::uint32_t type, T& field, T value) {
  WriteValueRecord(type, static_cast<std::uint32_t>(value));
  return std::exchange(field, value);
}

gdi::TRop2 TEmfRecorder::SetROP2(gdi::TRop2 rop) {
  return SetAttribute(EMR_SETROP2, FDc.Rop2, rop);
}

gdi::TBkMode TEmfRecorder::SetBkMode(gdi::TBkMode mode) {
  return SetAttribute(EMR_SETBKMODE, FDc.BkMode, mode);
}

gdi::TColorRef TEmfRecorder::SetBkColor(gdi::TColorRef color) {
  return SetAttribute(EMR_SETBKCOLOR, FDc.BkColor, color);
}

gdi::TColorRef TEmfRecorder::SetTextColor(gdi::TColorRef color) {
  return SetAttribute(EMR_SETTEXTCOLOR, FDc.TextColor, color);
}

std::uint32_t TEmfRecorder::SetTextAlign(std::uint32_t align) {
  return SetAttribute(EMR_SETTEXTALIGN, FDc.TextAlign, align);
}

gdi::TPolyFillMode TEmfRecorder::SetPolyFillMode(gdi::TPolyFillMode mode) {
  return SetAttribute(EMR_SETPOLYFILLMODE, FDc.PolyFillMode, mode);
}

gdi::TStretchBltMode TEmfRecorder::SetStretchBltMode(gdi::TStretchBltMode mode) {
  return SetAttribute(EMR_SETSTRETCHBLTMODE, FDc.StretchBltMode, mode);
}

gdi::TArcDirection TEmfRecorder::SetArcDirection(gdi::TArcDirection direction) {
  return SetAttribute(EMR_SETARCDIRECTION, FDc.ArcDirection, direction);
}

// The model keeps the limit unrounded while the file gets it cut to a whole number: 2.5 is stored
// as 2, and a negative limit as 0.
float TEmfRecorder::SetMiterLimit(float limit) {
  // The record holds a whole number, as GDI writes it.
  WriteValueRecord(EMR_SETMITERLIMIT, static_cast<std::uint32_t>(std::max(0.0f, limit)));
  return std::exchange(FDc.MiterLimit, limit);
}

TPoint TEmfRecorder::SetBrushOrg(TPoint origin) {
  return SetOrigin(EMR_SETBRUSHORGEX, origin, FDc.BrushOrg);
}

// --- Clipping ---------------------------------------------------------------------------------

void TEmfRecorder::IntersectClipRect(const TRect& logical) {
  WriteRectRecord(EMR_INTERSECTCLIPRECT, logical);
  gdi::CombineClip(FDc, gdi::DeviceRegionOfLogicalRect(FDc, logical), gdi::TRegionMode::And);
}

void TEmfRecorder::ExcludeClipRect(const TRect& logical) {
  WriteRectRecord(EMR_EXCLUDECLIPRECT, logical);
  gdi::CombineClip(FDc, gdi::DeviceRegionOfLogicalRect(FDc, logical), gdi::TRegionMode::Diff);
}

// Records the rectangles as given and mirrors the result in FDc.Clip. Copy without rectangles
// means no clipping, whereas Copy with one empty rectangle means that nothing can be drawn; the
// two have to stay apart.
void TEmfRecorder::ExtSelectClipRgn(std::span<const TRect> deviceRects, gdi::TRegionMode mode) {
  // Keeps 32 + 16 * count within 32 bits; the limit comes to 268435453 rectangles.
  if (deviceRects.size() > (std::numeric_limits<std::uint32_t>::max() - kRegionHeaderSize) / 16) {
    throw gdi::TGdiError("The clip region has too many rectangles");
  }
  const auto count = static_cast<std::uint32_t>(deviceRects.size());
  QRegion region;
  TRect bound{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
              std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  for (const TRect& r : deviceRects) {
    const TRect n = r.Normalized();
    bound = {std::min(bound.Left, n.Left), std::min(bound.Top, n.Top),
             std::max(bound.Right, n.Right), std::max(bound.Bottom, n.Bottom)};
    if (!n.IsEmpty()) {
      // A QRect built from two points includes the second, hence the minus one: edges 0 and 10
      // give a width of 10.
      region += QRect(QPoint(n.Left, n.Top), QPoint(n.Right - 1, n.Bottom - 1));
    }
  }
  const std::uint64_t start = BeginRecord(EMR_EXTSELECTCLIPRGN);
  // Two rectangles need 32 + 32 = 64 bytes of region data. Without rectangles the size is 0 and no
  // region header follows.
  FWriter.U32(count == 0 ? 0 : kRegionHeaderSize + 16 * count);
  FWriter.U32(static_cast<std::uint32_t>(mode));
  if (count != 0) {
    FWriter.U32(kRegionHeaderSize);
    FWriter.U32(kRegionRectangles);
    FWriter.U32(count);
    FWriter.U32(16 * count);
    WriteRect(bound);
    for (const TRect& r : deviceRects) {
      WriteRect(r);
    }
  }
  EndRecord(start);
  if (mode == gdi::TRegionMode::Copy && count == 0) {
    FDc.Clip.reset();
  } else if (mode == gdi::TRegionMode::Copy) {
    FDc.Clip = region;
  } else {
    gdi::CombineClip(FDc, region, mode);
  }
}

void TEmfRecorder::OffsetClipRgn(std::int32_t dx, std::int32_t dy) {
  WritePointRecord(EMR_OFFSETCLIPRGN, {dx, dy});
  if (FDc.Clip) {
    const QTransform m = gdi::PageTransform(FDc);
    FDc.Clip->translate(static_cast<int>(std::lround(dx * m.m11())),
                        static_cast<int>(std::lround(dy * m.m22())));
  }
}

// Answers in logical coordinates; without a clip region it covers the whole reference device. The
// far corner is left plus width because QRect::right() is one less, and the result is normalized
// since a mapping with y pointing up swaps top and bottom.
TRect TEmfRecorder::GetClipBox() const {
  const QRect device =
      FDc.Clip ? FDc.Clip->boundingRect() : QRect(0, 0, FReference.HorzRes, FReference.VertRes);
  TPoint corners[] = {{device.left(), device.top()},
                      {device.left() + device.width(), device.top() + device.height()}};
  DPtoLP(corners);
  return TRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y}.Normalized();
}

// --- Objects ----------------------------------------------------------------------------------

std::uint32_t TEmfRecorder::AddObject(gdi::TGdiObject object) {
  // GDI reuses the lowest free slot, which keeps the header's handle count small.
  std::size_t slot = 1;
  while (slot < FSlots.size() && FSlots[slot]) {
    ++slot;
  }
  // The highest slot handed out is 65534, so the table has at most 65535 entries and fits the
  // header's 16-bit handle count.
  if (slot >= std::numeric_limits<std::uint16_t>::max()) {
    throw gdi::TGdiError("The metafile's object table is full");
  }
  if (slot == FSlots.size()) {
    FSlots.emplace_back();
  }
  FSlots[slot] = std::move(object);
  return static_cast<std::uint32_t>(slot);
}

// Looks a handle up without throwing; an unknown or deleted one gives null. Stock handles carry a
// marker bit with the stock number below it, and numbers past the last stock object are refused.
const gdi::TGdiObject* TEmfRecorder::FindObject(gdi::TGdiHandle handle) const {
  const auto value = static_cast<std::uint32_t>(handle);
  if (gdi::IsStockHandle(handle)) {
    const auto stock = static_cast<gdi::TStockObject>(value & ~gdi::kStockHandleBit);
    return value - gdi::kStockHandleBit <= static_cast<std::uint32_t>(gdi::TStockObject::DcPen)
               ? &gdi::StockObject(stock)
               : nullptr;
  }
  return value < FSlots.size() && FSlots[value] ? &*FSlots[value] : nullptr;
}

const gdi::TGdiObject& TEmfRecorder::Selected(gdi::TGdiHandle handle) const {
  if (const gdi::TGdiObject* object = FindObject(handle)) {
    return *object;
  }
  throw gdi::TGdiError("Unknown object handle " +
                       std::to_string(static_cast<std::uint32_t>(handle)));
}

gdi::TGdiHandle TEmfRecorder::CreatePen(const gdi::TLogPen& pen) {
  // Has to precede AddObject, which would otherwise fill a slot for an object whose record cannot
  // be written. The other Create methods do the same.
  CheckOpen();
  const std::uint32_t slot = AddObject(pen);
  const std::uint64_t start = BeginRecord(EMR_CREATEPEN);
  FWriter.U32(slot);
  FWriter.U32(pen.Style);
  FWriter.I32(pen.Width.X);
  FWriter.I32(pen.Width.Y);
  FWriter.U32(pen.Color);
  EndRecord(start);
  return gdi::TGdiHandle{slot};
}

gdi::TGdiHandle TEmfRecorder::ExtCreatePen(const gdi::TExtLogPen& pen) {
  CheckOpen();
  const std::uint32_t slot = AddObject(pen);
  const std::uint64_t start = BeginRecord(EMR_EXTCREATEPEN);
  FWriter.U32(slot);
  FWriter.Zeros(16);  // no pattern bitmap
  FWriter.U32(pen.Style);
  FWriter.U32(pen.Width);
  FWriter.U32(static_cast<std::uint32_t>(pen.Brush.Style));
  FWriter.U32(pen.Brush.Color);
  FWriter.U32(static_cast<std::uint32_t>(pen.Brush.Hatch));
  FWriter.U32(static_cast<std::uint32_t>(pen.StyleEntries.size()));
  for (const std::uint32_t entry : pen.StyleEntries) {
    FWriter.U32(entry);
  }
  EndRecord(start);
  return gdi::TGdiHandle{slot};
}

gdi::TGdiHandle TEmfRecorder::CreateBrushIndirect(const gdi::TLogBrush& brush) {
  CheckOpen();
  const std::uint32_t slot = AddObject(brush);
  const std::uint64_t start = BeginRecord(EMR_CREATEBRUSHINDIRECT);
  FWriter.U32(slot);
  FWriter.U32(static_cast<std::uint32_t>(brush.Style));
  FWriter.U32(brush.Color);
  FWriter.U32(static_cast<std::uint32_t>(brush.Hatch));
  EndRecord(start);
  return gdi::TGdiHandle{slot};
}

namespace {

// The bitmap's header and colour table as a record stores them, and the rows it needs.
struct TDibBlocks {
  std::uint32_t InfoSize = 0;
  std::uint32_t BitsSize = 0;
};

// Checks that the caller's memory holds what the header promises and returns the sizes to write.
// Rows are padded to four bytes: 10 pixels of 24 bits take 32, so a height of 5 or -5 needs 160
// bytes. Spare bytes behind the rows are accepted but not written.
TDibBlocks DibBlocksOf(const gdi::TDibView& dib) {
  // A negative height marks rows stored top-down. It is widened before taking the absolute value
  // because the smallest 32-bit number has no positive counterpart.
  const std::uint64_t height =
      static_cast<std::uint64_t>(std::llabs(std::int64_t{dib.Header.Height}));
  const std::uint64_t bits = gdi::DibStride(dib.Header.Width, dib.Header.BitCount) * height;
  if (dib.Header.Width <= 0 || height == 0 || bits > dib.Bits.size() ||
      dib.ColorTable.size() % 4 != 0 || bits > std::numeric_limits<std::uint32_t>::max() / 2) {
    throw gdi::TGdiError("The bitmap's rows or colour table do not match its header");
  }
  return {kBitmapInfoHeaderSize + static_cast<std::uint32_t>(dib.ColorTable.size()),
          static_cast<std::uint32_t>(bits)};
}

// Writes header, table and rows without a gap, as the callers' offsets assume. The table consists
// of whole 4-byte entries, so the rows stay aligned. The image size is the computed one, not the
// value in the source header.
void WriteDib(TByteWriter& w, const gdi::TDibView& dib, const TDibBlocks& blocks) {
  const gdi::TBitmapInfoHeader& h = dib.Header;
  w.U32(kBitmapInfoHeaderSize);
  w.I32(h.Width);
  w.I32(h.Height);
  w.U16(1);
  w.U16(h.BitCount);
  w.U32(h.Compression);
  w.U32(blocks.BitsSize);
  w.I32(h.XPelsPerMeter);
  w.I32(h.YPelsPerMeter);
  // The table written is the whole table: say how many entries it has.
  w.U32(h.BitCount <= 8 ? static_cast<std::uint32_t>(dib.ColorTable.size() / 4) : 0);
  w.U32(0);
  w.Bytes(dib.ColorTable);
  w.Bytes(dib.Bits.first(blocks.BitsSize));
}

// The view points into the caller's memory, which may go away while the brush lives on, so the
// object table gets its own copy.
gdi::TDib OwnedCopy(const gdi::TDibView& view, const TDibBlocks& blocks) {
  gdi::TDib dib;
  dib.Header = view.Header;
  dib.Colors.resize(view.ColorTable.size() / 4);
  if (!dib.Colors.empty()) {
    std::memcpy(dib.Colors.data(), view.ColorTable.data(), dib.Colors.size() * 4);
  }
  dib.Bits.assign(view.Bits.begin(), view.Bits.begin() + blocks.BitsSize);
  return dib;
}

}  // namespace

gdi::TGdiHandle TEmfRecorder::CreateDIBPatternBrush(const gdi::TDibView& pattern) {
  CheckOpen();
  // Validated before AddObject, so a bad pattern leaves the object table as it was.
  const TDibBlocks blocks = DibBlocksOf(pattern);
  const std::uint32_t slot = AddObject(gdi::TDibPatternBrush{OwnedCopy(pattern, blocks)});
  // The 8-byte prefix and six 32-bit fields; the bitmap header begins right after.
  constexpr std::uint32_t kFixed = 32;
  const std::uint64_t start = BeginRecord(EMR_CREATEDIBPATTERNBRUSHPT);
  FWriter.U32(slot);
  FWriter.U32(0);  // DIB_RGB_COLORS
  FWriter.U32(kFixed);
  FWriter.U32(blocks.InfoSize);
  FWriter.U32(kFixed + blocks.InfoSize);
  FWriter.U32(blocks.BitsSize);
  WriteDib(FWriter, pattern, blocks);
  EndRecord(start);
  return gdi::TGdiHandle{slot};
}

gdi::TGdiHandle TEmfRecorder::CreateFontIndirect(const gdi::TLogFont& font) {
  CheckOpen();
  const std::uint32_t slot = AddObject(font);
  const std::uint64_t start = BeginRecord(EMR_EXTCREATEFONTINDIRECTW);
  FWriter.U32(slot);
  FWriter.I32(font.Height);
  FWriter.I32(font.Width);
  FWriter.I32(font.Escapement);
  FWriter.I32(font.Orientation);
  FWriter.I32(font.Weight);
  for (const std::uint8_t b :
       {font.Italic, font.Underline, font.StrikeOut, font.CharSet, font.OutPrecision,
        font.ClipPrecision, font.Quality, font.PitchAndFamily}) {
    FWriter.Bytes(std::span<const std::uint8_t>(&b, 1));
  }
  // One unit short of the field, so the name is always ended by a zero; longer names are cut.
  const QString face = font.FaceName.left(gdi::kLfFaceSize - 1);
  for (int i = 0; i < gdi::kLfFaceSize; ++i) {
    FWriter.U16(i < face.size() ? face[i].unicode() : 0);
  }
  FWriter.Zeros(kLogFontPanoseSize - kLogFontSize);
  EndRecord(start);
  return gdi::TGdiHandle{slot};
}

// The object's kind decides which selection is replaced, and the previous handle of that kind is
// returned for the caller to put back. An unknown handle throws. A palette is neither selected nor
// recorded and gives Null.
gdi::TGdiHandle TEmfRecorder::SelectObject(gdi::TGdiHandle object) {
  CheckOpen();
  const gdi::TGdiObject& selected = Selected(object);
  gdi::TGdiHandle* current = nullptr;
  switch (gdi::KindOf(selected)) {
    case gdi::TGdiObjectKind::Pen:
      current = &FDc.Pen;
      break;
    case gdi::TGdiObjectKind::Brush:
      current = &FDc.Brush;
      break;
    case gdi::TGdiObjectKind::Font:
      current = &FDc.Font;
      break;
    case gdi::TGdiObjectKind::Palette:
      return gdi::TGdiHandle::Null;
  }
  WriteValueRecord(EMR_SELECTOBJECT, static_cast<std::uint32_t>(object));
  return std::exchange(*current, object);
}

// Refuses stock objects, unknown handles and the pen, brush and font now selected, writing
// nothing. The freed slot can be reused, but the table does not shrink, so its final size still
// covers the highest index in the records.
bool TEmfRecorder::DeleteObject(gdi::TGdiHandle object) {
  CheckOpen();
  const auto slot = static_cast<std::uint32_t>(object);
  if (gdi::IsStockHandle(object) || slot >= FSlots.size() || !FSlots[slot] || object == FDc.Pen ||
      object == FDc.Brush || object == FDc.Font) {
    return false;
  }
  FSlots[slot].reset();
  WriteValueRecord(EMR_DELETEOBJECT, slot);
  return true;
}

// --- Lines and curves -------------------------------------------------------------------------

void TEmfRecorder::MoveTo(TPoint point) {
  WritePointRecord(EMR_MOVETOEX, point);
  FDc.CurrentPosition = point;
}

void TEmfRecorder::LineTo(TPoint point) {
  // The bounds need the starting point, so they are worked out before the position moves.
  const TPoint line[] = {FDc.CurrentPosition, point};
  AddBounds(DeviceBoxOf(line), true);
  WritePointRecord(EMR_LINETO, point);
  FDc.CurrentPosition = point;
}

void TEmfRecorder::Polyline(std::span<const TPoint> points) {
  WritePoly(EMR_POLYLINE, points);
}

void TEmfRecorder::PolylineTo(std::span<const TPoint> points) {
  // The line begins at the current position, which is not among `points`, so it is added to the
  // bounds by itself.
  const TPoint from[] = {FDc.CurrentPosition};
  AddBounds(DeviceBoxOf(from), true);
  WritePoly(EMR_POLYLINETO, points);
  if (!points.empty()) {
    FDc.CurrentPosition = points.back();
  }
}

void TEmfRecorder::PolyPolyline(std::span<const TPoint> points,
                                std::span<const std::uint32_t> counts) {
  WritePolyPoly(EMR_POLYPOLYLINE, points, counts);
}

void TEmfRecorder::PolyBezier(std::span<const TPoint> points) {
  WritePoly(EMR_POLYBEZIER, points);
}

void TEmfRecorder::PolyBezierTo(std::span<const TPoint> points) {
  const TPoint from[] = {FDc.CurrentPosition};
  AddBounds(DeviceBoxOf(from), true);
  WritePoly(EMR_POLYBEZIERTO, points);
  if (!points.empty()) {
    FDc.CurrentPosition = points.back();
  }
}

void TEmfRecorder::Arc(const TRect& box, TPoint start, TPoint end) {
  WriteArcRecord(EMR_ARC, box, start, end);
}

void TEmfRecorder::ArcTo(const TRect& box, TPoint start, TPoint end) {
  WriteArcRecord(EMR_ARCTO, box, start, end);
  // The current position moves to where the ray through `end` meets the ellipse.
  const double cx = (box.Left + box.Right) / 2.0;
  const double cy = (box.Top + box.Bottom) / 2.0;
  // Half axes of the ellipse. In a box from (0,0) to (200,100) they are 100 and 50; an `end` of
  // (100,-300) points straight up from the centre (100,50), the radius in that direction is 50 and
  // the position becomes (100,0).
  const double a = std::fabs(box.Width()) / 2.0;
  const double b = std::fabs(box.Height()) / 2.0;
  const double angle = std::atan2(end.Y - cy, end.X - cx);
  const double denom = std::hypot(b * std::cos(angle), a * std::sin(angle));
  const double r = denom > 0 ? a * b / denom : 0;
  FDc.CurrentPosition = {RoundToInt32(cx + r * std::cos(angle)),
                         RoundToInt32(cy + r * std::sin(angle))};
}

void TEmfRecorder::AngleArc(TPoint center, std::uint32_t radius, float startAngle,
                            float sweepAngle) {
  // Limited for the box and the end point; the record keeps the radius as given.
  const auto r = static_cast<std::int32_t>(std::min<std::uint32_t>(radius, INT32_MAX / 2));
  // The full circle counts, and so does the current position, from which a line leads to the start
  // of the arc.
  const TPoint box[] = {
      FDc.CurrentPosition, {center.X - r, center.Y - r}, {center.X + r, center.Y + r}};
  AddBounds(DeviceBoxOf(box), true);
  const std::uint64_t start = BeginRecord(EMR_ANGLEARC);
  FWriter.I32(center.X);
  FWriter.I32(center.Y);
  FWriter.U32(radius);
  FWriter.F32(startAngle);
  FWriter.F32(sweepAngle);
  EndRecord(start);
  const double end = (double{startAngle} + sweepAngle) * std::numbers::pi / 180;
  // Angles run counter-clockwise while y grows downward, hence the minus. With centre (100,100),
  // radius 50, start 0 and sweep 90 the position ends at (100,50).
  FDc.CurrentPosition = {RoundToInt32(center.X + r * std::cos(end)),
                         RoundToInt32(center.Y - r * std::sin(end))};
}

// --- Filled shapes ----------------------------------------------------------------------------

void TEmfRecorder::Rectangle(const TRect& rect) {
  AddBounds(DeviceBoxOf(rect), true);
  WriteRectRecord(EMR_RECTANGLE, rect);
}

void TEmfRecorder::RoundRect(const TRect& rect, TSize corner) {
  AddBounds(DeviceBoxOf(rect), true);
  const std::uint64_t start = BeginRecord(EMR_ROUNDRECT);
  WriteRect(rect);
  FWriter.I32(corner.cx);
  FWriter.I32(corner.cy);
  EndRecord(start);
}

void TEmfRecorder::Ellipse(const TRect& box) {
  AddBounds(DeviceBoxOf(box), true);
  WriteRectRecord(EMR_ELLIPSE, box);
}

void TEmfRecorder::Pie(const TRect& box, TPoint start, TPoint end) {
  WriteArcRecord(EMR_PIE, box, start, end);
}

void TEmfRecorder::Chord(const TRect& box, TPoint start, TPoint end) {
  WriteArcRecord(EMR_CHORD, box, start, end);
}

void TEmfRecorder::Polygon(std::span<const TPoint> points) {
  WritePoly(EMR_POLYGON, points);
}

void TEmfRecorder::PolyPolygon(std::span<const TPoint> points,
                               std::span<const std::uint32_t> counts) {
  WritePolyPoly(EMR_POLYPOLYGON, points, counts);
}

// EMF has no FillRect record: GDI writes a pattern blit with the brush selected.
void TEmfRecorder::FillRect(const TRect& rect, gdi::TGdiHandle brush) {
  // Selected just for the blit. SelectObject returns the former brush, and selecting that again
  // puts the model and the file's selection back, so one fill costs three records.
  const gdi::TGdiHandle old = SelectObject(brush);
  WritePatBlt(rect, gdi::raster_op::PatCopy);
  SelectObject(old);
}

void TEmfRecorder::FrameRect(const TRect& rect, gdi::TGdiHandle brush) {
  const TRect r = rect.Normalized();
  // One unit in from each edge, without leaving the 32-bit range at its ends.
  const std::int32_t top1 = RoundToInt32(r.Top + 1.0);
  const std::int32_t bottom1 = RoundToInt32(r.Bottom - 1.0);
  const std::int32_t left1 = RoundToInt32(r.Left + 1.0);
  const std::int32_t right1 = RoundToInt32(r.Right - 1.0);
  const gdi::TGdiHandle old = SelectObject(brush);
  // Top and bottom strips take the corners and the sides fit between them. For (0,0,10,8) the
  // first two are the rows at y 0 and 7, the others the columns at x 0 and 9 from y 1 up to 7.
  WritePatBlt({r.Left, r.Top, r.Right, top1}, gdi::raster_op::PatCopy);
  WritePatBlt({r.Left, bottom1, r.Right, r.Bottom}, gdi::raster_op::PatCopy);
  WritePatBlt({r.Left, top1, left1, bottom1}, gdi::raster_op::PatCopy);
  WritePatBlt({right1, top1, r.Right, bottom1}, gdi::raster_op::PatCopy);
  SelectObject(old);
}

void TEmfRecorder::PatBlt(const TRect& rect, std::uint32_t rop) {
  WritePatBlt(rect, rop);
}

void TEmfRecorder::SetPixelV(TPoint point, gdi::TColorRef color) {
  AddBounds(DeviceBoxOf(QRectF(point.X, point.Y, 1, 1)), false);
  const std::uint64_t start = BeginRecord(EMR_SETPIXELV);
  FWriter.I32(point.X);
  FWriter.I32(point.Y);
  FWriter.U32(color);
  EndRecord(start);
}

void TEmfRecorder::ExtFloodFill(TPoint point, gdi::TColorRef color, gdi::TFloodFillType type) {
  // A fill may reach anywhere the clipping lets it.
  AddBounds(DeviceBoxOf(GetClipBox()), false);
  const std::uint64_t start = BeginRecord(EMR_EXTFLOODFILL);
  FWriter.I32(point.X);
  FWriter.I32(point.Y);
  FWriter.U32(color);
  FWriter.U32(static_cast<std::uint32_t>(type));
  EndRecord(start);
}

// --- Paths ------------------------------------------------------------------------------------

void TEmfRecorder::BeginPath() {
  // A path call is type and size alone, 8 bytes. The model does not follow the path; figures
  // inside it are recorded by the drawing methods as usual.
  EndRecord(BeginRecord(EMR_BEGINPATH));
}
void TEmfRecorder::EndPath() {
  EndRecord(BeginRecord(EMR_ENDPATH));
}
void TEmfRecorder::AbortPath() {
  EndRecord(BeginRecord(EMR_ABORTPATH));
}
void TEmfRecorder::CloseFigure() {
  EndRecord(BeginRecord(EMR_CLOSEFIGURE));
}
void TEmfRecorder::FlattenPath() {
  EndRecord(BeginRecord(EMR_FLATTENPATH));
}
void TEmfRecorder::WidenPath() {
  EndRecord(BeginRecord(EMR_WIDENPATH));
}

// The path's figures already widened the bounds while they were drawn.
void TEmfRecorder::FillPath() {
  // The record's bounds field gets the empty inclusive rectangle; TPlayer does not read it.
  WriteRectRecord(EMR_FILLPATH, {0, 0, -1, -1});
}
void TEmfRecorder::StrokePath() {
  WriteRectRecord(EMR_STROKEPATH, {0, 0, -1, -1});
}
void TEmfRecorder::StrokeAndFillPath() {
  WriteRectRecord(EMR_STROKEANDFILLPATH, {0, 0, -1, -1});
}

void TEmfRecorder::SelectClipPath(gdi::TRegionMode mode) {
  WriteValueRecord(EMR_SELECTCLIPPATH, static_cast<std::uint32_t>(mode));
}

// --- Text -------------------------------------------------------------------------------------

// A font deleted while a saved state still named it measures as the system font.
const gdi::TLogFont& TEmfRecorder::CurrentFont() const {
  if (const auto* f = std::get_if<gdi::TLogFont>(FindObject(FDc.Font))) {
    return *f;
  }
  return std::get<gdi::TLogFont>(gdi::StockObject(gdi::TStockObject::SystemFont));
}

// Keeps the last font and its metrics, and rebuilds them when the font or one of the scales has
// changed. The metrics are in pixels of the reference device, so callers divide by the axis scale
// to get logical units. The reference returned lasts until the next rebuild.
const TEmfRecorder::TMeasuredFont& TEmfRecorder::CurrentMeasuredFont() const {
  const QTransform m = gdi::LogicalToDevice(FDc);
  const gdi::TLogFont& font = CurrentFont();
  const double heightScale = AxisScale(m.m21(), m.m22());
  const double widthScale = AxisScale(m.m11(), m.m12());
  if (!FMeasuredFont || FMeasuredFont->LogFont != font ||
      FMeasuredFont->HeightScale != heightScale || FMeasuredFont->WidthScale != widthScale) {
    const QFont qtFont = gdi::FontFromLogFont(font, font.Height * heightScale,
                                              font.Width * widthScale, FReference.LogPixelsY);
    FMeasuredFont.emplace(TMeasuredFont{font, heightScale, widthScale, qtFont,
                                        QFontMetricsF(qtFont, &FMeasureDevice)});
  }
  return *FMeasuredFont;
}

gdi::TSize TEmfRecorder::GetTextExtentPoint(QStringView text) const {
  const QTransform m = gdi::LogicalToDevice(FDc);
  const QFontMetricsF& metrics = CurrentMeasuredFont().Metrics;
  // The lower limit keeps a collapsed mapping from dividing by zero. At scale 2 an advance of 48
  // device pixels is 24 logical units.
  const double sx = std::max(AxisScale(m.m11(), m.m12()), 1e-9);
  const double sy = std::max(AxisScale(m.m21(), m.m22()), 1e-9);
  return {RoundToInt32(metrics.horizontalAdvance(text.toString()) / sx),
          RoundToInt32((metrics.ascent() + metrics.descent()) / sy)};
}

gdi::TTextMetric TEmfRecorder::GetTextMetrics() const {
  const QTransform m = gdi::LogicalToDevice(FDc);
  const gdi::TLogFont& font = CurrentFont();
  const TMeasuredFont& measured = CurrentMeasuredFont();
  const QFontMetricsF& metrics = measured.Metrics;
  const double sx = std::max(AxisScale(m.m11(), m.m12()), 1e-9);
  const double sy = std::max(AxisScale(m.m21(), m.m22()), 1e-9);
  gdi::TTextMetric tm;
  tm.Ascent = RoundToInt32(metrics.ascent() / sy);
  tm.Descent = RoundToInt32(metrics.descent() / sy);
  // The sum of the rounded parts, so that Ascent and Descent add up to it exactly. 12.4 and 3.4
  // give 15 here, while GetTextExtentPoint rounds their sum to 16.
  tm.Height = tm.Ascent + tm.Descent;
  // The height beyond the font's nominal size, not below 0. Qt reports a pixel size of -1 for a
  // font set in points; the metrics' full height then stands in.
  tm.InternalLeading = std::max(
      0, tm.Height - RoundToInt32(measured.Font.pixelSize() > 0 ? measured.Font.pixelSize() / sy
                                                                : metrics.height() / sy));
  tm.ExternalLeading = RoundToInt32(metrics.leading() / sy);
  tm.AveCharWidth = RoundToInt32(metrics.averageCharWidth() / sx);
  tm.MaxCharWidth = RoundToInt32(metrics.maxWidth() / sx);
  tm.Weight = font.Weight;
  tm.Italic = font.Italic;
  tm.Underlined = font.Underline;
  tm.StruckOut = font.StrikeOut;
  return tm;
}

// Turns the reference x into the left edge of the text. The masked value is compared as a whole
// because GDI's centre setting, 6, contains the bit of right, 2.
double TEmfRecorder::TextLeft(double x, double width) const {
  switch (FDc.TextAlign & gdi::text_align::HorizontalMask) {
    case gdi::text_align::Right:
      return x - width;
    case gdi::text_align::Center:
      return x - width / 2;
    default:
      return x;
  }
}

void TEmfRecorder::ExtTextOut(TPoint point, std::uint32_t options, const std::optional<TRect>& rect,
                              QStringView text, std::span<const std::int32_t> dx) {
  CheckOpen();
  const bool pdy = (options & gdi::text_out::Pdy) != 0;
  // With Pdy the array holds an x and a y step for a character, so three characters need 6 entries
  // instead of 3.
  const std::size_t perChar = pdy ? 2 : 1;
  if (!dx.empty() && dx.size() != perChar * static_cast<std::size_t>(text.size())) {
    throw gdi::TGdiError("ExtTextOut needs one advance per character");
  }
  // Other readers place each character by the advances, so the record always carries them.
  std::vector<std::int32_t> advances(dx.begin(), dx.end());
  const QTransform m = gdi::LogicalToDevice(FDc);
  const double sx = std::max(AxisScale(m.m11(), m.m12()), 1e-9);
  const double sy = std::max(AxisScale(m.m21(), m.m22()), 1e-9);
  const QFontMetricsF& metrics = CurrentMeasuredFont().Metrics;
  if (advances.empty() && !text.isEmpty()) {
    advances.reserve(static_cast<std::size_t>(text.size()));
    double pen = 0;
    std::int32_t placed = 0;
    for (const QChar c : text) {
      // Rounded where the pen stands, so rounding errors do not add up along the line.
      pen += metrics.horizontalAdvance(c) / sx;
      // Steps of 7.4 put the pen at 7.4, 14.8 and 22.2, rounded 7, 15 and 22, so the advances are
      // 7, 8 and 7; rounding the steps themselves would end at 21.
      const std::int32_t next = RoundToInt32(pen);
      advances.push_back(next - placed);
      placed = next;
    }
  }
  std::int64_t width = 0;
  for (std::size_t i = 0; i < advances.size(); i += perChar) {
    width += advances[i];
  }
  // With UpdateCp, GDI places text at the current position and ignores `point`. The record still
  // stores `point`, since a player follows the same alignment flag.
  const TPoint reference =
      (FDc.TextAlign & gdi::text_align::UpdateCp) != 0 ? FDc.CurrentPosition : point;
  const double left = TextLeft(reference.X, static_cast<double>(width));
  const double ascent = metrics.ascent() / sy;
  const double height = ascent + metrics.descent() / sy;
  // The reference is the top of the text unless the alignment says otherwise: for Baseline at y =
  // 100 and an ascent of 12 the box starts at 88.
  double top = reference.Y;
  switch (FDc.TextAlign & gdi::text_align::VerticalMask) {
    case gdi::text_align::Baseline:
      top -= ascent;
      break;
    case gdi::text_align::Bottom:
      top -= height;
      break;
    default:
      break;
  }
  QRectF box = DeviceBoxOf(QRectF(left, top, static_cast<double>(width), height));
  // An opaque rectangle is filled even where no text lies, so it counts as drawn area.
  if (rect && (options & gdi::text_out::Opaque) != 0) {
    box = box.united(DeviceBoxOf(*rect));
  }
  AddBounds(box, false);
  if ((FDc.TextAlign & gdi::text_align::UpdateCp) != 0) {
    FDc.CurrentPosition.X = RoundToInt32(FDc.CurrentPosition.X + double(width));
  }

  const auto count = static_cast<std::uint32_t>(text.size());
  // Bytes of the string after padding: five characters take 10, rounded up to 12. It has to agree
  // with the PadTo4 below, because the offset of the advances is computed from it: 76 + 12 = 88.
  const std::uint32_t stringBytes = (count * 2 + 3) / 4 * 4;
  const std::uint64_t start = BeginRecord(EMR_EXTTEXTOUTW);
  WriteDeviceBounds(box);
  FWriter.U32(kGmCompatible);
  FWriter.F32(0);
  FWriter.F32(0);
  FWriter.I32(point.X);
  FWriter.I32(point.Y);
  FWriter.U32(count);
  FWriter.U32(kTextRecordFixedSize);
  // The record has a rectangle field in any case, so the flag that says there is none is cleared
  // and a default rectangle is written when none was given.
  FWriter.U32(options & ~gdi::text_out::NoRect);
  WriteRect(rect.value_or(TRect{}));
  FWriter.U32(advances.empty() ? 0 : kTextRecordFixedSize + stringBytes);
  for (const QChar c : text) {
    FWriter.U16(c.unicode());
  }
  FWriter.PadTo4();
  for (const std::int32_t a : advances) {
    FWriter.I32(a);
  }
  EndRecord(start);
}

// --- Bitmaps and comments ---------------------------------------------------------------------

void TEmfRecorder::StretchDIBits(const TRect& dest, const TRect& source, const gdi::TDibView& dib,
                                 std::uint32_t rop) {
  CheckOpen();
  const TDibBlocks blocks = DibBlocksOf(dib);
  const QRectF box = DeviceBoxOf(dest);
  AddBounds(box, false);
  const std::uint64_t start = BeginRecord(EMR_STRETCHDIBITS);
  WriteDeviceBounds(box);
  FWriter.I32(dest.Left);
  FWriter.I32(dest.Top);
  FWriter.I32(source.Left);
  FWriter.I32(source.Top);
  FWriter.I32(static_cast<std::int32_t>(source.Width()));
  FWriter.I32(static_cast<std::int32_t>(source.Height()));
  // Offsets count from the start of the record. A table of 256 colours makes the info block 40 +
  // 1024 = 1064 bytes, so the rows start at 80 + 1064 = 1144.
  FWriter.U32(kStretchDibitsFixedSize);
  FWriter.U32(blocks.InfoSize);
  FWriter.U32(kStretchDibitsFixedSize + blocks.InfoSize);
  FWriter.U32(blocks.BitsSize);
  FWriter.U32(0);  // DIB_RGB_COLORS
  FWriter.U32(rop);
  FWriter.I32(static_cast<std::int32_t>(dest.Width()));
  FWriter.I32(static_cast<std::int32_t>(dest.Height()));
  WriteDib(FWriter, dib, blocks);
  EndRecord(start);
}

// The stored size is the data's own length, so a reader can tell the padding from the data.
// Neither the model nor the bounds change.
void TEmfRecorder::GdiComment(std::span<const std::uint8_t> data) {
  const std::uint64_t start = BeginRecord(EMR_COMMENT);
  FWriter.U32(static_cast<std::uint32_t>(data.size()));
  FWriter.Bytes(data);
  EndRecord(start);
}

// --- Completion -------------------------------------------------------------------------------

QByteArray TEmfRecorder::Finish() {
  // Written first, so that the size and record count patched below include it. On a second call
  // BeginRecord throws.
  const std::uint64_t eof = BeginRecord(EMR_EOF);
  FWriter.U32(0);                   // palette entries
  FWriter.U32(kEofRecordSize - 4);  // where they would start
  FWriter.U32(kEofRecordSize);      // this record's size, repeated at its end
  EndRecord(eof);

  // Bounds are inclusive device pixels; an empty picture has the empty rectangle (0,0,-1,-1).
  TRect bounds{0, 0, -1, -1};
  if (FBounds) {
    const std::int32_t left = RoundToInt32(std::floor(FBounds->Left));
    const std::int32_t top = RoundToInt32(std::floor(FBounds->Top));
    // The far edges are turned into the last covered pixel: 10 to 20 becomes 10 to 19. An upright
    // hairline with both edges at 10 would end at 9, before its start; the maximum gives it one
    // pixel.
    bounds = {left, top, std::max(left, RoundToInt32(std::ceil(FBounds->Right) - 1)),
              std::max(top, RoundToInt32(std::ceil(FBounds->Bottom) - 1))};
  }
  const double hundredthsX = kHundredthsOfMmPerInch / FReference.LogPixelsX;
  const double hundredthsY = kHundredthsOfMmPerInch / FReference.LogPixelsY;
  // Uses the edge after the last pixel: bounds of 0 to 799 at 96 per inch give 800 * 26.458 =
  // 21167, which PictureRect turns back into 800 pixels. A frame passed to the constructor takes
  // precedence.
  const TRect frame = FFrame.value_or(TRect{RoundToInt32(bounds.Left * hundredthsX),
                                            RoundToInt32(bounds.Top * hundredthsY),
                                            RoundToInt32((bounds.Right + 1.0) * hundredthsX),
                                            RoundToInt32((bounds.Bottom + 1.0) * hundredthsY)});
  // 1920 pixels at 96 per inch are 508000 micrometres; the millimetre fields below are rounded
  // from the same figure and come to 508.
  const std::int32_t micronsX =
      RoundToInt32(FReference.HorzRes * kMicrometresPerInch / FReference.LogPixelsX);
  const std::int32_t micronsY =
      RoundToInt32(FReference.VertRes * kMicrometresPerInch / FReference.LogPixelsY);

  const auto patchRect = [&](std::uint64_t at, const TRect& r) {
    FWriter.PatchU32(at, static_cast<std::uint32_t>(r.Left));
    FWriter.PatchU32(at + 4, static_cast<std::uint32_t>(r.Top));
    FWriter.PatchU32(at + 8, static_cast<std::uint32_t>(r.Right));
    FWriter.PatchU32(at + 12, static_cast<std::uint32_t>(r.Bottom));
  };
  // Positions follow the EMF header, whose first 8 bytes are type and size. Fields not patched,
  // such as the palette count at 68, keep the zeros written by the constructor.
  patchRect(8, bounds);
  patchRect(24, frame);
  FWriter.PatchU32(40, kEmfSignature);
  FWriter.PatchU32(44, kEmfVersion);
  FWriter.PatchU32(48, static_cast<std::uint32_t>(FData.size()));
  FWriter.PatchU32(52, FRecords);
  // Slot 0 is counted too, so the number is one more than the highest index.
  FWriter.PatchU32(56, static_cast<std::uint32_t>(FSlots.size()));  // handles; reserved = 0
  FWriter.PatchU32(72, static_cast<std::uint32_t>(FReference.HorzRes));
  FWriter.PatchU32(76, static_cast<std::uint32_t>(FReference.VertRes));
  FWriter.PatchU32(80, static_cast<std::uint32_t>(RoundToInt32(micronsX / 1000.0)));
  FWriter.PatchU32(84, static_cast<std::uint32_t>(RoundToInt32(micronsY / 1000.0)));
  FWriter.PatchU32(100, static_cast<std::uint32_t>(micronsX));
  FWriter.PatchU32(104, static_cast<std::uint32_t>(micronsY));
  // Set before the buffer is moved out, so that later writes throw instead of appending to an
  // emptied buffer.
  FFinished = true;
  return std::move(FData);
}

}  // namespace quenda::emf
