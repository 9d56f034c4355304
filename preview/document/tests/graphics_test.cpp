// Pictures on the recorded page: fitted, shrunk and aligned as asked, the drawn rectangle being
// the one answered; pictures of any kind arrive as bitmaps or as their own drawing.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_header.h"
#include "platform/emf/record_decoder.h"
#include "platform/emf/record_walker.h"
#include "platform/gdi/dib.h"
#include "preview/document/page_graphics.h"
#include "preview/document/tests/document_fixture.h"

namespace quenda::preview {
namespace {

// The bitmaps a page draws, with where they go.
std::vector<emf::TRecBlt> PageBitmaps(TPreviewDocument& document, int pageNo) {
  // The header is parsed from the same bytes first, because the walker takes it along with them.
  // The page number counts from 1, as the callers' Pages(1) shows.
  const auto bytes = emf::AsBytes(document.Pages(pageNo)->Bytes());
  emf::TRecordWalker walker(bytes, emf::ParseHeader(bytes));
  std::vector<emf::TRecBlt> bitmaps;
  emf::TRecordView record;
  while (walker.Next(record)) {
    const emf::TEmfRecord decoded = emf::DecodeRecord(record);
    // A blt record without a bitmap is passed over, so the callers' check for one entry counts
    // pictures, and they may dereference Dib on whatever they get back.
    if (const auto* blt = std::get_if<emf::TRecBlt>(&decoded); blt != nullptr && blt->Dib) {
      bitmaps.push_back(*blt);
    }
  }
  return bitmaps;
}

// A picture that is neither bitmap, metafile nor icon: a red square on no background.
class TRedSquare : public gdi::vcl::TGraphic {
 public:
  std::int32_t Width() const override { return 20; }
  std::int32_t Height() const override { return 20; }
  bool Empty() const override { return false; }
  void Draw(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) const override {
    canvas.Brush().SetColor(gdi::vcl::clRed);
    // The margin is a fixed 5 units and does not grow with the rectangle. Drawn at its own 20 x 20
    // the red covers 5 to 15, so pixel (1, 1) shows the ground and (10, 10) the red.
    canvas.FillRect({rect.Left + 5, rect.Top + 5, rect.Right - 5, rect.Bottom - 5});
  }
  void LoadFromStream(QIODevice&) override {}
  void SaveToStream(QIODevice&) const override {}
};

class PageGraphicsTest : public ::testing::Test {
 protected:
  // The constructor leaves the first page open, so a test can draw at once but must call EndDoc
  // before it reads the page back.
  PageGraphicsTest() : FPicture(100, 50) {
    // One unit a screen pixel: the picture's natural size is 100 x 50 units.
    FDocument.SetUnits(mmPixel);
    FDocument.BeginDoc();
  }

  // The rectangle answered, and that the page drew the picture there.
  void ExpectDrawnAt(const gdi::TRect& answered, const gdi::TRect& expected) {
    // The answer is checked first, then the recording is ended so that the finished page can be
    // read. The same rectangle must come from both, since callers lay out further drawing by the
    // answer.
    EXPECT_EQ(answered, expected);
    FDocument.EndDoc();
    const std::vector<emf::TRecBlt> bitmaps = PageBitmaps(FDocument, 1);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].Dest, expected);
    // The whole bitmap is the source even when the picture is drawn smaller: the scaling is left
    // to the record's destination.
    EXPECT_EQ(bitmaps[0].Source, (gdi::TRect{0, 0, 100, 50}));
  }

  gdi::vcl::TBitmap FPicture;
  TPreviewDocument FDocument;
};

TEST_F(PageGraphicsTest, NaturalSizeFromAPoint) {
  // The answer is the far corner, not a size: 100 + 100 across and 100 + 50 down.
  const gdi::TPoint corner = FDocument.PaintGraphic(100, 100, FPicture);
  EXPECT_EQ(corner, (gdi::TPoint{200, 150}));
  ExpectDrawnAt({100, 100, corner.X, corner.Y}, {100, 100, 200, 150});
}

TEST(GraphicPlacement, FitsShrinksAndAlignsAsAsked) {
  const gdi::TPoint natural{100, 50};
  struct Case {
    const char* Name;
    gdi::TRect Rect;
    bool Proportinal, ShrinkOnly, Center;
    gdi::TRect Expected;
  };
  // In 50 x 50 the ratios are 0.5 and 1; the lower gives 50 x 25, and half the spare 25 is cut to
  // 12, hence 12 to 37. In 400 x 100 they are 4 and 2, giving 200 x 100. In 103 x 53 the spare 3
  // each way halves to 1. Centring has no effect once the picture is stretched to fill.
  const Case cases[] = {
      {"scaled to the narrow side, 12.5 down truncated",
       {0, 0, 50, 50},
       true,
       false,
       true,
       {0, 12, 50, 37}},
      {"scaled, at the top-left", {10, 10, 60, 60}, true, false, false, {10, 10, 60, 35}},
      {"scaled up to the lower ratio", {0, 0, 400, 100}, true, false, false, {0, 0, 200, 100}},
      {"fits: natural size at the top-left",
       {10, 10, 310, 210},
       true,
       true,
       false,
       {10, 10, 110, 60}},
      {"fits: natural size centred", {10, 10, 310, 210}, true, true, true, {110, 85, 210, 135}},
      {"does not fit, not proportional: stretched",
       {0, 0, 80, 40},
       false,
       true,
       false,
       {0, 0, 80, 40}},
      {"stretched to fill", {5, 5, 305, 25}, false, false, true, {5, 5, 305, 25}},
      {"odd space: centred truncating", {0, 0, 103, 53}, false, true, true, {1, 1, 101, 51}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PlaceInRect(c.Rect, natural, c.Proportinal, c.ShrinkOnly, c.Center), c.Expected);
  }
}

