/*
 * Replays a metafile's bytes onto a device context, stretched so that the picture's frame covers a
 * given rectangle. PlayMetafile parses the header, builds one transform from reference-device
 * pixels to the target's device and walks the records; a record is decoded, checked against the
 * sequence so far and handed to TPlayer, whose overloads turn it into drawing calls. TPlayer keeps
 * the metafile's own mapping to itself and folds it into the target's world transform. The
 * caller's state is saved before Start and restored before DeleteObjects, because objects still
 * selected cannot be deleted.
 */
#include "platform/emf/emf_player.h"

#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/emf/emf_error.h"
#include "platform/emf/emf_header.h"
#include "platform/emf/emf_records.h"
#include "platform/emf/record_decoder.h"
#include "platform/emf/record_sequence_check.h"
#include "platform/emf/saturating_round.h"
#include "platform/gdi/dc_attributes.h"
#include "platform/gdi/gdi_error.h"

namespace quenda::emf {

namespace {

using gdi::TGdiHandle;
using gdi::TPoint;
using gdi::TRect;

constexpr double kMicrometresPerHundredth = 10;
// The index of a ternary raster operation whose result is the destination itself.
constexpr std::uint32_t kRopDestination = 0xAA;
// In this mode colours run from top to bottom. A mode that is neither this nor kGradientTriangle
// is shaded from left to right.
constexpr std::uint32_t kGradientRectV = 1;
constexpr std::uint32_t kGradientTriangle = 2;
// Enough bands that neighbouring colours differ by at most one step of 8-bit colour.
constexpr std::int64_t kMaxGradientBands = 256;

// Narrows to the 32-bit floats GDI uses. The projective column of the matrix is dropped, which
// loses nothing for scales, rotations and shifts.
gdi::TXForm ToXForm(const QTransform& t) {
  return {static_cast<float>(t.m11()), static_cast<float>(t.m12()), static_cast<float>(t.m21()),
          static_cast<float>(t.m22()), static_cast<float>(t.dx()),  static_cast<float>(t.dy())};
}

// Gradient vertices hold 16 bits per channel and the high byte is kept, so 0x8000 becomes 128.
gdi::TColorRef VertexColor(const TTriVertex& v) {
  return gdi::Rgb(static_cast<std::uint8_t>(v.Red >> 8), static_cast<std::uint8_t>(v.Green >> 8),
                  static_cast<std::uint8_t>(v.Blue >> 8));
}

// Blends from `a` at t = 0 to `b` at t = 1. The difference is a signed int, so a channel can also
// fall: from 200 to 100 at t = 0.25 it gives 175. `t` has to lie between 0 and 1 for the result to
// fit a byte.
gdi::TColorRef Mix(gdi::TColorRef a, gdi::TColorRef b, double t) {
  const auto channel = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
  };
  return gdi::Rgb(channel(gdi::GetRValue(a), gdi::GetRValue(b)),
                  channel(gdi::GetGValue(a), gdi::GetGValue(b)),
                  channel(gdi::GetBValue(a), gdi::GetBValue(b)));
}

// The frame in reference-device pixels; the bounds when the frame is empty.
std::optional<QRectF> PictureRect(const TEmfHeader& h) {
  // Micrometres, when the header has them, give a finer scale than whole millimetres, whose
  // rounding can shift a wide frame by pixels.
  const double umX =
      h.DeviceMicrometres ? h.DeviceMicrometres->cx : h.DeviceMillimetres.cx * 1000.0;
  const double umY =
      h.DeviceMicrometres ? h.DeviceMicrometres->cy : h.DeviceMillimetres.cy * 1000.0;
  if (umX > 0 && umY > 0) {
    // Device pixels per 0.01 mm. With 1920 pixels over 508000 micrometres the scale is 0.0378, and
    // a frame edge at 21167 lands on 800.01, which rounds to 800.
    const double sx = h.DevicePixels.cx * kMicrometresPerHundredth / umX;
    const double sy = h.DevicePixels.cy * kMicrometresPerHundredth / umY;
    // Whole device pixels, as GDI keeps them: a page sized in pixels then maps onto a
    // destination of that size at exactly 1:1, which also lets text use unscaled glyphs.
    const QRectF frame(QPointF(std::round(h.Frame.Left * sx), std::round(h.Frame.Top * sy)),
                       QPointF(std::round(h.Frame.Right * sx), std::round(h.Frame.Bottom * sy)));
    if (frame.width() > 0 && frame.height() > 0) {
      return frame;
    }
  }
  // Bounds include their last pixel, hence the added one: 0 to 799 is 800 wide. The empty
  // rectangle (0,0,-1,-1) becomes zero wide, so a picture with neither frame nor bounds yields no
  // rectangle.
  const QRectF bounds(QPointF(h.Bounds.Left, h.Bounds.Top),
                      QPointF(h.Bounds.Right + 1.0, h.Bounds.Bottom + 1.0));
  if (bounds.width() > 0 && bounds.height() > 0) {
    return bounds;
  }
  return std::nullopt;
}

// The reference device's resolution, at least one pixel per inch so that the fixed mapping
// modes always have a scale.
std::int32_t PixelsPerInch(std::int32_t pixels, std::int32_t millimetres) {
  return std::max(1, RoundToInt32(pixels * 25.4 / millimetres));
}

// Holds the playback state across records and serves as the visitor for the decoded ones. Object
// and vertex indices are used as subscripts without a test here, so a record has to be decoded and
// checked before it is visited.
class TPlayer {
 public:
  TPlayer(gdi::TDeviceContext& dc, const TEmfHeader& header, const QTransform& deviceToTarget,
          const QRect& callerClip)
      : FDc(dc),
        FResolution{PixelsPerInch(header.DevicePixels.cx, header.DeviceMillimetres.cx),
                    PixelsPerInch(header.DevicePixels.cy, header.DeviceMillimetres.cy)},
        FDeviceToTarget(deviceToTarget),
        FCallerClip(callerClip),
        FObjects(header.HandleCount, TGdiHandle::Null) {}

