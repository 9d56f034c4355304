// TGraphicsPainter: the pen and brush, lines, boxes, the canvas shapes, polylines and polygons, and
// pictures. Shapes are recorded in pixels of the recording surface (the screen's resolution) and
// scaled to the target's resolution when drawn, so a shape covers the same part of the paper on
// the preview and on the printer.

#include "print_object/graphics_painter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_font.h"
#include "platform/gdi/vcl_icon.h"
#include "platform/printing/printer.h"
#include "print_object/brush_keeper.h"
#include "print_object/print_commands.h"
#include "print_object/print_errors.h"

namespace quenda::print_object {
namespace {

using gdi::vcl::TCanvas;

constexpr Single kOwnSize = -1.0f;  // a picture's X/Y marker for centring, W/H for its own size
constexpr std::size_t kMaxPolyPoints = 100;

// Recording pixels become target pixels by this factor: 1 on the preview at 100 %, the printer's
// resolution over the screen's on paper.
Single ScreenToTarget(std::int32_t pixelsPerInchX, std::int32_t pixelsPerInchY) {
  // One factor from the larger resolution serves both axes, so X and Y grow alike in pixels. With
  // a screen of 96 pixels per inch, a 600 by 300 target gives 600 / 96 = 6.25 for both.
  return static_cast<Single>(std::max(pixelsPerInchX, pixelsPerInchY)) /
         static_cast<Single>(gdi::vcl::kScreenPixelsPerInch);
}

// Puts the pen width back however the drawing in between ends.
class TPenWidthKeeper {
 public:
  // Reads the width at construction, so it must be made before the width is changed; the canvas
  // must outlive it.
  explicit TPenWidthKeeper(TCanvas& canvas) : FCanvas(canvas), FWidth(canvas.Pen().Width()) {}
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
  const gdi::TDib dib = gdi::ImageToDib(bitmap.Image(), 24);
  canvas.RequiredHandle().StretchDIBits(rect, {0, 0, bitmap.Width(), bitmap.Height()}, dib.View(),
                                        gdi::raster_op::SrcCopy);
}

}  // namespace

// The painter keeps references to all four, so they must outlive it. The recording state and the
// page's values are read afresh at each call, which lets one painter record a page and later draw
// it.
TGraphicsPainter::TGraphicsPainter(const TPrintTarget& target, const TPageGeometry& geometry,
                                   printing::TPrinter& printer, TPrintWindows& windows)
    : FTarget(target), FGeometry(geometry), FPrinter(printer), FWindows(windows) {}

// --- Pen and brush ----------------------------------------------------------------------------

void TGraphicsPainter::SetPenColor(gdi::vcl::TColor color) {
  // While recording, the setter both stores the command and changes the canvas, so the getters,
  // which ask the canvas and not the record, give back the new value at once. The other pen and
  // brush setters follow the same pattern.
  if (FTarget.DryRun)
    FTarget.Pages().StorePColor(color);
  FTarget.Canvas().Pen().SetColor(color);
}

void TGraphicsPainter::SetPenStyle(gdi::vcl::TPenStyle style) {
  if (FTarget.DryRun)
    FTarget.Pages().StorePStyle(style);
  FTarget.Canvas().Pen().SetStyle(style);
}

void TGraphicsPainter::SetPenMode(gdi::vcl::TPenMode mode) {
  if (FTarget.DryRun)
    FTarget.Pages().StorePMode(mode);
  FTarget.Canvas().Pen().SetMode(mode);
}

void TGraphicsPainter::SetPenWidth(std::int32_t width) {
  if (FTarget.DryRun)
    FTarget.Pages().StoreLineWidth(ToWord(width));
  FTarget.Canvas().Pen().SetWidth(width);
}

// The record keeps the printer pixels as given and only the canvas gets the shrunk width, so what
// is stored does not depend on the scale in force while recording.
void TGraphicsPainter::SetLineWidth(Word width) {
  if (FTarget.DryRun)
    FTarget.Pages().StoreLineWidth(width);
  FTarget.Canvas().Pen().SetWidth(PenWidthOnTarget(width));
}

void TGraphicsPainter::SetBrushStyle(gdi::vcl::TBrushStyle style) {
  if (FTarget.DryRun)
    FTarget.Pages().StoreBStyle(style);
  FTarget.Canvas().Brush().SetStyle(style);
}

// TBrushKeeper relies on a colour making the brush solid, so a caller who wants a pattern sets the
// colour first and the style after it.
void TGraphicsPainter::SetBrushColor(gdi::vcl::TColor color) {
  gdi::vcl::TCanvas& canvas = FTarget.Canvas();
  if (FTarget.DryRun)
    FTarget.Pages().StoreBColor(color);
  canvas.Brush().SetColor(color);
}

gdi::vcl::TColor TGraphicsPainter::GetBrushColor() {
  return FTarget.Canvas().Brush().Color();
}

gdi::vcl::TColor TGraphicsPainter::GetPenColor() {
  return FTarget.Canvas().Pen().Color();
}

gdi::vcl::TPenStyle TGraphicsPainter::GetPenStyle() {
  return FTarget.Canvas().Pen().Style();
}

gdi::vcl::TPenMode TGraphicsPainter::GetPenMode() {
  return FTarget.Canvas().Pen().Mode();
}

std::int32_t TGraphicsPainter::GetPenWidth() {
  return FTarget.Canvas().Pen().Width();
}

// Gives the pen's present width on the canvas, after any shrinking: if SetLineWidth(6) left a pen
// of 1 there, this returns 1.
Word TGraphicsPainter::GetLineWidth() {
  return ToWord(FTarget.Canvas().Pen().Width());
}

gdi::vcl::TBrushStyle TGraphicsPainter::GetBrushStyle() {
  return FTarget.Canvas().Brush().Style();
}

std::int32_t TGraphicsPainter::PenWidthOnTarget(Word width) const {
  if (FTarget.ImagePrinting)
    return width;
  const printing::TPrinterDevice* device = FPrinter.Device();
  const std::int32_t printable = device != nullptr ? device->Metrics().PrintableSize.width() : 0;
  // Without a printer there is no printer pixel to shrink from: the width stays as given.
  if (printable <= 0)
    return width;
  // The product is a double from the start, so the division keeps its fraction until the
  // truncation. With a page 800 pixels wide, 4800 printable printer pixels and scale 1, a width of
  // 12 becomes 12 * 800 / 4800 = 2, and 5 becomes 0.83, cut to 0.
  return TruncToInt32(static_cast<double>(width) * FGeometry.Page().TotalPageWidthPixels /
                      printable * FGeometry.GetScale());
}

// --- Coordinates ------------------------------------------------------------------------------

Single TGraphicsPainter::RecordingPixels(Single value, TAxis axis) const {
  // Recorded values being played back are recording pixels already; converting them again would
  // apply the unit a second time.
  if (!FTarget.Normalising())
    return value;
  const bool horizontal = axis == TAxis::Horizontal;
  switch (FGeometry.Measurement()) {
    case mtInches:
      return static_cast<Single>(horizontal ? FGeometry.InchesToPixelsHorizontal(value)
                                            : FGeometry.InchesToPixelsVertical(value));
    case mtMM:
      return static_cast<Single>(horizontal ? FGeometry.MMToPixelsHorizontal(value)
                                            : FGeometry.MMToPixelsVertical(value));
    case mtPixels:
      break;
  }
  return value;
}

Single TGraphicsPainter::TargetPixels(Single recordingPixels, TAxis axis) const {
  const TPageMetrics& page = FGeometry.Page();
  const Single factor = ScreenToTarget(page.PixelsPerInchHorizontal, page.PixelsPerInchVertical);
  // The gutter comes off after scaling, so it counts in target pixels whatever the scale. With
  // factor 6.25, scale 1 and a gutter of 100, recording pixel 96 becomes 96 * 6.25 - 100 = 500.
  const std::int32_t gutter = axis == TAxis::Horizontal ? page.GutterLeft : page.GutterTop;
  return static_cast<Single>(static_cast<double>(recordingPixels) * factor * FGeometry.GetScale() -
                             gutter);
}

std::int32_t TGraphicsPainter::TargetPoint(Single recordingPixels, TAxis axis) const {
  // The fraction is cut only here, after factor, scale and gutter, so no rounding builds up on the
  // way: 15 at factor 1, scale 0.5 and no gutter gives 7.5 and lands on 7.
  return TruncToInt32(TargetPixels(recordingPixels, axis));
}

gdi::TRect TGraphicsPainter::ShapeRect(Single X1, Single Y1, Single X2, Single Y2,
                                       void (TMWPages::*store)(Single, Single, Single, Single)) {
  X1 = RecordingPixels(X1, TAxis::Horizontal);
  Y1 = RecordingPixels(Y1, TAxis::Vertical);
  X2 = RecordingPixels(X2, TAxis::Horizontal);
  Y2 = RecordingPixels(Y2, TAxis::Vertical);
  // The corners are stored as recording pixels, before factor, scale and gutter, so the same
  // record can be drawn on the preview and on the printer.
  if (FTarget.DryRun)
    (FTarget.Pages().*store)(X1, Y1, X2, Y2);
  return {TargetPoint(X1, TAxis::Horizontal), TargetPoint(Y1, TAxis::Vertical),
          TargetPoint(X2, TAxis::Horizontal), TargetPoint(Y2, TAxis::Vertical)};
}

// --- Shapes -----------------------------------------------------------------------------------

void TGraphicsPainter::MoveTo(Single X1, Single Y1) {
  X1 = RecordingPixels(X1, TAxis::Horizontal);
  Y1 = RecordingPixels(Y1, TAxis::Vertical);
  if (FTarget.DryRun)
    FTarget.Pages().StoreMoveTo(X1, Y1);
  FTarget.Canvas().MoveTo(TargetPoint(X1, TAxis::Horizontal), TargetPoint(Y1, TAxis::Vertical));
}

void TGraphicsPainter::LineTo(Single X1, Single Y1) {
  X1 = RecordingPixels(X1, TAxis::Horizontal);
  Y1 = RecordingPixels(Y1, TAxis::Vertical);
  if (FTarget.DryRun)
    FTarget.Pages().StoreLineTo(X1, Y1);
  FTarget.Canvas().LineTo(TargetPoint(X1, TAxis::Horizontal), TargetPoint(Y1, TAxis::Vertical));
}

void TGraphicsPainter::Ellipse(Single X1, Single Y1, Single X2, Single Y2) {
  FTarget.Canvas().Ellipse(ShapeRect(X1, Y1, X2, Y2, &TMWPages::StoreEllipse));
}

void TGraphicsPainter::FillRect(Single X1, Single Y1, Single X2, Single Y2) {
  FTarget.Canvas().FillRect(ShapeRect(X1, Y1, X2, Y2, &TMWPages::StoreFillRect));
}

void TGraphicsPainter::FrameRect(Single X1, Single Y1, Single X2, Single Y2) {
  FTarget.Canvas().FrameRect(ShapeRect(X1, Y1, X2, Y2, &TMWPages::StoreFrameRect));
}

void TGraphicsPainter::Arc(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3,
                           Single X4, Single Y4) {
  // The first two points are opposite corners of the ellipse's bounding box; the last two lie on
  // the rays from its centre at which the arc starts and ends.
  DrawArcOrPie(commArc, {X1, Y1, X2, Y2, X3, Y3, X4, Y4});
}

void TGraphicsPainter::Pie(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3,
                           Single X4, Single Y4) {
  DrawArcOrPie(commPie, {X1, Y1, X2, Y2, X3, Y3, X4, Y4});
}

void TGraphicsPainter::DrawArcOrPie(CommandSet kind, std::array<Single, 8> values) {
  std::array<std::int32_t, 8> target{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TAxis axis = i % 2 == 0 ? TAxis::Horizontal : TAxis::Vertical;
    // The converted value replaces the caller's, because the store calls below need recording
    // pixels and the target point is derived from them. Even indexes are X and odd ones Y, so
    // index 5 is Y3.
    values[i] = RecordingPixels(values[i], axis);
    target[i] = TargetPoint(values[i], axis);
  }
  const auto& [x1, y1, x2, y2, x3, y3, x4, y4] = values;
  if (FTarget.DryRun) {
    if (kind == commPie)
      FTarget.Pages().StorePie(x1, y1, x2, y2, x3, y3, x4, y4);
    else
      FTarget.Pages().StoreArc(x1, y1, x2, y2, x3, y3, x4, y4);
  }
  TCanvas& canvas = FTarget.Canvas();
  if (kind == commPie)
    canvas.Pie(target[0], target[1], target[2], target[3], target[4], target[5], target[6],
               target[7]);
  else
    canvas.Arc(target[0], target[1], target[2], target[3], target[4], target[5], target[6],
               target[7]);
}

void TGraphicsPainter::FloodFill(Single X, Single Y, gdi::vcl::TColor Color,
                                 gdi::vcl::TFillStyle FillStyle) {
  // Only the seed point is converted. The fill spreads over what is already on the canvas, so it
  // has to follow the shapes that bound it.
  X = RecordingPixels(X, TAxis::Horizontal);
  Y = RecordingPixels(Y, TAxis::Vertical);
  if (FTarget.DryRun)
    FTarget.Pages().StoreFloodFill(X, Y, Color, FillStyle);
  FTarget.Canvas().FloodFill(TargetPoint(X, TAxis::Horizontal), TargetPoint(Y, TAxis::Vertical),
                             Color, FillStyle);
}

void TGraphicsPainter::PolyLine(std::span<const Single> Points) {
  DrawPoly(Points, commPolyLine);
}

void TGraphicsPainter::Polygon(std::span<const Single> Points) {
  DrawPoly(Points, commPolygon);
}

void TGraphicsPainter::DrawPoly(std::span<const Single> Points, CommandSet kind) {
  std::vector<Single> values(Points.begin(), Points.end());
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = RecordingPixels(values[i], i % 2 == 0 ? TAxis::Horizontal : TAxis::Vertical);
  if (FTarget.DryRun) {
    if (kind == commPolygon)
      FTarget.Pages().StorePolygon(values);
    else
      FTarget.Pages().StorePolyLine(values);
  }
  // Two values make a point, and an X left over without its Y is not drawn: 7 values give 3
  // points.
  const std::size_t count = values.size() / 2;
  if (count > kMaxPolyPoints)
    throw ERangeError();
  std::array<gdi::TPoint, kMaxPolyPoints> polyPoints{};
  for (std::size_t i = 0; i < count; ++i)
    polyPoints[i] = {TargetPoint(values[2 * i], TAxis::Horizontal),
                     TargetPoint(values[2 * i + 1], TAxis::Vertical)};
  // Only the filled part of the buffer is passed; the rest is zeros and would be drawn as points
  // at 0, 0.
  const std::span<const gdi::TPoint> points(polyPoints.data(), count);
  if (kind == commPolygon)
    FTarget.Canvas().Polygon(points);
  else
    FTarget.Canvas().Polyline(points);
}

void TGraphicsPainter::NormaliseToInches(Single& X, Single& Y, Single& W, Single& H) const {
  // When nothing is normalised the values must already be inches, apart from PrintGraphic's -1
  // markers, because DrawLine and PrintGraphic hand them to the inch conversions either way.
  if (!FTarget.Normalising())
    return;
  X = FGeometry.ToInches(X, TAxis::Horizontal);
  Y = FGeometry.ToInches(Y, TAxis::Vertical);
  W = FGeometry.ToInches(W, TAxis::Horizontal);
  H = FGeometry.ToInches(H, TAxis::Vertical);
}

// --- Lines and boxes --------------------------------------------------------------------------

void TGraphicsPainter::DrawLine(Single TopX, Single TopY, Single BottomX, Single BottomY,
                                Word LineWidth) {
  const TPageMetrics& page = FGeometry.Page();
  if (!FTarget.PrintingOK)
    return;
  NormaliseToInches(TopX, TopY, BottomX, BottomY);
  if (FTarget.DryRun)
    FTarget.Pages().StoreLine(TopX, TopY, BottomX, BottomY, LineWidth);
  TCanvas& canvas = FTarget.Canvas();
  // Made before the width changes, so that it holds the old one. The new width goes straight to
  // the pen rather than through SetLineWidth, as the recorded line already carries it and needs no
  // command of its own.
  const TPenWidthKeeper penWidthKeeper(canvas);
  canvas.Pen().SetWidth(PenWidthOnTarget(LineWidth));
  canvas.MoveTo(CheckedSub(FGeometry.InchesToPixelsHorizontal(TopX), page.GutterLeft),
                CheckedSub(FGeometry.InchesToPixelsVertical(TopY), page.GutterTop));
  canvas.LineTo(CheckedSub(FGeometry.InchesToPixelsHorizontal(BottomX), page.GutterLeft),
                CheckedSub(FGeometry.InchesToPixelsVertical(BottomY), page.GutterTop));
}

void TGraphicsPainter::DrawFramedBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                     Word LineWidth, gdi::vcl::TColor Shading, bool fill) {
  // Set and put back through the recording setters, so the replay restores them as well.
  const std::int32_t penWidth = GetPenWidth();
  const gdi::vcl::TColor brushColor = GetBrushColor();
  // While recording, a filled box becomes seven commands: width, colour, fill, colour, frame,
  // width, colour. Without the fill five remain.
  SetPenWidth(LineWidth);
  if (fill) {
    SetBrushColor(Shading);
    FillRect(XTop, YTop, XBottom, YBottom);
  }
  // The frame takes its colour from the brush, so black is set only after the fill; set earlier,
  // it would replace the shading.
  SetBrushColor(gdi::vcl::clBlack);
  FrameRect(XTop, YTop, XBottom, YBottom);
  SetPenWidth(penWidth);
  SetBrushColor(brushColor);
}

