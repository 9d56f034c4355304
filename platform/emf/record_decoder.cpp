/*
 * Turns one framed record into a value of the TEmfRecord variant. DecodeRecord switches on the
 * record type and either builds the struct in place or calls a helper for arrays, text, bitmaps
 * and regions. Offsets count from the start of the record, so the first field after type and size
 * is at 8. Counts read from a record go through the reader's Sub or Bytes before a container is
 * sized from them, and r.Fail refuses values that contradict each other. No state is kept between
 * calls, so rules that span records are left to TRecordSequenceCheck.
 */
#include "platform/emf/record_decoder.h"

#include <limits>
#include <string>

#include "platform/emf/dib_reader.h"
#include "platform/emf/emf_records.h"

namespace quenda::emf {

namespace {

// The last fixed field is the advance offset at 72, four bytes long, so characters and advances
// can start at 76 at the earliest.
constexpr std::uint32_t kTextFixedSize = 76;
constexpr std::uint32_t kRegionHeaderSize = 32;
constexpr std::uint32_t kGradientRectH = 0;
constexpr std::uint32_t kGradientTriangle = 2;

gdi::TPoint ReadPoint(const TByteReader& r, std::uint64_t at) {
  return {r.I32(at), r.I32(at + 4)};
}

gdi::TRect ReadRect(const TByteReader& r, std::uint64_t at) {
  return {r.I32(at), r.I32(at + 4), r.I32(at + 8), r.I32(at + 12)};
}

gdi::TXForm ReadXForm(const TByteReader& r, std::uint64_t at) {
  return {r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16), r.F32(at + 20)};
}

// A rectangle from an origin and an extent that the file may have chosen to overflow.
gdi::TRect RectFromExtent(const TByteReader& r, std::int32_t x, std::int32_t y, std::int32_t cx,
                          std::int32_t cy) {
  // Widened before adding, because the 32-bit sum could overflow: x = 2147483647 with cx = 1 gives
  // 2147483648 here and is refused below. A negative extent is accepted and puts right below x.
  const std::int64_t right = std::int64_t{x} + cx;
  const std::int64_t bottom = std::int64_t{y} + cy;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  if (right < lo || right > hi || bottom < lo || bottom > hi) {
    r.Fail("rectangle at (" + std::to_string(x) + ", " + std::to_string(y) + ") of " +
           std::to_string(cx) + " x " + std::to_string(cy) + " leaves the coordinate range");
  }
  return {x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

std::vector<gdi::TPoint> ReadPoints(const TByteReader& r, std::uint64_t at, std::uint32_t count,
                                    bool small) {
  // Asking for the whole array first ties the count to the record's real size, so a huge count
  // fails here instead of causing a huge allocation on the next line.
  const TByteReader points = r.Sub(at, count, small ? 4 : 8, "point array");
  std::vector<gdi::TPoint> result(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The ull factors keep the offset in 64 bits; in 32-bit arithmetic 8 * i would wrap to 0 at i
    // = 536870912.
    result[i] = small ? gdi::TPoint{points.I16(4ull * i), points.I16(4ull * i + 2)}
                      : gdi::TPoint{points.I32(8ull * i), points.I32(8ull * i + 4)};
  }
  return result;
}

std::vector<std::uint32_t> ReadU32s(const TByteReader& r, std::uint64_t at, std::uint64_t count,
                                    const char* what) {
  const TByteReader values = r.Sub(at, count, 4, what);
  std::vector<std::uint32_t> result(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    result[i] = values.U32(4 * i);
  }
  return result;
}

TRecPoly DecodePoly(const TByteReader& r, std::uint32_t type, bool small) {
  // The bounds fill bytes 8 to 23, the count is at 24 and the points follow at 28.
  TRecPoly poly{type, ReadPoints(r, 28, r.U32(24), small)};
  // A Bezier spline is a start point and three points per segment; continuing one, three each.
  const std::size_t count = poly.Points.size();
  // Seven points pass as a spline of two segments (7 % 3 is 1), while six fail; for the continuing
  // form, which starts at the current position, six pass and seven fail. No points at all pass in
  // both. The comparison relies on type already being the 32-bit number.
  if ((type == EMR_POLYBEZIER && count != 0 && count % 3 != 1) ||
      (type == EMR_POLYBEZIERTO && count % 3 != 0)) {
    r.Fail(std::to_string(count) + " points do not make whole Bezier segments");
  }
  return poly;
}

TRecPolyPoly DecodePolyPoly(const TByteReader& r, std::uint32_t type, bool small) {
  const std::uint32_t polygons = r.U32(24);
  const std::uint32_t total = r.U32(28);
  TRecPolyPoly result{type, ReadU32s(r, 32, polygons, "polygon point counts"), {}};
  // Summed in 64 bits, so counts such as 4294967295 and 2 cannot wrap round to a total of 1 and
  // match the record. Once the sum agrees, Points can be walked by Counts without running past its
  // end.
  std::uint64_t sum = 0;
  for (const std::uint32_t count : result.Counts) {
    sum += count;
  }
  if (sum != total) {
    r.Fail("polygon point counts add up to " + std::to_string(sum) + ", the record says " +
           std::to_string(total));
  }
  // The points lie behind the counts: with three polygons they start at 32 + 12 = 44.
  result.Points = ReadPoints(r, 32 + 4ull * polygons, total, small);
  return result;
}

QString ReadText(const TByteReader& r, std::uint64_t at, std::uint32_t count, bool wide) {
  const auto bytes = r.Bytes(at, count, wide ? 2 : 1, "text");
  if (!wide) {
    // Narrow text is widened byte for byte as Latin-1, without regard to the character set of the
    // selected font.
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qsizetype>(bytes.size()));
  }
  QString text(static_cast<qsizetype>(count), Qt::Uninitialized);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each UTF-16 unit is put together from its low and high byte, so the result depends neither
    // on the host's byte order nor on the alignment of the text offset.
    text[i] = QChar(static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
  }
  return text;
}

TRecText DecodeText(const TByteReader& r, bool wide) {
  TRecText text;
  text.Reference = ReadPoint(r, 36);
  const std::uint32_t count = r.U32(44);
  const std::uint32_t offString = r.U32(48);
  text.Options = r.U32(52);
  const gdi::TRect rect = ReadRect(r, 56);
  const std::uint32_t offDx = r.U32(72);
  // An offset of 40 would read the reference point's y as characters. The test is skipped for an
  // empty string, whose offset names no characters.
  if (count != 0 && offString < kTextFixedSize) {
    r.Fail("text offset " + std::to_string(offString) + " points into the fixed fields");
  }
  text.Text = ReadText(r, offString, count, wide);
  // The rectangle has a meaning only for opaque filling or clipping, and NoRect overrides both. In
  // the other cases Rect stays unset, whatever bytes 56 to 71 hold.
  if ((text.Options & gdi::text_out::NoRect) == 0 &&
      (text.Options & (gdi::text_out::Opaque | gdi::text_out::Clipped)) != 0) {
    text.Rect = rect;
  }
  if (offDx != 0 && count != 0) {
    if (offDx < kTextFixedSize) {
      r.Fail("advance offset " + std::to_string(offDx) + " points into the fixed fields");
    }
    // With Pdy each character has two values, so five characters need ten. The 64-bit factor keeps
    // the doubled count from wrapping.
    const std::uint64_t per = (text.Options & gdi::text_out::Pdy) != 0 ? 2 : 1;
    const auto raw = ReadU32s(r, offDx, per * count, "character advances");
    // The raw values are unsigned; converting them gives back negative advances, 0xFFFFFFFF
    // becoming -1.
    text.Dx.assign(raw.begin(), raw.end());
  }
  return text;
}

gdi::TLogFont ReadLogFont(const TByteReader& r, std::uint64_t at) {
  gdi::TLogFont f;
  f.Height = r.I32(at);
  f.Width = r.I32(at + 4);
  f.Escapement = r.I32(at + 8);
  f.Orientation = r.I32(at + 12);
  f.Weight = r.I32(at + 16);
  f.Italic = r.U8(at + 20);
  f.Underline = r.U8(at + 21);
  f.StrikeOut = r.U8(at + 22);
  f.CharSet = r.U8(at + 23);
  f.OutPrecision = r.U8(at + 24);
  f.ClipPrecision = r.U8(at + 25);
  f.Quality = r.U8(at + 26);
  f.PitchAndFamily = r.U8(at + 27);
  f.FaceName = ReadText(r, at + 28, gdi::kLfFaceSize, true);
  f.FaceName.truncate(f.FaceName.indexOf(QChar(0)));
  return f;
}

std::vector<gdi::TRect> ReadRegion(const TByteReader& r, std::uint64_t at, std::uint32_t size) {
  // A size of zero means there is no region data, hence no header to take a count from.
  if (size == 0) {
    return {};
  }
  // Narrowing the reader to the region's own bytes makes a count that exceeds the stated size
  // fail, even where the record carries on behind the region.
  const TByteReader region = r.Sub(at, size, 1, "region");
  const std::uint32_t count = region.U32(8);
  region.Bytes(kRegionHeaderSize, count, 16, "region rectangles");
  std::vector<gdi::TRect> rects(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    rects[i] = ReadRect(region, kRegionHeaderSize + 16ull * i);
  }
  return rects;
}

bool RopUsesSource(std::uint32_t rop) {
  // Bits 16 to 23 of a raster operation are a truth table indexed by pattern * 4 + source * 2 +
  // destination. Shifting by 2 lines up the entries that differ only in the source; a difference
  // under the mask 0x33 means the source matters. SRCCOPY has 0xCC: 0x33 ^ 0xCC is 0xFF, and 0x33
  // remains, so it needs a source. PATCOPY has 0xF0: 0x3C ^ 0xF0 is 0xCC, and nothing remains.
  return (((rop >> 2) ^ rop) & 0x00330000) != 0;
}

gdi::TRect WholeBitmap(const std::optional<gdi::TDibView>& dib) {
  if (!dib) {
    return {};
  }
  // A negative height marks a bitmap stored from the top row down; -48 still means 48 rows.
  const std::int32_t height = dib->Header.Height < 0 ? -dib->Header.Height : dib->Header.Height;
  return {0, 0, dib->Header.Width, height};
}

// EMR_BITBLT and EMR_STRETCHBLT carry the source as a bitmap of exactly the blitted area, so
// the whole bitmap is the source whatever the source device's coordinates were.
TRecBlt DecodeBitBlt(const TByteReader& r, std::uint32_t type) {
  TRecBlt blt;
  blt.Type = type;
  blt.Dest = RectFromExtent(r, r.I32(24), r.I32(28), r.I32(32), r.I32(36));
  blt.Rop = r.U32(40);
  // The fixed part ends at 100, right behind the last field read here. EMR_STRETCHBLT adds a
  // source extent of 8 bytes, which must be present although WholeBitmap takes its place.
  r.RequireSize(type == EMR_STRETCHBLT ? 108 : 100);
  const std::uint32_t cbBmi = r.U32(88);
  // A bitmap attached to a pattern-only operation is ignored. HasSource stays true when ReadDib
  // yields no view, so a consumer can tell "needs no source" from "has a source that is not
  // drawn".
  blt.HasSource = cbBmi != 0 && RopUsesSource(blt.Rop);
  if (blt.HasSource) {
    blt.Dib = ReadDib(r, r.U32(84), cbBmi, r.U32(92), r.U32(96), r.U32(80));
    blt.Source = WholeBitmap(blt.Dib);
  }
  return blt;
}

TRecBlt DecodeStretchDibits(const TByteReader& r) {
  TRecBlt blt;
  blt.Type = EMR_STRETCHDIBITS;
  // The destination's extent is at 72 and 76, behind the raster operation, and not next to its
  // origin at 24; the source rectangle at 32 is contiguous.
  blt.Dest = RectFromExtent(r, r.I32(24), r.I32(28), r.I32(72), r.I32(76));
  blt.Source = RectFromExtent(r, r.I32(32), r.I32(36), r.I32(40), r.I32(44));
  blt.Rop = r.U32(68);
  const std::uint32_t cbBmi = r.U32(52);
  blt.HasSource = cbBmi != 0 && RopUsesSource(blt.Rop);
  if (blt.HasSource) {
    blt.Dib = ReadDib(r, r.U32(48), cbBmi, r.U32(56), r.U32(60), r.U32(64));
  }
  return blt;
}

TRecBlt DecodeSetDibitsToDevice(const TByteReader& r) {
  TRecBlt blt;
  blt.Type = EMR_SETDIBITSTODEVICE;
  const std::int32_t cx = r.I32(40);
  const std::int32_t cy = r.I32(44);
  // One extent serves both rectangles, since this record copies pixels without scaling.
  blt.Dest = RectFromExtent(r, r.I32(24), r.I32(28), cx, cy);
  blt.Source = RectFromExtent(r, r.I32(32), r.I32(36), cx, cy);
  blt.Rop = gdi::raster_op::SrcCopy;
  blt.HasSource = true;
  const std::uint32_t cbBmi = r.U32(52);
  // This record has no raster operation that could do without a source, so a missing bitmap is an
  // error here, unlike in the other blits.
  if (cbBmi == 0) {
    r.Fail("the bitmap is missing");
  }
  blt.Dib = ReadDib(r, r.U32(48), cbBmi, r.U32(56), r.U32(60), r.U32(64));
  // A band of scan lines is a partial bitmap; only whole bitmaps are drawn.
  const std::uint32_t startScan = r.U32(68);
  const std::uint32_t scans = r.U32(72);
  // For a bitmap of 100 rows, start 0 with 100 scans keeps the view, while 60 scans or a start of
  // 40 drops it. HasSource remains true, and the record counts as valid but not drawn.
  if (blt.Dib && (startScan != 0 || std::int64_t{scans} < WholeBitmap(blt.Dib).Bottom)) {
    blt.Dib.reset();
  }
  return blt;
}

TRecGradientFill DecodeGradientFill(const TByteReader& r) {
  TRecGradientFill fill;
  const std::uint32_t vertices = r.U32(24);
  const std::uint32_t shapes = r.U32(28);
  fill.Mode = r.U32(32);
  // Checked before the shapes are read, because the mode decides how many indices a shape has.
  if (fill.Mode > kGradientTriangle) {
    r.Fail("gradient mode " + std::to_string(fill.Mode) + " is unknown");
  }
  const TByteReader v = r.Sub(36, vertices, 16, "gradient vertices");
  fill.Vertices.resize(vertices);
  for (std::uint32_t i = 0; i < vertices; ++i) {
    const std::uint64_t at = 16ull * i;
    fill.Vertices[i] = {ReadPoint(v, at), v.U16(at + 8), v.U16(at + 10), v.U16(at + 12),
                        v.U16(at + 14)};
  }
  // A rectangle is given by two corners and a triangle by three. Four triangles over six vertices
  // read 12 indices, starting at 36 + 96 = 132.
  const std::uint64_t per = fill.Mode == kGradientTriangle ? 3 : 2;
  fill.Indices = ReadU32s(r, 36 + 16ull * vertices, per * shapes, "gradient shapes");
  for (const std::uint32_t index : fill.Indices) {
    // After this test the indices can be used on Vertices directly. With no vertices, a single
    // index is enough to fail.
    if (index >= vertices) {
      r.Fail("gradient vertex index " + std::to_string(index) + " is not below the " +
             std::to_string(vertices) + " vertices");
    }
  }
  return fill;
}

gdi::TLogBrush ReadLogBrush(const TByteReader& r, std::uint64_t at) {
  return {static_cast<gdi::TBrushStyle>(r.U32(at)), r.U32(at + 4),
          static_cast<gdi::THatchStyle>(r.U32(at + 8))};
}

TRecExtCreatePen DecodeExtCreatePen(const TByteReader& r) {
  TRecExtCreatePen pen;
  pen.Index = r.U32(8);
  pen.Pen.Style = r.U32(28);
  pen.Pen.Width = r.U32(32);
  pen.Pen.Brush = ReadLogBrush(r, 36);
  const std::uint32_t entries = r.U32(48);
  // The entry count at 48 is used for user-defined styles alone; with another style whatever
  // stands there is ignored instead of being checked against the record.
  if ((pen.Pen.Style & gdi::pen_style::StyleMask) == gdi::pen_style::UserStyle) {
    pen.Pen.StyleEntries = ReadU32s(r, 52, entries, "pen style entries");
  }
  return pen;
}

TRecRegion DecodeRegion(const TByteReader& r, std::uint32_t type) {
  TRecRegion region;
  region.Type = type;
  // The painting records begin with 16 bytes of bounds at 8, so their region size is at 24; the
  // clipping record has no bounds and starts with the size. The region data follows the extra
  // fields: at 28 with none, at 32 after a brush index, at 40 after a brush index and a stroke
  // size.
  switch (type) {
    case EMR_EXTSELECTCLIPRGN:
      region.Mode = r.U32(12);
      region.Rects = ReadRegion(r, 16, r.U32(8));
      break;
    case EMR_FILLRGN:
      region.BrushIndex = r.U32(28);
      region.Rects = ReadRegion(r, 32, r.U32(24));
      break;
    case EMR_FRAMERGN:
      region.BrushIndex = r.U32(28);
      region.Stroke = {r.I32(32), r.I32(36)};
      region.Rects = ReadRegion(r, 40, r.U32(24));
      break;
    default:  // EMR_PAINTRGN, EMR_INVERTRGN
      region.Rects = ReadRegion(r, 28, r.U32(24));
      break;
  }
  return region;
}

}  // namespace

TEmfRecord DecodeRecord(const TRecordView& record) {
  const TByteReader r = record.Reader();
  const std::uint32_t type = record.Type;
  switch (type) {
    case EMR_SAVEDC:
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_ABORTPATH:
    case EMR_FLATTENPATH:
    case EMR_WIDENPATH:
    case EMR_EOF:
      return TRecNoArg{type};
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_RESTOREDC:
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SETARCDIRECTION:
    case EMR_SELECTCLIPPATH:
      // The value is passed on unchecked. Whether an object index or a restore level is valid
      // depends on the header and on earlier records, which TRecordSequenceCheck knows.
      return TRecValue{type, r.U32(8)};
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETBRUSHORGEX:
    case EMR_MOVETOEX:
    case EMR_LINETO:
    case EMR_OFFSETCLIPRGN:
      return TRecPoint{type, ReadPoint(r, 8)};
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT:
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH:
      return TRecRect{type, ReadRect(r, 8)};
    case EMR_ROUNDRECT:
      return TRecRoundRect{ReadRect(r, 8), {r.I32(24), r.I32(28)}};
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE:
      return TRecArc{type, ReadRect(r, 8), ReadPoint(r, 24), ReadPoint(r, 32)};
    case EMR_ANGLEARC:
      return TRecAngleArc{ReadPoint(r, 8), r.U32(16), r.F32(20), r.F32(24)};
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
      return TRecScale{type, r.I32(8), r.I32(12), r.I32(16), r.I32(20)};
    case EMR_SETWORLDTRANSFORM:
      return TRecXForm{ReadXForm(r, 8), gdi::TWorldTransformMode::Set};
    case EMR_MODIFYWORLDTRANSFORM:
      // The mode follows the six floats of the matrix: 8 + 6 * 4 = 32.
      return TRecXForm{ReadXForm(r, 8), static_cast<gdi::TWorldTransformMode>(r.U32(32))};
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
      return DecodePoly(r, type, false);
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
      // The five 16-bit types stand in the same order as their 32-bit counterparts, so one
      // difference maps them all: EMR_POLYGON16 is 86, and 86 - (85 - 2) gives 3, EMR_POLYGON.
      // DecodePoly needs the mapped number for its Bezier test.
      return DecodePoly(r, type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER), true);
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
      return DecodePolyPoly(r, type, false);
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
      return DecodePolyPoly(r, type - (EMR_POLYPOLYLINE16 - EMR_POLYPOLYLINE), true);
    case EMR_CREATEPEN:
      // The pen width is stored as a point, which puts the colour at 24 and not at 20.
      return TRecCreatePen{r.U32(8), {r.U32(12), ReadPoint(r, 16), r.U32(24)}};
    case EMR_EXTCREATEPEN:
      return DecodeExtCreatePen(r);
    case EMR_CREATEBRUSHINDIRECT:
      return TRecCreateBrush{r.U32(8), ReadLogBrush(r, 12)};
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH:
      return TRecCreateDibBrush{r.U32(8),
                                ReadDib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28), r.U32(12))};
    case EMR_EXTCREATEFONTINDIRECTW:
      return TRecCreateFont{r.U32(8), ReadLogFont(r, 12)};
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA:
      return DecodeText(r, type == EMR_EXTTEXTOUTW);
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
      return DecodeBitBlt(r, type);
    case EMR_STRETCHDIBITS:
      return DecodeStretchDibits(r);
    case EMR_SETDIBITSTODEVICE:
      return DecodeSetDibitsToDevice(r);
    case EMR_GRADIENTFILL:
      return DecodeGradientFill(r);
    case EMR_EXTSELECTCLIPRGN:
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_PAINTRGN:
    case EMR_INVERTRGN:
      return DecodeRegion(r, type);
    case EMR_EXTFLOODFILL:
      return TRecFloodFill{ReadPoint(r, 8), r.U32(16), r.U32(20)};
    case EMR_SETPIXELV:
      return TRecPixel{ReadPoint(r, 8), r.U32(16)};
    default:
      // An unhandled type is not an error: its frame is already checked by the walker, so a player
      // can step over it.
      return TRecSkipped{type};
  }
}

}  // namespace quenda::emf
