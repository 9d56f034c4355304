// TMWPrintObject: the pen and brush, lines, boxes, the canvas shapes, polylines and polygons, and
// pictures. Shapes are recorded in pixels of the recording surface (the screen's resolution) and
// scaled to the target's resolution when drawn, so a shape covers the same part of the paper on
// the preview and on the printer.

#include <algorithm>
#include <array>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_font.h"
#include "platform/gdi/vcl_icon.h"
#include "platform/printing/printer.h"
#include "print_object/print_commands.h"
#include "print_object/print_errors.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"

namespace quenda::print_object {
namespace {

using gdi::vcl::TCanvas;

constexpr Single kOwnSize = -1.0f;  // a picture's X/Y marker for centring, W/H for its own size
// Capacity of the fixed point array in DrawPoly, counted in points and not in values: 200
// coordinates fit, 202 raise ERangeError.
constexpr std::size_t kMaxPolyPoints = 100;
// The three alignment codes that TextColumnBox accepts. WriteLineColumnArray uses the same numbers
// 0, 1 and 2 as literals, so a change here has to be made there too.
constexpr int kLeftAligned = 0;
constexpr int kCentred = 1;
constexpr int kRightAligned = 2;

// Recording pixels become target pixels by this factor: 1 on the preview at 100 %, the printer's
// resolution over the screen's on paper.
Single ScreenToTarget(std::int32_t pixelsPerInchX, std::int32_t pixelsPerInchY) {
  // One factor serves both axes, taken from the larger resolution, so a target of 600 by 300
  // scales X and Y alike by 600 over the screen's value. The casts come before the division
  // because an integer division would lose the fraction.
  return static_cast<Single>(std::max(pixelsPerInchX, pixelsPerInchY)) /
         static_cast<Single>(gdi::vcl::kScreenPixelsPerInch);
}

// Puts the pen width back however the drawing in between ends.
class TPenWidthKeeper {
 public:
  // The width is read once, at construction, so the keeper must be created before the width is
  // changed. It holds only a reference to the canvas, which therefore has to outlive it.
  explicit TPenWidthKeeper(TCanvas& canvas) : FCanvas(canvas), FWidth(canvas.Pen().Width()) {}
  // A copy would set the width a second time when it is destroyed, possibly after other code had
  // changed the pen, so copying is ruled out.
  TPenWidthKeeper(const TPenWidthKeeper&) = delete;
  TPenWidthKeeper& operator=(const TPenWidthKeeper&) = delete;
  ~TPenWidthKeeper() { FCanvas.Pen().SetWidth(FWidth); }