  // Sets fixed starting values, whatever the caller had chosen. The target stays in text mapping
  // with both origins at zero, so its page mapping adds nothing and the world transform alone
  // places coordinates. Has to run after PlayMetafile's SaveDC, or the caller's settings would be
  // lost.
  void Start() {
    FDc.SetMapMode(gdi::TMapMode::Text);
    FDc.SetWindowOrg({0, 0});
    FDc.SetViewportOrg({0, 0});
    ApplyTransform();
    FDc.SelectObject(gdi::StockHandle(gdi::TStockObject::BlackPen));
    FDc.SelectObject(gdi::StockHandle(gdi::TStockObject::WhiteBrush));
    FDc.SelectObject(gdi::StockHandle(gdi::TStockObject::SystemFont));
    FDc.SetROP2(gdi::TRop2::CopyPen);
    FDc.SetBkMode(gdi::TBkMode::Opaque);
    FDc.SetBkColor(gdi::Rgb(255, 255, 255));
    FDc.SetTextColor(gdi::Rgb(0, 0, 0));
    FDc.SetTextAlign(gdi::text_align::Left | gdi::text_align::Top);
    FDc.SetPolyFillMode(gdi::TPolyFillMode::Alternate);
    FDc.SetArcDirection(gdi::TArcDirection::CounterClockwise);
    FDc.SetStretchBltMode(gdi::TStretchBltMode::BlackOnWhite);
  }

  // After the caller's state is back: the objects the metafile created are no longer selected
  // and can all go.
  void DeleteObjects() {
    // Slots emptied during playback hold Null; their handles are either gone or waiting in
    // FPendingDeletes, so none is deleted twice.
    for (const TGdiHandle h : FObjects) {
      if (h != TGdiHandle::Null) {
        FDc.DeleteObject(h);
      }
    }
    for (const TGdiHandle h : FPendingDeletes) {
      FDc.DeleteObject(h);
    }
  }

  void operator()(const TRecSkipped&) {}

  void operator()(const TRecNoArg& r) {
    switch (r.Type) {
      case EMR_SAVEDC:
        // Both sides are saved together: the target keeps pens, colours and clipping, FSaved keeps
        // the mapping. RestoreDC relies on the two stacks growing in step.
        FDc.SaveDC();
        FSaved.Save(FMeta);
        break;
      case EMR_BEGINPATH:
        FDc.BeginPath();
        break;
      case EMR_ENDPATH:
        FDc.EndPath();
        break;
      case EMR_CLOSEFIGURE:
        FDc.CloseFigure();
        break;
      case EMR_ABORTPATH:
        FDc.AbortPath();
        break;
      case EMR_FLATTENPATH:
        FDc.FlattenPath();
        break;
      case EMR_WIDENPATH:
        FDc.WidenPath();
        break;
      default:  // EMR_EOF
        break;
    }
  }