void TGraphicsPainter::DrawBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                               Word LineWidth) {
  // DrawFramedBox does not test PrintingOK itself, so the test belongs here. The black passed as
  // shading has no effect because fill is false.
  if (FTarget.PrintingOK)
    DrawFramedBox(XTop, YTop, XBottom, YBottom, LineWidth, gdi::vcl::clBlack, false);
}

void TGraphicsPainter::DrawBoxShaded(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                     Word LineWidth, Word Shading) {
  DrawBoxShade(XTop, YTop, XBottom, YBottom, LineWidth, GreyLevel(Shading));
}

void TGraphicsPainter::DrawBoxShade(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                    Word LineWidth, gdi::vcl::TColor Shading) {
  if (FTarget.PrintingOK)
    DrawFramedBox(XTop, YTop, XBottom, YBottom, LineWidth, Shading, true);
}

// --- Pictures ---------------------------------------------------------------------------------

void TGraphicsPainter::PrintGraphic(Single X, Single Y, Single W, Single H,
                                    const TMWPicture& thePicture) {
  const TPageMetrics& page = FGeometry.Page();
  if (!FTarget.PrintingOK)
    return;
  NormaliseToInches(X, Y, W, H);
  // Recording only stores the picture, unlike the shapes, which are drawn as well. A failed copy
  // is shown to the user and the run goes on; other kinds of exception pass through to the caller.
  if (FTarget.DryRun) {
    try {
      FTarget.Pages().StoreGraphic(X, Y, W, H, thePicture);
    } catch (const EGraphicCopyError& error) {
      FWindows.ShowError(QStringLiteral("Error in TMWGrphic: ") + QString::fromUtf8(error.what()));
    }
    return;
  }
  const Single factor = ScreenToTarget(page.PixelsPerInchHorizontal, page.PixelsPerInchVertical);
  // A picture's own size counts in screen pixels and is scaled as the shapes are: 200 at factor
  // 6.25 and scale 0.5 becomes 625.
  const auto ownSize = [&](std::int32_t controlPixels) {
    return TruncToInt32(static_cast<double>(controlPixels) * factor * FGeometry.GetScale());
  };
  // Width and height are settled before the position, since centring needs them. Each has its own
  // marker test, so one can be given and the other taken from the picture.
  const std::int32_t width =
      W == kOwnSize ? ownSize(thePicture.Width) : FGeometry.InchesToPixelsHorizontal(W);
  const std::int32_t height =
      H == kOwnSize ? ownSize(thePicture.Height) : FGeometry.InchesToPixelsVertical(H);
  const auto centred = [&](std::int32_t size, std::int32_t pageSize, std::int32_t gutter) {
    if (size >= pageSize)
      return 0;
    // The gutter is taken off the room left over before it is halved: a page of 4800 at scale 0.5,
    // a size of 600 and a gutter of 100 give (2400 - 600 - 100) / 2 = 850.
    return (TruncToInt32(static_cast<double>(pageSize) * FGeometry.GetScale()) - size - gutter) / 2;
  };
  const std::int32_t left =
      X == kOwnSize ? centred(width, page.TotalPageWidthPixels, page.GutterLeft)
                    : CheckedSub(FGeometry.InchesToPixelsHorizontal(X), page.GutterLeft);
  const std::int32_t top = Y == kOwnSize
                               ? centred(height, page.TotalPageHeightPixels, page.GutterTop)
                               : CheckedSub(FGeometry.InchesToPixelsVertical(Y), page.GutterTop);
  const gdi::TRect rect{left, top, left + width, top + height};
  const gdi::vcl::TGraphic* graphic = thePicture.Graphic.get();
  if (graphic == nullptr)
    return;
  TCanvas& canvas = FTarget.Canvas();
  // The cast gives null for other kinds of graphic. A caller's image and icons are drawn by the
  // canvas itself; a bitmap bound for a device goes as raw bits, and an empty one is passed over
  // there.
  const auto* bitmap = dynamic_cast<const gdi::vcl::TBitmap*>(graphic);
  if (FTarget.ImagePrinting || dynamic_cast<const gdi::vcl::TIcon*>(graphic) != nullptr)
    canvas.StretchDraw(rect, *graphic);
  else if (bitmap != nullptr && !bitmap->Empty())
    StretchBitmapToDevice(canvas, rect, *bitmap);
}

