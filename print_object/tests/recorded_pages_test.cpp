// The recorded document: pages and their commands, the Store operations and what each command
// keeps, picture copies, and the limits of pages, commands and polygons.

#include "print_object/recorded_pages.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>

#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_icon.h"
#include "print_object/print_errors.h"

namespace quenda::print_object {
namespace {

using gdi::vcl::TFontStyles;

// Follows one document from empty to cleared. A Store call made with no page leaves nothing
// behind, commNewPage opens a page instead of being kept as a command, and later commands go to
// the newest page, so the expected layout is two commands on page 1 and one on page 2.
TEST(RecordedPages, PagesAndCommandsAreNumberedFromOneAndDroppedWithoutAPage) {
  TMWPages pages;
  pages.StoreText(1, 1, "before any page", 0);  // no page yet: dropped
  EXPECT_EQ(pages.Count(), 0);
  pages.StoreGeneral(commNewPage);  // a page, not a command
  EXPECT_EQ(pages.Count(), 1);
  EXPECT_EQ(pages.CurrentPage(), 1);
  EXPECT_EQ(pages.Get(1)->Count(), 0);
  pages.StoreGeneral(commNewLine);
  pages.StoreTab(0.25f);
  pages.NewPage();
  pages.StoreSetY(2.0f);

  // The commands stored before NewPage stay on page 1 in the order of the calls: commNewLine, then
  // commTab.
  EXPECT_EQ(pages.Get(1)->Count(), 2);
  EXPECT_EQ(pages.Get(1)->Get(1)->Command(), commNewLine);
  EXPECT_EQ(pages.Get(1)->Get(2)->Command(), commTab);
  // A number past the last command or page gives nullptr, which lets a caller detect the end,
  // while 0 throws std::out_of_range because numbering starts at one.
  EXPECT_EQ(pages.Get(1)->Get(3), nullptr);
  EXPECT_EQ(pages.Get(2)->Get(1)->Command(), commSetY);
  EXPECT_EQ(pages.Get(pages.Count() + 1), nullptr);
  EXPECT_THROW(pages.Get(0), std::out_of_range);
  EXPECT_THROW(pages.Get(1)->Get(0), std::out_of_range);

  struct Range {
    std::int32_t from, to, commands;
  };
  // Both ends belong to the range: pages 1 to 2 give 2 + 1 = 3 commands, a single page gives its
  // own count, and a range that runs backwards, 2 to 1, gives 0 rather than an error.
  for (const Range r : {Range{1, 2, 3}, Range{1, 1, 2}, Range{2, 2, 1}, Range{2, 1, 0}}) {
    pages.SetFromPage(r.from);
    pages.SetToPage(r.to);
    EXPECT_EQ(pages.CountCommands(), r.commands) << r.from << ".." << r.to;
  }

  // Clearing also puts the current page and the range back to 0, so the next Store call is dropped
  // again until a page is opened, just as at the start.
  pages.ClearAll();
  EXPECT_EQ(pages.Count(), 0);
  EXPECT_EQ(pages.CurrentPage(), 0);
  EXPECT_EQ(pages.FromPage(), 0);
  EXPECT_EQ(pages.ToPage(), 0);
  pages.StoreGeneral(commNewLine);
  EXPECT_EQ(pages.Count(), 0);
}

// Each Store operation against the kind and the values of the command it leaves.
TEST(RecordedPages, EachStoreBuildsItsCommandWithItsValues) {
  // One row of the table: the call to make, the command kind it must leave and a check of the
  // values kept. The check casts to a concrete command class without a run-time test, so a new row
  // has to name the class that belongs to its kind. Rows with an empty check compare the kind
  // alone.
  struct Case {
    const char* name;
    std::function<void(TMWPages&)> store;
    CommandSet kind;
    std::function<void(const TMWPrintCommand&)> check;
  };
  const Case cases[] = {
      {"line", [](TMWPages& p) { p.StoreLine(1, 2, 3, 4, 5); }, commLine,
       [](const TMWPrintCommand& c) {
         const auto& l = static_cast<const TMWLine&>(c);
         EXPECT_EQ(std::make_tuple(l.X1(), l.Y1(), l.X2(), l.Y2(), l.LineWidth()),
                   std::make_tuple(1.f, 2.f, 3.f, 4.f, Word{5}));
       }},
      {"detail", [](TMWPages& p) { p.StoreDetailArea(1.0f, 7.5f); }, commDetailArea,
       [](const TMWPrintCommand& c) {
         const auto& d = static_cast<const TMWDetail&>(c);
         EXPECT_EQ(d.X(), 1.0f);
         EXPECT_EQ(d.Y(), 7.5f);
       }},
      {"font",
       [](TMWPages& p) { p.StoreFontChange("Arial", 12, {gdi::vcl::fsBold}, gdi::vcl::clRed); },
       commFont,
       [](const TMWPrintCommand& c) {
         const auto& f = static_cast<const TMWFont&>(c);
         EXPECT_EQ(f.Name(), "Arial");
         EXPECT_EQ(f.Size(), 12);
         EXPECT_EQ(f.Style(), TFontStyles{gdi::vcl::fsBold});
         EXPECT_EQ(f.Color(), gdi::vcl::clRed);
       }},
      {"footer box",
       [](TMWPages& p) { p.StoreFooterDim(0.5f, 7.6f, 10.5f, 8.0f, true, 2, 0xE6E6E6); },
       commFooterDim,
       [](const TMWPrintCommand& c) {
         const auto& d = static_cast<const TMWFooterDim&>(c);
         // The first and last of the four coordinates are compared, so an argument list shifted by
         // one place would show.
         EXPECT_EQ(std::make_tuple(d.X1(), d.Y2(), d.Boxed(), d.LineWidth(), d.Shading()),
                   std::make_tuple(0.5f, 8.0f, true, Word{2}, 0xE6E6E6));
       }},
      {"header box", [](TMWPages& p) { p.StoreHeaderDim(1, 2, 3, 4, false, 1, 0); }, commHeaderDim,
       [](const TMWPrintCommand&) {}},
      {"header line",
       [](TMWPages& p) { p.StoreHeaderInf(2, 0.75f, "Zentavo", 1, "Arial", 12, {}, 0xFF); },
       commHeaderInf,
       [](const TMWPrintCommand& c) {
         const auto& h = static_cast<const TMWHeaderInf&>(c);
         EXPECT_EQ(std::make_tuple(h.Line(), h.yPosition(), h.Text(), h.Alignment()),
                   std::make_tuple(2, 0.75f, QString("Zentavo"), Word{1}));
         EXPECT_EQ(h.FontName(), "Arial");
         EXPECT_EQ(h.Color(), 0xFF);
       }},
      {"footer line", [](TMWPages& p) { p.StoreFooterInf(1, 7.75f, "pie", 0, "Arial", 8, {}, 0); },
       commFooterInf, [](const TMWPrintCommand&) {}},
      {"line width", [](TMWPages& p) { p.StoreLineWidth(3); }, commLineWidth,
       [](const TMWPrintCommand& c) {
         EXPECT_EQ(static_cast<const TMWLineWidth&>(c).LineWidth(), 3);
       }},
      {"margins", [](TMWPages& p) { p.StoreMargins(0.5f, 8.0f, 0.25f, 10.5f); }, commMargins,
       [](const TMWPrintCommand& c) {
         const auto& m = static_cast<const TMWMargins&>(c);  // top, bottom, left, right
         EXPECT_EQ(std::make_tuple(m.X1(), m.Y1(), m.X2(), m.Y2()),
                   std::make_tuple(0.5f, 8.0f, 0.25f, 10.5f));
       }},
      {"orientation", [](TMWPages& p) { p.StoreOrient(poLandscape); }, commOrient,
       [](const TMWPrintCommand& c) {
         EXPECT_EQ(static_cast<const TMWOrient&>(c).Orientation(), poLandscape);
       }},
      {"page number",
       [](TMWPages& p) {
         p.StorePageNumber(8.2f, "Page %d", 1, true, "Times New Roman", 8, {}, 0);
       },
       commPageNumber,
       [](const TMWPrintCommand& c) {
         const auto& n = static_cast<const TMWPageNumber&>(c);
         // The %d is kept as written; no page number is filled in while recording.
         EXPECT_EQ(n.Text(), "Page %d");
         EXPECT_TRUE(n.IncludeTotal());
         EXPECT_EQ(n.Size(), 8);
       }},
      {"text", [](TMWPages& p) { p.StoreText(-1, 2.5f, "Saldo", gdi::vcl::clYellow); }, commText,
       [](const TMWPrintCommand& c) {
         const auto& t = static_cast<const TMWText&>(c);
         // The X of -1 is a marker for TTextWriter, not a position, and is recorded unchanged.
         EXPECT_EQ(std::make_tuple(t.X(), t.Y(), t.Text(), t.BrushColor()),
                   std::make_tuple(-1.f, 2.5f, QString("Saldo"), gdi::vcl::clYellow));
       }},
      {"column", [](TMWPages& p) { p.StoreColumn(3, 4.5f, 1.5f); }, commColumn,
       [](const TMWPrintCommand& c) {
         const auto& col = static_cast<const TMWColumn&>(c);
         EXPECT_EQ(std::make_tuple(col.Number(), col.XPosition(), col.Length()),
                   std::make_tuple(Word{3}, 4.5f, 1.5f));
       }},
      {"font colour", [](TMWPages& p) { p.StoreFColor(gdi::vcl::clBlue); }, commFColor,
       [](const TMWPrintCommand& c) {
         EXPECT_EQ(static_cast<const TMWFColor&>(c).Color(), gdi::vcl::clBlue);
       }},
      {"brush colour", [](TMWPages& p) { p.StoreBColor(gdi::vcl::clLime); }, commBColor,
       [](const TMWPrintCommand&) {}},
      {"pen colour", [](TMWPages& p) { p.StorePColor(gdi::vcl::clRed); }, commPColor,
       [](const TMWPrintCommand&) {}},
      {"brush style", [](TMWPages& p) { p.StoreBStyle(gdi::vcl::bsCross); }, commBrushStyle,
       [](const TMWPrintCommand& c) {
         EXPECT_EQ(static_cast<const TMWBrushStyle&>(c).Style(), gdi::vcl::bsCross);
       }},
      {"pen style", [](TMWPages& p) { p.StorePStyle(gdi::vcl::psDot); }, commPStyle,
       [](const TMWPrintCommand&) {}},
      {"pen mode", [](TMWPages& p) { p.StorePMode(gdi::vcl::pmXor); }, commPMode,
       [](const TMWPrintCommand&) {}},
      {"move", [](TMWPages& p) { p.StoreMoveTo(10, 20); }, commMoveTo,
       [](const TMWPrintCommand& c) {
         EXPECT_EQ(static_cast<const TMWGraphicPoint&>(c).Y1(), 20.f);
       }},
      {"line to", [](TMWPages& p) { p.StoreLineTo(30, 40); }, commLineTo,
       [](const TMWPrintCommand&) {}},
      {"ellipse", [](TMWPages& p) { p.StoreEllipse(1, 2, 3, 4); }, commEllipse,
       [](const TMWPrintCommand& c) { EXPECT_EQ(static_cast<const TMWEllipse&>(c).X2(), 3.f); }},
      {"fill", [](TMWPages& p) { p.StoreFillRect(1, 2, 3, 4); }, commFillRect,
       [](const TMWPrintCommand&) {}},
      {"frame", [](TMWPages& p) { p.StoreFrameRect(1, 2, 3, 4); }, commFrameRect,
       [](const TMWPrintCommand&) {}},
      {"flood", [](TMWPages& p) { p.StoreFloodFill(5, 6, 0xFF, gdi::vcl::fsBorder); },
       commFloodFill,
       [](const TMWPrintCommand& c) {
         // fsBorder is a flood fill style, although it shares its prefix with the font style
         // fsBold above.
         EXPECT_EQ(static_cast<const TMWFloodFill&>(c).FillStyle(), gdi::vcl::fsBorder);
       }},
      {"arc", [](TMWPages& p) { p.StoreArc(1, 2, 3, 4, 5, 6, 7, 8); }, commArc,
       [](const TMWPrintCommand& c) { EXPECT_EQ(static_cast<const TMWPieArc&>(c).Y4(), 8.f); }},
      {"pie", [](TMWPages& p) { p.StorePie(1, 2, 3, 4, 5, 6, 7, 8); }, commPie,
       [](const TMWPrintCommand&) {}},
      {"polyline",
       [](TMWPages& p) {
         const Single values[] = {1, 2, 3, 4, 5, 6};
         p.StorePolyLine(values);
       },
       commPolyLine,
       [](const TMWPrintCommand& c) {
         const auto values = static_cast<const TMWPolygon&>(c).Values();
         EXPECT_EQ(std::vector<Single>(values.begin(), values.end()),
                   (std::vector<Single>{1, 2, 3, 4, 5, 6}));
       }},
      {"polygon",
       [](TMWPages& p) {
         // Exactly 100 values, the longest list accepted; 101 is refused in the test after this
         // one.
         const std::vector<Single> values(100, 7.0f);
         p.StorePolygon(values);
       },
       commPolygon,
       [](const TMWPrintCommand& c) {
         EXPECT_EQ(static_cast<const TMWPolygon&>(c).Values().size(), 100u);
       }},
      {"measure", [](TMWPages& p) { p.StoreMeasure(mtMM); }, commMeasure,
       [](const TMWPrintCommand& c) { EXPECT_EQ(static_cast<const TMWMeasure&>(c).Value(), 1); }},
      {"plain", [](TMWPages& p) { p.StoreGeneral(commSaveY); }, commSaveY,
       [](const TMWPrintCommand&) {}},
  };
  // A fresh document per row keeps the rows apart, so the command under test is command 1 of page
  // 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMWPages pages;
    pages.NewPage();
    c.store(pages);
    // Fatal on purpose: with no command stored, Get(1) would return nullptr and the lines below
    // would dereference it.
    ASSERT_EQ(pages.Get(1)->Count(), 1);
    EXPECT_EQ(pages.Get(1)->Get(1)->Command(), c.kind);
    c.check(*pages.Get(1)->Get(1));
  }
}

// The limit counts single values, not points, and holds for polygons and polylines alike. A
// refused list leaves no command behind, so the page still has 0 commands after both exceptions.
TEST(RecordedPages, APolygonOfMoreThanAHundredValuesIsRefusedAndNotStored) {
  TMWPages pages;
  pages.NewPage();
  const std::vector<Single> values(101, 1.0f);
  EXPECT_THROW(pages.StorePolygon(values), ERangeError);
  EXPECT_THROW(pages.StorePolyLine(values), ERangeError);
  EXPECT_EQ(pages.Get(1)->Count(), 0);
}

// A graphic kind the commands do not copy.
class TOtherGraphic : public gdi::vcl::TGraphic {
 public:
  // Not empty and 4 by 4 in size, so when no copy is made the reason is its class and not missing
  // content.
  std::int32_t Width() const override { return 4; }
  std::int32_t Height() const override { return 4; }
  bool Empty() const override { return false; }
  void Draw(gdi::vcl::TCanvas&, const gdi::TRect&) const override {}
  void LoadFromStream(QIODevice&) override {}
  void SaveToStream(QIODevice&) const override {}
};

// Stores a bitmap, an icon and a foreign graphic in turn. The first two must leave a copy with
// image type 1, the third image type 0 and no graphic, yet a command with the picture settings is
// recorded in all three cases.
TEST(RecordedPages, PicturesAreCopiedWhenBitmapsOrIconsAndLeftEmptyOtherwise) {
  // The pixels measure 8 by 6 while the picture settings below say 80 by 60, so mixing up the two
  // sizes would fail the checks.
  QImage pixels(8, 6, QImage::Format_RGB32);
  pixels.fill(Qt::red);
  auto makePicture = [](std::unique_ptr<gdi::vcl::TGraphic> graphic) {
    TMWPicture picture;
    picture.Stretch = true;
    picture.Width = 80;
    picture.Height = 60;
    picture.Graphic = std::move(graphic);
    return picture;
  };
  auto bitmap = std::make_unique<gdi::vcl::TBitmap>();
  bitmap->SetImage(pixels);
  auto icon = std::make_unique<gdi::vcl::TIcon>();
  icon->SetImage(pixels.convertToFormat(QImage::Format_ARGB32));

  struct Case {
    const char* name;
    TMWPicture picture;
    std::int32_t type;
  };
  Case cases[] = {{"bitmap", makePicture(std::move(bitmap)), 1},
                  {"icon", makePicture(std::move(icon)), 1},
                  {"other", makePicture(std::make_unique<TOtherGraphic>()), 0}};
  // By reference, since the loop body empties the graphic of the case it is working on.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMWPages pages;
    pages.NewPage();
    pages.StoreGraphic(1.0f, 2.0f, 3.0f, 4.0f, c.picture);
    // The copy stays what it was when stored, whatever the caller does to its picture later.
    c.picture.Graphic.reset();
    const auto& graphic = static_cast<const TMWGraphic&>(*pages.Get(1)->Get(1));
    EXPECT_EQ(graphic.ImageType(), c.type);
    // The third argument of StoreGraphic comes back as Height and the fourth as Width; the test
    // pins that order, so swapping the names on one side alone breaks it.
    EXPECT_EQ(graphic.Height(), 3.0f);  // the width the print object hands over
    EXPECT_EQ(graphic.Width(), 4.0f);
    EXPECT_TRUE(graphic.BitMap().Stretch);
    EXPECT_EQ(graphic.BitMap().Width, 80);
    // The graphic must be present exactly when the type is 1; a mismatch stops the test before a
    // null pointer is used below.
    ASSERT_EQ(graphic.BitMap().Graphic != nullptr, c.type == 1);
    if (c.type == 1) {
      // The copy keeps the pixel size of its source, 8 by 6, and is not stretched to the 80 by 60
      // of the settings.
      EXPECT_EQ(graphic.BitMap().Graphic->Width(), 8);
      EXPECT_EQ(graphic.BitMap().Graphic->Height(), 6);
    }
  }
}

}  // namespace
}  // namespace quenda::print_object