  void operator()(const TRecValue& r) {
    switch (r.Type) {
      case EMR_SETMAPMODE:
        // Mapping changes are made on FMeta and reach the target as a new world transform. Setting
        // them on the target as well would apply them twice.
        gdi::ApplyMapMode(FMeta, static_cast<gdi::TMapMode>(r.Value), FResolution);
        ApplyTransform();
        break;
      case EMR_SETBKMODE:
        FDc.SetBkMode(static_cast<gdi::TBkMode>(r.Value));
        break;
      case EMR_SETPOLYFILLMODE:
        FDc.SetPolyFillMode(static_cast<gdi::TPolyFillMode>(r.Value));
        break;
      case EMR_SETROP2:
        FDc.SetROP2(static_cast<gdi::TRop2>(r.Value));
        break;
      case EMR_SETSTRETCHBLTMODE:
        FDc.SetStretchBltMode(static_cast<gdi::TStretchBltMode>(r.Value));
        break;
      case EMR_SETTEXTALIGN:
        FDc.SetTextAlign(r.Value);
        break;
      case EMR_SETTEXTCOLOR:
        FDc.SetTextColor(r.Value);
        break;
      case EMR_SETBKCOLOR:
        FDc.SetBkColor(r.Value);
        break;
      case EMR_SETARCDIRECTION:
        FDc.SetArcDirection(static_cast<gdi::TArcDirection>(r.Value));
        break;
      case EMR_SELECTCLIPPATH:
        FDc.SelectClipPath(static_cast<gdi::TRegionMode>(r.Value));
        break;
      case EMR_RESTOREDC:
        RestoreDC(static_cast<std::int32_t>(r.Value));
        break;
      case EMR_SELECTOBJECT:
        // An empty slot leaves the current selection as it is.
        if (const TGdiHandle h = Resolve(r.Value); h != TGdiHandle::Null) {
          FDc.SelectObject(h);
        }
        break;
      case EMR_DELETEOBJECT:
        DeleteSlot(r.Value);
        break;
      default:
        break;
    }
  }

  void operator()(const TRecPoint& r) {
    switch (r.Type) {
      case EMR_SETWINDOWEXTEX:
        gdi::ApplyWindowExt(FMeta, {r.Point.X, r.Point.Y}, FResolution);
        ApplyTransform();
        break;
      case EMR_SETWINDOWORGEX:
        FMeta.WindowOrg = r.Point;
        ApplyTransform();
        break;
      case EMR_SETVIEWPORTEXTEX:
        gdi::ApplyViewportExt(FMeta, {r.Point.X, r.Point.Y}, FResolution);
        ApplyTransform();
        break;
      case EMR_SETVIEWPORTORGEX:
        FMeta.ViewportOrg = r.Point;
        ApplyTransform();
        break;
      case EMR_SETBRUSHORGEX: {
        // A brush origin is given in device pixels, so it skips the metafile's own mapping and
        // goes through the device-to-target transform alone.
        const QPointF d = FDeviceToTarget.map(QPointF(r.Point.X, r.Point.Y));
        FDc.SetBrushOrg({RoundToInt32(d.x()), RoundToInt32(d.y())});
        break;
      }
      case EMR_MOVETOEX:
        FDc.MoveTo(r.Point);
        break;
      case EMR_LINETO:
        FDc.LineTo(r.Point);
        break;
      default:  // EMR_OFFSETCLIPRGN
        FDc.OffsetClipRgn(r.Point.X, r.Point.Y);
        break;
    }
  }

  void operator()(const TRecRect& r) {
    switch (r.Type) {
      case EMR_ELLIPSE:
        FDc.Ellipse(r.Rect);
        break;
      case EMR_RECTANGLE:
        FDc.Rectangle(r.Rect);
        break;
      case EMR_EXCLUDECLIPRECT:
        FDc.ExcludeClipRect(r.Rect);
        break;
      case EMR_INTERSECTCLIPRECT:
        FDc.IntersectClipRect(r.Rect);
        break;
      case EMR_FILLPATH:
        FDc.FillPath();
        break;
      case EMR_STROKEPATH:
        FDc.StrokePath();
        break;
      default:  // EMR_STROKEANDFILLPATH
        FDc.StrokeAndFillPath();
        break;
    }
  }

