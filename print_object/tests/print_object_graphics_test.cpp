// Graphics of the print object: shapes scaled from the recording surface to the printer, boxes
// and their colours, pictures, polylines, flood fills, and the replay of every drawing kind.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/gdi/font_substitutions.h"
#include "platform/gdi/vcl_bitmap.h"
#include "print_object/print_errors.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/tests/print_rig.h"

namespace quenda::print_object {
namespace {

using namespace quenda::print_object::testing;
using gdi::vcl::TColor;

// The first command of `kind` on the page.
template <class Command>
const Command& FirstOf(const TMWPageList& page, CommandSet kind) {
  // Commands on a page count from 1 up to and including Count(). The kind is compared before the
  // cast, but the caller must name the class that belongs to that kind. The reference points into
  // the recorded page, so it is to be used before the run ends.
  for (std::int32_t i = 1; i <= page.Count(); ++i) {
    if (page.Get(i)->Command() == kind)
      return static_cast<const Command&>(*page.Get(i));
  }
  // Ends the test with a message where returning a reference would have nothing to refer to.
  throw std::logic_error("no command of that kind");
}

// A run recording on Statement sheets for the 600 dpi printer, previewed into `previewed`.
void StartOnStatement(TMWPrintObject& prn, std::vector<QImage>& previewed) {
  // The printer has to be installed and the paper chosen before Start. The images are collected in
  // the caller's vector, which must therefore outlive the run.
  InstallPrinter(SixHundredDpiPrinter());
  UseReplayingPreview(prn, previewed);
  prn.SetPaperSize(PAPER_STATEMENT);
  prn.Start();
}

QImage PrintedPage(printing::TVirtualPrinter& printer, std::size_t page) {
  // Looks at the first job only and counts pages from 0, unlike RecordedPage, which counts from 1.
  // A missing job or page throws from at() and fails the test.
  return printer.Jobs().at(0).Pages.at(page);
}

TEST(PrintObjectGraphics, AFilledSquareInchCoversTheSameInchOnThePreviewAndOnPaper) {
  printing::TVirtualPrinter& printer = InstallPrinter(SixHundredDpiPrinter());
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  UseReplayingPreview(prn, previewed, true);
  prn.SetPaperSize(PAPER_STATEMENT);
  prn.Start();
  prn.SetBrushColor(gdi::vcl::clBlue);
  prn.FillRect(1, 1, 2, 2);
  // Read before Quit, while the recorded page still exists. One inch is 96 pixels and two inches
  // are 192 on the recording surface.
  const auto& recorded = FirstOf<TMWFillRect>(RecordedPage(1), commFillRect);
  EXPECT_EQ(recorded.X1(), 96.0f);  // pixels of the recording surface
  EXPECT_EQ(recorded.Y2(), 192.0f);
  prn.Quit();

  ASSERT_EQ(previewed.size(), 1u);
  // QRect takes x, y, width and height, so the square covers pixels 96 to 191. Its right and
  // bottom edges are exclusive, which makes it exactly 96 wide, and 600 wide on paper.
  EXPECT_EQ(BoxOf(previewed[0], Qt::blue), QRect(96, 96, 96, 96));
  // The sheet's image is the whole paper; the square lands on the same inch of it.
  EXPECT_EQ(BoxOf(PrintedPage(printer, 0), Qt::blue), QRect(600, 600, 600, 600));
}

TEST(PrintObjectGraphics, ShadedBoxesOfLevelZeroAndOfBlackFillBlackAndKeepTheBrush) {
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  StartOnStatement(prn, previewed);
  // Yellow and a pen width of 2 are used by none of the boxes, so finding them afterwards proves
  // that each box put back what it changed.
  prn.SetBrushColor(gdi::vcl::clYellow);
  prn.SetPenWidth(2);
  prn.DrawBoxShaded(0.5f, 0.5f, 1.5f, 1.5f, 4, 0);
  prn.DrawBoxShade(2.0f, 0.5f, 3.0f, 1.5f, 4, gdi::vcl::clBlack);
  prn.DrawBoxShaded(0.5f, 2.0f, 1.5f, 3.0f, 1, 128);
  EXPECT_EQ(prn.GetBrushColor(), gdi::vcl::clYellow);
  EXPECT_EQ(prn.GetPenWidth(), 2);
  // The order is the rule here: line width and fill colour, the fill, the frame's colour, the
  // frame over the fill, then the caller's line width and brush colour again.
  const std::vector<CommandSet> box = {commLineWidth, commBColor,    commFillRect, commBColor,
                                       commFrameRect, commLineWidth, commBColor};
  const std::vector<CommandSet> kinds = KindsOf(RecordedPage(1));
  // The fill is the third command of a box, so its beginning lies two before the first fill on the
  // page.
  const auto first = std::find(kinds.begin(), kinds.end(), commFillRect) - 2;
  EXPECT_EQ(std::vector<CommandSet>(first, first + 7), box);
  prn.Quit();

  ASSERT_EQ(previewed.size(), 1u);
  const QImage& page = previewed[0];
  // Half an inch is 48 pixels. The two points below lie inside the first box, 48 to 144 across,
  // and the second, 192 to 288 across.
  EXPECT_EQ(BoxOf(page, Qt::black).topLeft(), QPoint(48, 48));
  EXPECT_EQ(page.pixelColor(100, 100), QColor(Qt::black));
  EXPECT_EQ(page.pixelColor(240, 100), QColor(Qt::black));
  // The grey box: filled with level 128 inside a one-pixel black frame.
  EXPECT_EQ(page.pixelColor(100, 240), QColor(128, 128, 128));
  EXPECT_EQ(page.pixelColor(48, 240), QColor(Qt::black));
  EXPECT_EQ(page.pixelColor(49, 240), QColor(128, 128, 128));
}

TEST(PrintObjectGraphics, APictureAtMinusOneIsCentredAtItsOwnSize) {
  InstallPrinter(SixHundredDpiPrinter());
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  UseReplayingPreview(prn, previewed);
  TMWPicture picture;
  auto bitmap = std::make_unique<gdi::vcl::TBitmap>(96, 48);
  bitmap->Canvas().Brush().SetColor(gdi::vcl::clRed);
  bitmap->Canvas().FillRect({0, 0, 96, 48});
  // The picture carries its own size beside that of the bitmap. This is the size that -1 for width
  // and height should give.
  picture.Width = 96;
  picture.Height = 48;
  picture.Graphic = std::move(bitmap);
  prn.Start();  // Letter: 816 x 1056 on the preview
  // Centred on the page: (816 - 96) / 2 = 360 across and (1056 - 48) / 2 = 504 down.
  prn.PrintGraphic(-1, -1, -1, -1, picture);
  prn.PrintGraphic(1, 1, 0.5f, 0.25f, picture);
  prn.Quit();

  ASSERT_EQ(previewed.size(), 1u);
  // BoxOf gives one rectangle around all pixels of a colour, so the two red pictures have to be
  // looked at apart. This cut starts at 200, past the small picture, which ends before 144; the
  // translation turns the result back into page coordinates.
  QImage centre = previewed[0].copy(QRect(200, 200, 616, 856));
  EXPECT_EQ(BoxOf(centre, Qt::red).translated(200, 200), QRect(360, 504, 96, 48));
  EXPECT_EQ(BoxOf(previewed[0].copy(QRect(0, 0, 200, 200)), Qt::red), QRect(96, 96, 48, 24));
}

TEST(PrintObjectGraphics, APolyLineWithFiveValuesDrawsOneSegment) {
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  StartOnStatement(prn, previewed);
  prn.SetMeasure(mtPixels);
  prn.SetPenColor(gdi::vcl::clRed);
  // Two whole points and one value over. All five are recorded, but the 300 has no partner and
  // adds no segment. The line from 10 to 110 leaves out its end point, hence 100 pixels.
  const Single values[] = {10, 20, 110, 20, 300};
  prn.PolyLine(values);
  EXPECT_EQ(FirstOf<TMWPolygon>(RecordedPage(1), commPolyLine).Values().size(), 5u);
  // More values than a polygon takes: refused with a range error at the call, before anything is
  // replayed.
  const std::vector<Single> tooMany(101, 1.0f);
  EXPECT_THROW(prn.Polygon(tooMany), ERangeError);
  prn.Quit();

  ASSERT_EQ(previewed.size(), 1u);
  EXPECT_EQ(BoxOf(previewed[0], Qt::red), QRect(10, 20, 100, 1));
}

TEST(PrintObjectGraphics, FloodFillStopsAtABorderOrFillsOnlyItsSurfaceColour) {
  InstallPrinter(SixHundredDpiPrinter());
  struct Case {
    gdi::vcl::TFillStyle style;
    TColor color;
    bool insideFilled;
    bool outsideFilled;
  };
  // With fsBorder the colour is where the fill stops; with fsSurface it is the only colour the
  // fill replaces. The same frame therefore holds the first fill in and the second one out.
  const Case cases[] = {
      {gdi::vcl::fsBorder, gdi::vcl::clBlack, true, false},
      // From outside the frame: the white surface around it, not the frame nor its inside.
      {gdi::vcl::fsSurface, gdi::vcl::clWhite, false, true},
  };
  for (const Case& c : cases) {
    // Declared before the print object, which draws straight onto its canvas, so the image is
    // destroyed after it.
    gdi::vcl::TBitmap image(200, 200);
    image.Canvas().Brush().SetColor(gdi::vcl::clWhite);
    image.Canvas().FillRect({0, 0, 200, 200});
    TMWPrintObject prn;
    prn.SetPrinterCanvas(&image.Canvas());
    prn.Start();
    prn.SetMeasure(mtPixels);
    // FrameRect draws its edge with the brush colour, not the pen's, so the brush is black for the
    // frame and lime for the fill.
    prn.SetBrushColor(gdi::vcl::clBlack);
    prn.FrameRect(50, 50, 150, 150);
    prn.SetBrushColor(gdi::vcl::clLime);
    // 100 lies inside the frame from 50 to 150, 10 lies outside it.
    const Single start = c.style == gdi::vcl::fsBorder ? 100 : 10;
    prn.FloodFill(start, start, c.color, c.style);
    prn.Quit();
    const QImage& pixels = image.Image();
    EXPECT_EQ(pixels.pixelColor(100, 100) == QColor(Qt::green), c.insideFilled);
    EXPECT_EQ(pixels.pixelColor(10, 10) == QColor(Qt::green), c.outsideFilled);
    EXPECT_EQ(pixels.pixelColor(50, 100), QColor(Qt::black));
  }
}

TEST(PrintObjectGraphics, EveryDrawingKindReplaysOnPaperWithoutAnError) {
  printing::TVirtualPrinter& printer = InstallPrinter(SixHundredDpiPrinter());
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  UseReplayingPreview(prn, previewed, true);
  prn.SetPaperSize(PAPER_STATEMENT);
  prn.Start();
  prn.SetFontInformation("Arial", 10, {});
  prn.CreateColumn(1, 0.5f, 2.0f);
  prn.SetYPosition(4.0f);
  prn.SetPenStyle(gdi::vcl::psDash);
  prn.SetPenMode(gdi::vcl::pmCopy);
  prn.SetPenColor(gdi::vcl::clNavy);
  prn.SetBrushStyle(gdi::vcl::bsSolid);
  prn.SetLineWidth(3);
  prn.DrawLine(0.5f, 0.5f, 4.5f, 0.5f, 3);
  prn.DrawBox(0.5f, 0.75f, 1.0f, 1.0f, 1);
  prn.MoveTo(0.5f, 1.25f);
  prn.LineTo(1.5f, 1.25f);
  prn.Ellipse(0.5f, 1.5f, 1.0f, 2.0f);
  prn.Arc(1.5f, 1.5f, 2.0f, 2.0f, 2.0f, 1.75f, 1.5f, 1.75f);
  prn.Pie(2.5f, 1.5f, 3.0f, 2.0f, 3.0f, 1.75f, 2.5f, 1.75f);
  // The frame must have the very colour that FloodFill is given as its border two calls further
  // down; otherwise the fill would run out over the sheet.
  prn.SetBrushColor(gdi::vcl::clNavy);
  prn.FrameRect(3.5f, 1.5f, 4.0f, 2.0f);
  prn.SetBrushColor(gdi::vcl::clLime);
  prn.FloodFill(3.75f, 1.75f, gdi::vcl::clNavy, gdi::vcl::fsBorder);
  const Single triangle[] = {0.5f, 3.0f, 1.0f, 2.5f, 1.5f, 3.0f};
  prn.Polygon(triangle);
  prn.DrawTextBox(0.5f, 3.9f, 2.5f, 4.3f, 1, 200, "boxed", 1, 1);
  prn.Quit();

  const std::vector<QString>& messages = TestWindows().Messages;
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
  ASSERT_EQ(printer.Jobs().size(), 1u);
  const QImage sheet = PrintedPage(printer, 0);
  // The line of width 3 printer pixels, on the sheet at half an inch.
  const QRect line = BoxOf(sheet.copy(0, 250, 3300, 100), QColor(0, 0, 128));
  EXPECT_NEAR(line.left(), 300, 1);
  EXPECT_GE(line.height(), 3);
  EXPECT_LE(line.height(), 4);
  // The flood fill closed the framed square.
  EXPECT_EQ(sheet.pixelColor(2250, 1050), QColor(Qt::green));
  EXPECT_EQ(sheet.pixelColor(2450, 1050), QColor(Qt::white));
}

}  // namespace
}  // namespace quenda::print_object