// --- A caller's canvas ------------------------------------------------------------------------

void TGraphicsPainter::FillCanvasRect(const gdi::TRect& rect, gdi::vcl::TColor color) {
  if (!FTarget.ImagePrinting)
    return;
  gdi::vcl::TCanvas& canvas = FTarget.Canvas();
  // Made before the colour is set, since it notes colour and style at construction, and destroyed
  // only after the fill.
  const TBrushKeeper brushKeeper(canvas);
  canvas.Brush().SetColor(color);
  canvas.FillRect(rect);
}

void TGraphicsPainter::ClearCanvas(gdi::vcl::TColor color) {
  // The right and bottom margins serve as coordinates of the far corner, not as widths to leave
  // free.
  FillCanvasRect({0, 0, FGeometry.Page().RightMargin, FGeometry.Page().BottomMargin}, color);
}

void TGraphicsPainter::ClearCanvasArea(std::int32_t XTop, std::int32_t YTop, std::int32_t XBottom,
                                       std::int32_t YBottom, gdi::vcl::TColor color) {
  // Only drawn on a caller's image, where the run normalises every coordinate.
  const auto device = [this](std::int32_t value, TAxis axis) {
    // No factor, scale or gutter is applied here, as TargetPoint would do: with inches at 96
    // pixels each, 2 becomes 192.
    return TruncToInt32(RecordingPixels(static_cast<Single>(value), axis));
  };
  FillCanvasRect({device(XTop, TAxis::Horizontal), device(YTop, TAxis::Vertical),
                  device(XBottom, TAxis::Horizontal), device(YBottom, TAxis::Vertical)},
                 color);
}

}  // namespace quenda::print_object