  void operator()(const TRecRoundRect& r) { FDc.RoundRect(r.Rect, r.Corner); }

  void operator()(const TRecArc& r) {
    switch (r.Type) {
      case EMR_ARC:
        FDc.Arc(r.Box, r.Start, r.End);
        break;
      case EMR_ARCTO:
        FDc.ArcTo(r.Box, r.Start, r.End);
        break;
      case EMR_CHORD:
        FDc.Chord(r.Box, r.Start, r.End);
        break;
      default:  // EMR_PIE
        FDc.Pie(r.Box, r.Start, r.End);
        break;
    }
  }

  void operator()(const TRecAngleArc& r) {
    FDc.AngleArc(r.Center, r.Radius, r.StartAngle, r.SweepAngle);
  }

  void operator()(const TRecScale& r) {
    gdi::TSize& extent = r.Type == EMR_SCALEWINDOWEXTEX ? FMeta.WindowExt : FMeta.ViewportExt;
    // Scaled on a copy, then passed to the function that also handles a newly set extent, so the
    // rules of the mapping mode apply here too. If ScaleExtent refuses the factors, mapping and
    // transform stay as they were.
    gdi::TSize scaled = extent;
    if (gdi::ScaleExtent(scaled, r.XNum, r.XDenom, r.YNum, r.YDenom)) {
      if (r.Type == EMR_SCALEWINDOWEXTEX) {
        gdi::ApplyWindowExt(FMeta, scaled, FResolution);
      } else {
        gdi::ApplyViewportExt(FMeta, scaled, FResolution);
      }
      ApplyTransform();
    }
  }

  void operator()(const TRecXForm& r) {
    if (r.Mode == gdi::TWorldTransformMode::Set) {
      FMeta.World = r.XForm;
    } else {
      gdi::ApplyModifyWorldTransform(FMeta, r.XForm, r.Mode);
    }
    ApplyTransform();
  }

  void operator()(const TRecPoly& r) {
    switch (r.Type) {
      case EMR_POLYBEZIER:
        FDc.PolyBezier(r.Points);
        break;
      case EMR_POLYGON:
        FDc.Polygon(r.Points);
        break;
      case EMR_POLYLINE:
        FDc.Polyline(r.Points);
        break;
      case EMR_POLYBEZIERTO:
        FDc.PolyBezierTo(r.Points);
        break;
      default:  // EMR_POLYLINETO
        FDc.PolylineTo(r.Points);
        break;
    }
  }

  void operator()(const TRecPolyPoly& r) {
    if (r.Type == EMR_POLYPOLYGON) {
      FDc.PolyPolygon(r.Points, r.Counts);
    } else {
      FDc.PolyPolyline(r.Points, r.Counts);
    }
  }

  void operator()(const TRecCreatePen& r) { Store(r.Index, FDc.CreatePen(r.Pen)); }

  void operator()(const TRecExtCreatePen& r) {
    gdi::TExtLogPen pen = r.Pen;
    // Pattern pens come without their bitmap here; they draw in their colour.
    if (pen.Brush.Style != gdi::TBrushStyle::Solid && pen.Brush.Style != gdi::TBrushStyle::Null &&
        pen.Brush.Style != gdi::TBrushStyle::Hatched) {
      pen.Brush.Style = gdi::TBrushStyle::Solid;
    }
    Store(r.Index, FDc.ExtCreatePen(pen));
  }

  void operator()(const TRecCreateBrush& r) { Store(r.Index, FDc.CreateBrushIndirect(r.Brush)); }

  void operator()(const TRecCreateDibBrush& r) {
    // A pattern in a form not drawn here paints nothing rather than a wrong colour.
    Store(r.Index, r.Pattern ? FDc.CreateDIBPatternBrush(*r.Pattern)
                             : FDc.CreateBrushIndirect({gdi::TBrushStyle::Null, 0, {}}));
  }

  void operator()(const TRecCreateFont& r) { Store(r.Index, FDc.CreateFontIndirect(r.Font)); }

  void operator()(const TRecText& r) {
    // Glyph indices name glyphs of the writer's font, which need not be ours.
    if ((r.Options & gdi::text_out::GlyphIndex) != 0) {
      return;
    }
    FDc.ExtTextOut(r.Reference, r.Options, r.Rect, r.Text, r.Dx);
  }