 private:
  TCanvas& FCanvas;
  std::int32_t FWidth;
};

// A bitmap sent to the device as 24-bit device-independent bits, bypassing the canvas.
void StretchBitmapToDevice(TCanvas& canvas, const gdi::TRect& rect,
                           const gdi::vcl::TBitmap& bitmap) {
  // The source rectangle spans the whole bitmap, so the device stretches all of it into rect, and
  // SrcCopy replaces whatever was drawn there before.
  const gdi::TDib dib = gdi::ImageToDib(bitmap.Image(), 24);
  canvas.RequiredHandle().StretchDIBits(rect, {0, 0, bitmap.Width(), bitmap.Height()}, dib.View(),
                                        gdi::raster_op::SrcCopy);
}

}  // namespace

// --- Pen and brush ----------------------------------------------------------------------------

void TMWPrintObject::SetPenColor(gdi::vcl::TColor color) {
  // In a dry run the change is stored for the replay and still applied to the canvas. Both are
  // needed: the getters read the canvas, so code that saves and restores a setting would otherwise
  // pick up a stale value. The other setters here work the same way.
  if (FTarget.DryRun)
    RecordedPages().StorePColor(color);
  TheCanvas().Pen().SetColor(color);
}

void TMWPrintObject::SetPenStyle(gdi::vcl::TPenStyle style) {
  if (FTarget.DryRun)
    RecordedPages().StorePStyle(style);
  TheCanvas().Pen().SetStyle(style);
}

void TMWPrintObject::SetPenMode(gdi::vcl::TPenMode mode) {
  if (FTarget.DryRun)
    RecordedPages().StorePMode(mode);
  TheCanvas().Pen().SetMode(mode);
}

// The width goes to the pen as given, without the scaling that SetLineWidth does. A value read
// with GetPenWidth can therefore be put back unchanged, which DrawFramedBox relies on.
void TMWPrintObject::SetPenWidth(std::int32_t width) {
  if (FTarget.DryRun)
    RecordedPages().StoreLineWidth(ToWord(width));
  TheCanvas().Pen().SetWidth(width);
}

// The recording gets the caller's width and only the pen gets the scaled one, because the scaling
// depends on the target that is current at the time of the call.
void TMWPrintObject::SetLineWidth(Word width) {
  if (FTarget.DryRun)
    RecordedPages().StoreLineWidth(width);
  TheCanvas().Pen().SetWidth(PenWidthOnTarget(width));
}

void TMWPrintObject::SetBrushStyle(gdi::vcl::TBrushStyle style) {
  if (FTarget.DryRun)
    RecordedPages().StoreBStyle(style);
  TheCanvas().Brush().SetStyle(style);
}

gdi::vcl::TColor TMWPrintObject::GetPenColor() {
  return TheCanvas().Pen().Color();
}

gdi::vcl::TPenStyle TMWPrintObject::GetPenStyle() {
  return TheCanvas().Pen().Style();
}

gdi::vcl::TPenMode TMWPrintObject::GetPenMode() {
  return TheCanvas().Pen().Mode();
}

std::int32_t TMWPrintObject::GetPenWidth() {
  return TheCanvas().Pen().Width();
}

// This is the pen's width after scaling, not the number given to SetLineWidth: if 12 was scaled to
// 2, the result is 2.
Word TMWPrintObject::GetLineWidth() {
  return ToWord(TheCanvas().Pen().Width());
}

gdi::vcl::TBrushStyle TMWPrintObject::GetBrushStyle() {
  return TheCanvas().Brush().Style();
}

// Shrinks a width given in printer pixels by the ratio of the current page width to the printer's
// printable width, then applies the scale. With a page of 800 pixels, a printable width of 4800
// and scale 1, a width of 12 becomes 12 * 800 / 4800 = 2, and a width of 5 gives 0.83, which
// truncates to 0.
std::int32_t TMWPrintObject::PenWidthOnTarget(Word width) const {
  if (FTarget.ImagePrinting)
    return width;
  const printing::TPrinterDevice* device = FPrinter.Device();
  const std::int32_t printable = device != nullptr ? device->Metrics().PrintableSize.width() : 0;
  // Without a printer there is no printer pixel to shrink from: the width stays as given.
  if (printable <= 0)
    return width;
  return TruncToInt32(static_cast<double>(width) * FGeometry.Page().TotalPageWidthPixels /
                      printable * FGeometry.GetScale());
}

// --- Coordinates ------------------------------------------------------------------------------

Single TMWPrintObject::RecordingPixels(Single value, TAxis axis) const {
  // Without normalising, the caller's numbers are taken to be recording pixels already and pass
  // through untouched.
  if (!Normalising())
    return value;
  const bool horizontal = axis == TAxis::Horizontal;
  // Pixels need no conversion, so mtPixels leaves the switch and returns the value as it came. The
  // other two measures differ per axis, which is why the axis has to be passed in.
  switch (FGeometry.Measurement()) {
    case mtInches:
      return static_cast<Single>(horizontal ? InchesToPixelsHorizontal(value)
                                            : InchesToPixelsVertical(value));
    case mtMM:
      return static_cast<Single>(horizontal ? MMToPixelsHorizontal(value)
                                            : MMToPixelsVertical(value));
    case mtPixels:
      break;
  }
  return value;
}

// Scales first and subtracts the gutter last, because the gutter is already in target pixels and
// must not be scaled again. With a factor of 6, scale 1 and a gutter of 50, recording pixel 100
// lands on 100 * 6 - 50 = 550. A value inside the gutter comes out negative.
Single TMWPrintObject::TargetPixels(Single recordingPixels, TAxis axis) const {
  const Single factor = ScreenToTarget(FGeometry.Page().PixelsPerInchHorizontal,
                                       FGeometry.Page().PixelsPerInchVertical);
  const std::int32_t gutter =
      axis == TAxis::Horizontal ? FGeometry.Page().GutterLeft : FGeometry.Page().GutterTop;
  return static_cast<Single>(static_cast<double>(recordingPixels) * factor * FGeometry.GetScale() -
                             gutter);
}

// The fraction is dropped only here, after scaling and gutter, so that no rounding error is
// multiplied by the factor.
std::int32_t TMWPrintObject::TargetPoint(Single recordingPixels, TAxis axis) const {
  return TruncToInt32(TargetPixels(recordingPixels, axis));
}

// Converts, records and scales in one step for the shapes given by two corners. The caller passes
// the TMWPages method that stores its kind of shape. Each call in a dry run adds a record, so it
// must be called exactly once per shape.
gdi::TRect TMWPrintObject::ShapeRect(Single X1, Single Y1, Single X2, Single Y2,
                                     void (TMWPages::*store)(Single, Single, Single, Single)) {
  X1 = RecordingPixels(X1, TAxis::Horizontal);
  Y1 = RecordingPixels(Y1, TAxis::Vertical);
  X2 = RecordingPixels(X2, TAxis::Horizontal);
  Y2 = RecordingPixels(Y2, TAxis::Vertical);
  // The stored corners are recording pixels, before factor, scale and gutter. Storing target
  // points instead would tie the recording to the resolution of the dry run.
  if (FTarget.DryRun)
    (RecordedPages().*store)(X1, Y1, X2, Y2);
  return {TargetPoint(X1, TAxis::Horizontal), TargetPoint(Y1, TAxis::Vertical),
          TargetPoint(X2, TAxis::Horizontal), TargetPoint(Y2, TAxis::Vertical)};
}

// --- Shapes -----------------------------------------------------------------------------------

void TMWPrintObject::MoveTo(Single X1, Single Y1) {
  X1 = RecordingPixels(X1, TAxis::Horizontal);
  Y1 = RecordingPixels(Y1, TAxis::Vertical);
  if (FTarget.DryRun)
    RecordedPages().StoreMoveTo(X1, Y1);
  TheCanvas().MoveTo(TargetPoint(X1, TAxis::Horizontal), TargetPoint(Y1, TAxis::Vertical));
}

// The line starts at the canvas's current position, so a MoveTo or an earlier LineTo has to come
// first, and calls must be recorded in the order they are drawn.
void TMWPrintObject::LineTo(Single X1, Single Y1) {
  X1 = RecordingPixels(X1, TAxis::Horizontal);
  Y1 = RecordingPixels(Y1, TAxis::Vertical);
  if (FTarget.DryRun)
    RecordedPages().StoreLineTo(X1, Y1);
  TheCanvas().LineTo(TargetPoint(X1, TAxis::Horizontal), TargetPoint(Y1, TAxis::Vertical));
}

void TMWPrintObject::Ellipse(Single X1, Single Y1, Single X2, Single Y2) {
  TheCanvas().Ellipse(ShapeRect(X1, Y1, X2, Y2, &TMWPages::StoreEllipse));
}

void TMWPrintObject::FillRect(Single X1, Single Y1, Single X2, Single Y2) {
  TheCanvas().FillRect(ShapeRect(X1, Y1, X2, Y2, &TMWPages::StoreFillRect));
}

void TMWPrintObject::FrameRect(Single X1, Single Y1, Single X2, Single Y2) {
  TheCanvas().FrameRect(ShapeRect(X1, Y1, X2, Y2, &TMWPages::StoreFrameRect));
}

// The first two points are the corners of the bounding box; the last two set where the curve
// starts and ends. The order matters, since DrawArcOrPie hands the values on by index.
void TMWPrintObject::Arc(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3,
                         Single X4, Single Y4) {
  DrawArcOrPie(commArc, {X1, Y1, X2, Y2, X3, Y3, X4, Y4});
}

void TMWPrintObject::Pie(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3,
                         Single X4, Single Y4) {
  DrawArcOrPie(commPie, {X1, Y1, X2, Y2, X3, Y3, X4, Y4});
}

// Shared body of Arc and Pie. The values alternate X and Y, so an even index is horizontal and an
// odd one vertical. The array is taken by value because the loop overwrites it with recording
// pixels, while the scaled points go to a separate array.
void TMWPrintObject::DrawArcOrPie(CommandSet kind, std::array<Single, 8> values) {
  std::array<std::int32_t, 8> target{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TAxis axis = i % 2 == 0 ? TAxis::Horizontal : TAxis::Vertical;
    values[i] = RecordingPixels(values[i], axis);
    target[i] = TargetPoint(values[i], axis);
  }
  // These names refer to the array after the loop has converted it, so the records below receive
  // recording pixels.
  const auto& [x1, y1, x2, y2, x3, y3, x4, y4] = values;
  if (FTarget.DryRun) {
    if (kind == commPie)
      RecordedPages().StorePie(x1, y1, x2, y2, x3, y3, x4, y4);
    else
      RecordedPages().StoreArc(x1, y1, x2, y2, x3, y3, x4, y4);
  }
  TCanvas& canvas = TheCanvas();
  // Any kind other than commPie is drawn as an arc, matching the choice made for the record above.
  if (kind == commPie)
    canvas.Pie(target[0], target[1], target[2], target[3], target[4], target[5], target[6],
               target[7]);
  else
    canvas.Arc(target[0], target[1], target[2], target[3], target[4], target[5], target[6],
               target[7]);
}

void TMWPrintObject::FloodFill(Single X, Single Y, gdi::vcl::TColor Color,
                               gdi::vcl::TFillStyle FillStyle) {
  X = RecordingPixels(X, TAxis::Horizontal);
  Y = RecordingPixels(Y, TAxis::Vertical);
  if (FTarget.DryRun)
    RecordedPages().StoreFloodFill(X, Y, Color, FillStyle);
  TheCanvas().FloodFill(TargetPoint(X, TAxis::Horizontal), TargetPoint(Y, TAxis::Vertical), Color,
                        FillStyle);
}

void TMWPrintObject::PolyLine(std::span<const Single> Points) {
  DrawPoly(Points, commPolyLine);
}

void TMWPrintObject::Polygon(std::span<const Single> Points) {
  DrawPoly(Points, commPolygon);
}

// Points is a flat list X1, Y1, X2, Y2 and so on. It is copied because the caller's span is
// read-only and the conversion works in place.
void TMWPrintObject::DrawPoly(std::span<const Single> Points, CommandSet kind) {
  std::vector<Single> values(Points.begin(), Points.end());
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = RecordingPixels(values[i], i % 2 == 0 ? TAxis::Horizontal : TAxis::Vertical);
  if (FTarget.DryRun) {
    if (kind == commPolygon)
      RecordedPages().StorePolygon(values);
    else
      RecordedPages().StorePolyLine(values);
  }
  // Integer division drops an unpaired last value when drawing: 7 values give 3 points.
  const std::size_t count = values.size() / 2;
  // The check must stay ahead of the loop below, which would otherwise write past the end of the
  // fixed array.
  if (count > kMaxPolyPoints)
    throw ERangeError();
  std::array<gdi::TPoint, kMaxPolyPoints> polyPoints{};
  for (std::size_t i = 0; i < count; ++i)
    polyPoints[i] = {TargetPoint(values[2 * i], TAxis::Horizontal),
                     TargetPoint(values[2 * i + 1], TAxis::Vertical)};
  // Only the first count entries are passed on; the rest of the array holds zeros, which would
  // draw as extra corners at the origin.
  const std::span<const gdi::TPoint> points(polyPoints.data(), count);
  if (kind == commPolygon)
    TheCanvas().Polygon(points);
  else
    TheCanvas().Polyline(points);
}

// Converts in place for lines and pictures, which are recorded in inches, whereas the shapes go
// through RecordingPixels. Without normalising the values are taken as inches already.
void TMWPrintObject::NormaliseToInches(Single& X, Single& Y, Single& W, Single& H) const {
  if (!Normalising())
    return;
  X = FGeometry.ToInches(X, TAxis::Horizontal);
  Y = FGeometry.ToInches(Y, TAxis::Vertical);
  W = FGeometry.ToInches(W, TAxis::Horizontal);
  H = FGeometry.ToInches(H, TAxis::Vertical);
}

// --- Lines and boxes --------------------------------------------------------------------------

void TMWPrintObject::DrawLine(Single TopX, Single TopY, Single BottomX, Single BottomY,
                              Word LineWidth) {
  if (!FTarget.PrintingOK)
    return;
  NormaliseToInches(TopX, TopY, BottomX, BottomY);
  // The record carries the line width itself, so replaying a line does not depend on an earlier
  // pen command.
  if (FTarget.DryRun)
    RecordedPages().StoreLine(TopX, TopY, BottomX, BottomY, LineWidth);
  TCanvas& canvas = TheCanvas();
  const TPenWidthKeeper penWidthKeeper(canvas);
  // Sets the pen directly and not through SetLineWidth, which would add a separate width command
  // to the recording although the line's own record already has it.
  canvas.Pen().SetWidth(PenWidthOnTarget(LineWidth));
  canvas.MoveTo(CheckedSub(InchesToPixelsHorizontal(TopX), FGeometry.Page().GutterLeft),
                CheckedSub(InchesToPixelsVertical(TopY), FGeometry.Page().GutterTop));
  canvas.LineTo(CheckedSub(InchesToPixelsHorizontal(BottomX), FGeometry.Page().GutterLeft),
                CheckedSub(InchesToPixelsVertical(BottomY), FGeometry.Page().GutterTop));
}

// Common body of the box methods. Shading is used only when fill is true. The callers check
// PrintingOK, so this method does not.
void TMWPrintObject::DrawFramedBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                   Word LineWidth, gdi::vcl::TColor Shading, bool fill) {
  // Set and put back through the recording setters, so the replay restores them as well.
  const std::int32_t penWidth = GetPenWidth();
  const gdi::vcl::TColor brushColor = GetBrushColor();
  SetPenWidth(LineWidth);
  if (fill) {
    SetBrushColor(Shading);
    // The filling comes before the frame; the other way round it would paint over the border.
    FillRect(XTop, YTop, XBottom, YBottom);
  }
  // FrameRect draws its border with the brush and not with the pen, so the brush has to be black
  // here, also when a shading was just set.
  SetBrushColor(gdi::vcl::clBlack);
  FrameRect(XTop, YTop, XBottom, YBottom);
  SetPenWidth(penWidth);
  SetBrushColor(brushColor);
}