TEST(GraphicPlacement, AlignsTheFittedPicture) {
  const gdi::TPoint natural{100, 50};
  const gdi::TRect rect{0, 0, 300, 200};
  struct Case {
    TVertAlign Vert;
    THorzAlign Horz;
    gdi::TRect Expected;
  };
  // Right and bottom are found from the far edges: 300 - 100 = 200 and 200 - 50 = 150. The value 7
  // is no named alignment and must come out as vertical centring: (200 - 50) / 2 = 75.
  for (const Case& c :
       {Case{vaTop, haLeft, {0, 0, 100, 50}}, Case{vaBottom, haRight, {200, 150, 300, 200}},
        Case{vaCenter, haCenter, {100, 75, 200, 125}},
        Case{static_cast<TVertAlign>(7), haLeft, {0, 75, 100, 125}}}) {
    SCOPED_TRACE(static_cast<int>(c.Vert) * 10 + static_cast<int>(c.Horz));
    EXPECT_EQ(AlignInRect(rect, natural, c.Vert, c.Horz), c.Expected);
  }
  // Too large: shrunk proportionally, then aligned.
  EXPECT_EQ(AlignInRect({0, 0, 50, 50}, natural, vaBottom, haRight), (gdi::TRect{0, 25, 50, 50}));
}

TEST_F(PageGraphicsTest, ProportionalAndCentredOnThePage) {
  ExpectDrawnAt(FDocument.PaintGraphicEx({0, 0, 50, 50}, FPicture, true, false, true),
                {0, 12, 50, 37});
}

TEST_F(PageGraphicsTest, AlignedIntoTheBottomRightCornerOnThePage) {
  ExpectDrawnAt(FDocument.PaintGraphicEx2({0, 0, 300, 200}, FPicture, vaBottom, haRight),
                {200, 150, 300, 200});
}

TEST_F(PageGraphicsTest, OtherPicturesArriveAsABitmapOnWhite) {
  TRedSquare square;
  // With all three flags off the square is stretched to the full 40 x 40, twice its natural size.
  const gdi::TRect drawn = FDocument.PaintGraphicEx({0, 0, 40, 40}, square, false, false, false);
  EXPECT_EQ(drawn, (gdi::TRect{0, 0, 40, 40}));
  FDocument.EndDoc();
  const std::vector<emf::TRecBlt> bitmaps = PageBitmaps(FDocument, 1);
  ASSERT_EQ(bitmaps.size(), 1u);
  const QImage image = gdi::DibToImage(*bitmaps[0].Dib);
  // The bitmap keeps the picture's natural 20 x 20 although it is placed on 40 x 40, so the pixels
  // tested below are in the picture's own coordinates.
  ASSERT_EQ(image.size(), QSize(20, 20));
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(PageGraphicsTest, GreyDrawingKeepsTheShapeAndDropsTheColour) {
  TRedSquare square;
  StretchDrawGrayscale(*FDocument.Canvas(), {0, 0, 20, 20}, square, 0, 0);
  FDocument.EndDoc();
  const std::vector<emf::TRecBlt> bitmaps = PageBitmaps(FDocument, 1);
  ASSERT_EQ(bitmaps.size(), 1u);
  const QImage image = gdi::DibToImage(*bitmaps[0].Dib);
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
  const QColor inside = image.pixelColor(10, 10);
  EXPECT_EQ(inside.red(), inside.green());
  EXPECT_EQ(inside.green(), inside.blue());
  // The bound is loose on purpose of the check: it tells a dark grey from the white ground at 255
  // without fixing the exact weights of the conversion.
  EXPECT_LT(inside.red(), 200);  // red's luminance is dark
}

TEST(PageGraphics, DrawingNeedsAPageBeingRecorded) {
  TPreviewDocument document;
  gdi::vcl::TBitmap picture(10, 10);
  // BeginDoc was not called, so there is no page to draw on and the call must throw instead of
  // dropping the picture.
  EXPECT_THROW(document.PaintGraphic(0, 0, picture), EPreviewError);
}

}  // namespace
}  // namespace quenda::preview