  // The third byte of a raster operation code is the index of its truth table: SRCCOPY,
  // 0x00CC0020, gives 0xCC and is drawn. A blit that names a source but has no bitmap draws
  // nothing.
  void operator()(const TRecBlt& r) {
    // Writers mark the end of a group with a blit whose operation keeps the destination.
    if (((r.Rop >> 16) & 0xFF) == kRopDestination) {
      return;
    }
    if (!r.HasSource) {
      FDc.PatBlt(r.Dest, r.Rop);
    } else if (r.Dib) {
      FDc.StretchDIBits(r.Dest, r.Source, *r.Dib, r.Rop);
    }
  }

  void operator()(const TRecGradientFill& r) {
    if (r.Mode == kGradientTriangle) {
      GradientTriangles(r);
    } else {
      GradientRects(r);
    }
  }

  void operator()(const TRecRegion& r) {
    switch (r.Type) {
      case EMR_EXTSELECTCLIPRGN:
        // This region is in metafile device pixels and bypasses the world transform; the
        // rectangles of the other region records are logical and go through it.
        SelectClipRegion(r);
        break;
      case EMR_FILLRGN:
      case EMR_FRAMERGN:
        if (const TGdiHandle brush = Resolve(r.BrushIndex); brush != TGdiHandle::Null) {
          for (const TRect& rect : r.Rects) {
            if (r.Type == EMR_FILLRGN) {
              FDc.FillRect(rect, brush);
            } else {
              FDc.FrameRect(rect, brush);
            }
          }
        }
        break;
      default:
        for (const TRect& rect : r.Rects) {
          FDc.PatBlt(rect,
                     r.Type == EMR_PAINTRGN ? gdi::raster_op::PatCopy : gdi::raster_op::DstInvert);
        }
        break;
    }
  }

  void operator()(const TRecFloodFill& r) {
    FDc.ExtFloodFill(r.Point, r.Color, static_cast<gdi::TFloodFillType>(r.Mode));
  }

  void operator()(const TRecPixel& r) { FDc.SetPixelV(r.Point, r.Color); }

 private:
  // The target works in its device pixels (text mapping mode); everything the metafile does to
  // its own mapping goes into one world transform: metafile logical → metafile device → target.
  void ApplyTransform() {
    // Qt multiplies in the order in which the mappings apply. A change to FMeta has to be followed
    // by this call, or later coordinates are still placed by the old mapping.
    FDc.SetWorldTransform(ToXForm(gdi::LogicalToDevice(FMeta) * FDeviceToTarget));
  }

  // Undoes the target's and the metafile's saved states by the same number of levels. A positive
  // level counts from the first save, a negative one back from the latest: with three saves open,
  // level 1 gives 3 - 1 + 1 = 3 steps and level -1 gives 1.
  void RestoreDC(std::int32_t level) {
    // The target holds the player's own saved level below the metafile's, so go relative.
    const std::int32_t depth = FSaved.Depth();
    const std::int32_t up = level > 0 ? depth - level + 1 : -level;
    // Lowers FSaved's depth, so the step count has to be worked out before it.
    FSaved.Restore(level, FMeta);
    FDc.RestoreDC(-up);
    ApplyTransform();
  }

  // Stock objects are named by a flag bit and pass straight through as handles; other indices give
  // the target's handle for the object, or Null if the slot is empty.
  TGdiHandle Resolve(std::uint32_t index) const {
    if ((index & kStockObjectFlag) != 0) {
      return TGdiHandle{index};
    }
    return FObjects[index];
  }

  // An index may still be occupied, so the old object is released first; overwriting it would lose
  // its handle.
  void Store(std::uint32_t index, TGdiHandle handle) {
    DeleteSlot(index);
    FObjects[index] = handle;
  }

  void DeleteSlot(std::uint32_t index) {
    if ((index & kStockObjectFlag) != 0 || FObjects[index] == TGdiHandle::Null) {
      return;
    }
    // GDI keeps a selected object alive until it is deselected; so do we, until the end.
    if (!FDc.DeleteObject(FObjects[index])) {
      // The target refused, so the handle waits for DeleteObjects. The slot is freed at once, as
      // the metafile may fill it again.
      FPendingDeletes.push_back(FObjects[index]);
    }
    FObjects[index] = TGdiHandle::Null;
  }