// The black passed as shading has no effect, because fill is false and the inside stays as it is.
void TMWPrintObject::DrawBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                             Word LineWidth) {
  if (FTarget.PrintingOK)
    DrawFramedBox(XTop, YTop, XBottom, YBottom, LineWidth, gdi::vcl::clBlack, false);
}

// Turns the grey shade into a colour and leaves the PrintingOK check to DrawBoxShade.
void TMWPrintObject::DrawBoxShaded(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                   Word LineWidth, Word Shading) {
  DrawBoxShade(XTop, YTop, XBottom, YBottom, LineWidth, GreyLevel(Shading));
}

void TMWPrintObject::DrawBoxShade(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                  Word LineWidth, gdi::vcl::TColor Shading) {
  if (FTarget.PrintingOK)
    DrawFramedBox(XTop, YTop, XBottom, YBottom, LineWidth, Shading, true);
}

void TMWPrintObject::DrawTextBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                 Word LineWidth, Word Shading, const QString& Text,
                                 std::int32_t Column, Word Alignment) {
  TextColumnBox(XTop, YTop, XBottom, YBottom, LineWidth, GreyLevel(Shading), Text, Column,
                Alignment);
}

void TMWPrintObject::TextColumnBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                   Word LineWidth, gdi::vcl::TColor Shading, const QString& Text,
                                   std::int32_t Column, Word Alignment) {
  if (!FTarget.PrintingOK)
    return;
  // A column that cannot exist fails before anything is drawn.
  const Word column = ToWord(Column);
  // The box goes first because its filling would cover the text.
  DrawFramedBox(XTop, YTop, XBottom, YBottom, LineWidth, Shading, true);
  // Same value as the current line marker in WriteLine. The text lands on the line where the
  // position stands, not at a place worked out from the box, so the caller has to set the position
  // to match the box beforehand.
  constexpr Single kCurrentLine = -2.0f;
  switch (Alignment) {
    case kLeftAligned:
      WriteLineColumn(column, kCurrentLine, Text);
      break;
    case kCentred:
      WriteLineColumnCenter(column, kCurrentLine, Text);
      break;
    case kRightAligned:
      WriteLineColumnRight(column, kCurrentLine, Text);
      break;
    // An unknown alignment leaves the box without text.
    default:
      break;
  }
}