  // Rectangles arrive in metafile device pixels. They are mapped to the target's device, rounded
  // outward and cut to the caller's clip box; those left empty are dropped.
  void SelectClipRegion(const TRecRegion& r) {
    const auto mode = static_cast<gdi::TRegionMode>(r.Mode);
    std::vector<TRect> rects;
    if (mode == gdi::TRegionMode::Copy && r.Rects.empty()) {
      rects.push_back(ToRect(FCallerClip));  // "no clipping" is the caller's clipping
    }
    for (const TRect& rect : r.Rects) {
      const TRect n = rect.Normalized();
      const QRect device =
          FDeviceToTarget.mapRect(QRectF(QPointF(n.Left, n.Top), QPointF(n.Right, n.Bottom)))
              .toAlignedRect()
              .intersected(FCallerClip);
      if (!device.isEmpty()) {
        rects.push_back(ToRect(device));
      }
    }
    if (rects.empty() && !r.Rects.empty()) {
      // A region wholly outside the caller's clipping is empty, which is not "no region".
      rects.push_back({});
    }
    FDc.ExtSelectClipRgn(rects, mode);
  }

  static TRect ToRect(const QRect& r) {
    // QRect::right() and bottom() name the last pixel, one less than the exclusive edge wanted
    // here, so the edges are built from width and height.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }

  void FillBand(const TRect& rect, gdi::TColorRef color) {
    const TGdiHandle brush = FDc.CreateBrushIndirect({gdi::TBrushStyle::Solid, color, {}});
    FDc.FillRect(rect, brush);
    FDc.DeleteObject(brush);
  }

  // Rectangles shade between two corner colours in bands across the gradient's direction.
  void GradientRects(const TRecGradientFill& r) {
    const bool vertical = r.Mode == kGradientRectV;
    // Two indices name opposite corners of one rectangle; an odd one at the end is ignored.
    for (std::size_t i = 0; i + 1 < r.Indices.size(); i += 2) {
      const TTriVertex& a = r.Vertices[r.Indices[i]];
      const TTriVertex& b = r.Vertices[r.Indices[i + 1]];
      const TRect box = TRect{a.Point.X, a.Point.Y, b.Point.X, b.Point.Y}.Normalized();
      const std::int64_t length = vertical ? box.Height() : box.Width();
      if (length <= 0 || box.IsEmpty()) {
        continue;
      }
      const std::int64_t bands = std::min(length, kMaxGradientBands);
      // Colours run from the first vertex's side to the second's.
      const bool reversed = vertical ? a.Point.Y > b.Point.Y : a.Point.X > b.Point.X;
      const gdi::TColorRef from = VertexColor(reversed ? b : a);
      const gdi::TColorRef to = VertexColor(reversed ? a : b);
      for (std::int64_t band = 0; band < bands; ++band) {
        // Neighbouring bands share a computed edge, so there are no gaps or overlaps. For a length
        // of 1000 and 256 bands, band 0 covers 0 to 3, band 1 covers 3 to 7 and band 255 covers
        // 996 to 1000.
        const auto lo = static_cast<std::int32_t>(length * band / bands);
        const auto hi = static_cast<std::int32_t>(length * (band + 1) / bands);
        // Dividing by bands - 1 makes the last band reach the second colour exactly; a single band
        // takes the first.
        const double t = bands > 1 ? static_cast<double>(band) / (bands - 1) : 0;
        const TRect strip = vertical ? TRect{box.Left, box.Top + lo, box.Right, box.Top + hi}
                                     : TRect{box.Left + lo, box.Top, box.Left + hi, box.Bottom};
        FillBand(strip, Mix(from, to, t));
      }
    }
  }

  // Triangles are filled in the mean of their corner colours.
  void GradientTriangles(const TRecGradientFill& r) {
    // The null pen keeps Polygon from outlining the triangles.
    const TGdiHandle oldPen = FDc.SelectObject(gdi::StockHandle(gdi::TStockObject::NullPen));
    for (std::size_t i = 0; i + 2 < r.Indices.size(); i += 3) {
      const TTriVertex* v[] = {&r.Vertices[r.Indices[i]], &r.Vertices[r.Indices[i + 1]],
                               &r.Vertices[r.Indices[i + 2]]};
      // Averaging two corners and then moving a third of the way to the last weights them equally.
      // Channel values 255, 0 and 0 give 128, then 85.
      const gdi::TColorRef mean =
          Mix(Mix(VertexColor(*v[0]), VertexColor(*v[1]), 0.5), VertexColor(*v[2]), 1.0 / 3);
      const TGdiHandle brush = FDc.CreateBrushIndirect({gdi::TBrushStyle::Solid, mean, {}});
      const TGdiHandle oldBrush = FDc.SelectObject(brush);
      const TPoint points[] = {v[0]->Point, v[1]->Point, v[2]->Point};
      FDc.Polygon(points);
      // The brush has to leave the selection before it can be deleted.
      FDc.SelectObject(oldBrush);
      FDc.DeleteObject(brush);
    }
    FDc.SelectObject(oldPen);
  }

  gdi::TDeviceContext& FDc;
  gdi::TDeviceResolution FResolution;
  QTransform FDeviceToTarget;
  // The caller's clip box in device pixels, taken before playback changes anything.
  QRect FCallerClip;
  gdi::TDcAttributes FMeta;  // the metafile's own mapping, which the target never sees as such
  gdi::TSavedDcStates FSaved;
  // Handles by the metafile's object index, sized by the header's handle count.
  std::vector<TGdiHandle> FObjects;
  std::vector<TGdiHandle> FPendingDeletes;
};

// The caller's whole logical-to-device mapping, read back through the interface.
QTransform CallerMapping(const gdi::TDeviceContext& dc) {
  gdi::TDcAttributes a;
  a.MapMode = dc.GetMapMode();
  a.WindowOrg = dc.GetWindowOrg();
  a.WindowExt = dc.GetWindowExt();
  a.ViewportOrg = dc.GetViewportOrg();
  a.ViewportExt = dc.GetViewportExt();
  a.World = dc.GetWorldTransform();
  return gdi::LogicalToDevice(a);
}

}  // namespace

void PlayMetafile(std::span<const std::uint8_t> file, gdi::TDeviceContext& dc,
                  const gdi::TRect& dest) {
  // Parsing comes first, so a bad header raises before the context has been touched.
  const TEmfHeader header = ParseHeader(file);
  const std::optional<QRectF> picture = PictureRect(header);
  if (!picture || dest.Width() == 0 || dest.Height() == 0) {
    return;
  }
  // Picture pixels → the caller's logical destination → the caller's device.
  const double sx = static_cast<double>(dest.Width()) / picture->width();
  const double sy = static_cast<double>(dest.Height()) / picture->height();
  // The offset puts the picture's corner on the destination's. A picture from 40 to 840 drawn onto
  // 100 to 500 gets a scale of 0.5 and an offset of 100 - 40 * 0.5 = 80, so 40 maps to 100 and 840
  // to 500.
  const QTransform toDest(sx, 0, 0, sy, dest.Left - picture->left() * sx,
                          dest.Top - picture->top() * sy);
  // Mapping and clip box are read before Start, which replaces the mapping that both depend on.
  const QTransform callerMapping = CallerMapping(dc);
  const TRect clipBox = dc.GetClipBox();
  const QRect callerClip = callerMapping
                               .mapRect(QRectF(QPointF(clipBox.Left, clipBox.Top),
                                               QPointF(clipBox.Right, clipBox.Bottom)))
                               .toAlignedRect();

  TPlayer player(dc, header, toDest * callerMapping, callerClip);
  // An absolute level: restoring it also drops saves that the metafile left open.
  const std::int32_t level = dc.SaveDC();
  try {
    player.Start();
    TRecordWalker walker(file, header);
    TRecordSequenceCheck sequence(header.HandleCount);
    TRecordView record;
    while (walker.Next(record)) {
      const TEmfRecord decoded = DecodeRecord(record);
      sequence.Check(decoded, record);
      try {
        // The player is visited by reference, so its mapping and object table carry over to the
        // next record.
        std::visit(player, decoded);
      } catch (const gdi::TGdiError& e) {
        record.Reader().Fail(e.what());
      }
    }
  } catch (...) {
    // Restoring first deselects the metafile's objects, so that they can be deleted; the success
    // path keeps the same order.
    dc.RestoreDC(level);
    player.DeleteObjects();
    throw;
  }
  dc.RestoreDC(level);
  player.DeleteObjects();
}

}  // namespace quenda::emf