// --- Pictures ---------------------------------------------------------------------------------

void TMWPrintObject::PrintGraphic(Single X, Single Y, Single W, Single H,
                                  const TMWPicture& thePicture) {
  if (!FTarget.PrintingOK)
    return;
  NormaliseToInches(X, Y, W, H);
  // A dry run only stores the picture with its markers still in place and returns; size and
  // position are worked out when it is drawn on a real target.
  if (FTarget.DryRun) {
    // A picture that cannot be copied is reported and left out, and the caller carries on. Other
    // exceptions pass through.
    try {
      RecordedPages().StoreGraphic(X, Y, W, H, thePicture);
    } catch (const EGraphicCopyError& error) {
      FWindows.ShowError(QStringLiteral("Error in TMWGrphic: ") + QString::fromUtf8(error.what()));
    }
    return;
  }
  const Single factor = ScreenToTarget(FGeometry.Page().PixelsPerInchHorizontal,
                                       FGeometry.Page().PixelsPerInchVertical);
  // A picture's own size is in screen pixels, so it takes the same factor and scale as a shape:
  // 200 pixels at factor 6 and scale 1 become 1200.
  const auto ownSize = [&](std::int32_t controlPixels) {
    return TruncToInt32(static_cast<double>(controlPixels) * factor * FGeometry.GetScale());
  };
  // The exact comparison works because -1 has an exact Single representation. Width and height are
  // decided separately, so one can be given while the other keeps the picture's own size.
  const std::int32_t width =
      W == kOwnSize ? ownSize(thePicture.Width) : InchesToPixelsHorizontal(W);
  const std::int32_t height =
      H == kOwnSize ? ownSize(thePicture.Height) : InchesToPixelsVertical(H);
  // Halves what the scaled page has left after the picture and one gutter: a page of 5000, a
  // picture of 1000 and a gutter of 100 at scale 1 give (5000 - 1000 - 100) / 2 = 1950. A picture
  // at least as large as the unscaled page starts at 0. The size must be known first, so width and
  // height are computed above.
  const auto centred = [&](std::int32_t size, std::int32_t pageSize, std::int32_t gutter) {
    if (size >= pageSize)
      return 0;
    return (TruncToInt32(static_cast<double>(pageSize) * FGeometry.GetScale()) - size - gutter) / 2;
  };
  const std::int32_t left =
      X == kOwnSize
          ? centred(width, FGeometry.Page().TotalPageWidthPixels, FGeometry.Page().GutterLeft)
          : CheckedSub(InchesToPixelsHorizontal(X), FGeometry.Page().GutterLeft);
  const std::int32_t top =
      Y == kOwnSize
          ? centred(height, FGeometry.Page().TotalPageHeightPixels, FGeometry.Page().GutterTop)
          : CheckedSub(InchesToPixelsVertical(Y), FGeometry.Page().GutterTop);
  const gdi::TRect rect{left, top, left + width, top + height};
  // A picture without a graphic draws nothing.
  const gdi::vcl::TGraphic* graphic = thePicture.Graphic.get();
  if (graphic == nullptr)
    return;
  TCanvas& canvas = TheCanvas();
  // Bitmaps go to the device as raw bits, while icons, and every graphic during image printing, go
  // through the canvas. An empty bitmap, or a graphic of another class outside image printing, is
  // not drawn.
  const auto* bitmap = dynamic_cast<const gdi::vcl::TBitmap*>(graphic);
  if (FTarget.ImagePrinting || dynamic_cast<const gdi::vcl::TIcon*>(graphic) != nullptr)
    canvas.StretchDraw(rect, *graphic);
  else if (bitmap != nullptr && !bitmap->Empty())
    StretchBitmapToDevice(canvas, rect, *bitmap);
}

}  // namespace quenda::print_object
