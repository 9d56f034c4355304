/*
 * Runs a thumbnail view and a preview control side by side in a shown window and checks that each
 * follows the other in pages, selection, visible part, grey and drawing. Tests act through mouse
 * events on the view's viewport or through calls on either widget, then compare page numbers,
 * scroll positions, page bytes or grabbed pixels. Page numbers count from 1, model rows from 0.
 * Item positions come from the view's current layout, so a change that moves thumbnails needs
 * Settle before the mouse or a pixel check uses them; Record settles by itself.
 */
#include "preview/view/thumbnail_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest/QTest>
#include <cmath>

#include "platform/gdi/mul_div.h"
#include "platform/gdi/painter_dc.h"
#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::PageBytes;
using testing::RecordDocument;

// A preview and its thumbnails side by side, as the report window holds them.
class ThumbnailViewTest : public ::testing::Test {
 protected:
  // The layout makes both widgets children of the window. The view's fixed 420 pixels leave the
  // preview roughly 400 of the 820. The two are linked last, once the window is exposed; if it
  // never is, the fatal check keeps the test body from running.
  void SetUp() override {
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    layout->addWidget(preview);
    view->setFixedWidth(420);
    window.resize(820, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->SetPrintPreview(preview);
  }

  void Record(int pages) {
    RecordDocument(*preview, pages);
    Settle();
  }

  // Lets every pending layout and paint happen, so the marker is where it was drawn.
  void Settle() {
    QCoreApplication::processEvents();
    view->viewport()->repaint();
  }

  QRect ItemRect(int pageNo) const { return view->visualRect(view->model()->index(pageNo - 1, 0)); }
  QPoint Centre(int pageNo) const { return ItemRect(pageNo).center(); }

  // The paper area and box of a thumbnail picture, and where its picture stands in the view.
  void PictureGeometry(int pageNo, QRect& pageRect, QRect& boxRect, QPoint& origin) const {
    // The page's pixel size is scaled by the thumbnail zoom in per cent, and the paper view works
    // out paper and box from it. Both rectangles are relative to the picture, so callers add the
    // origin to get viewport positions.
    const gdi::TPoint logical = preview->PageLogicalPixels();
    view->PaperView().CalcDimensions(gdi::MulDiv(logical.X, view->Zoom(), 100),
                                     gdi::MulDiv(logical.Y, view->Zoom(), 100), pageRect, boxRect);
    const QRect item = ItemRect(pageNo);
    // The picture is centred across the item and starts at its top. With an item at 10, 100 wide,
    // and a box 80 wide, the left edge is (10 + 10 + 100 - 80) / 2 = 20, leaving 10 on each side.
    origin = QPoint((item.left() + item.left() + item.width() - boxRect.width()) / 2, item.top());
  }

  void Click(int pageNo, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, Centre(pageNo));
  }

  // Presses at `from`, travels to `to` in two steps (the first beyond the drag distance) and
  // releases there.
  void DragFromTo(const QPoint& from, const QPoint& to) {
    QWidget* port = view->viewport();
    QTest::mouseMove(port, from);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(port, from + QPoint(0, 12));
    QTest::mouseMove(port, to);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
  }

  // Owns the view and the preview once SetUp has put them in its layout, and deletes them with
  // itself. A test may delete one earlier, as Qt then takes it off the window's children.
  QWidget window;
  TThumbnailView* view = new TThumbnailView;
  TPreviewControl* preview = new TPreviewControl;
};

// A recording that lets events through after each page, as the report window's does: the view
// follows it a few times a second, not page by page, and lists every page once it ends.
TEST_F(ThumbnailViewTest, ARecordingIsFollowedInFewPassesAndShownWholeAtItsEnd) {
  // Large enough to tell the two ways apart: at some twenty thumbnails a page, drawing page by
  // page would come to about 8000, far over the limit of 400 below.
  constexpr int kPages = 400;
  int drawn = 0;
  view->OnPageBeforeDraw = [&drawn](TThumbnailView&, int, gdi::vcl::TCanvas&, const QRect&, bool&) {
    ++drawn;
  };
  int listedWhileRecording = 0;
  preview->BeginDoc();
  for (int page = 1; page <= kPages; ++page) {
    // BeginDoc has already opened the first page, so NewPage is called from the second on;
    // otherwise the final count would be one too high.
    if (page > 1) {
      preview->NewPage();
    }
    preview->Canvas()->Rectangle(preview->BoundsFrom(mmLoMetric, 100, 100, 500, 500));
    QCoreApplication::processEvents();
    listedWhileRecording = std::max(listedWhileRecording, view->model()->rowCount());
  }
  preview->EndDoc();
  // No events are processed after EndDoc, so the list has to be complete when that call returns,
  // not at some later pass.
  EXPECT_EQ(view->model()->rowCount(), kPages) << "every page, as soon as the recording ends";
  EXPECT_EQ(view->CurrentIndex(), preview->CurrentPage() - 1);
  EXPECT_GT(listedWhileRecording, 0) << "the view followed the recording";
  // Page by page, each page would draw every thumbnail in sight: some twenty a page.
  EXPECT_LT(drawn, kPages) << drawn << " thumbnails drawn while recording";

  // An edit at rest is shown at once.
  preview->Delete(1);
  EXPECT_EQ(view->model()->rowCount(), kPages - 1);
}

TEST_F(ThumbnailViewTest, EmptyPreviewGivesEmptyViewWithoutCurrentIndex) {
  EXPECT_EQ(view->model()->rowCount(), 0);
  // Index -1 and page 0 both stand for none, since indexes count from 0 and pages from 1.
  EXPECT_EQ(view->CurrentIndex(), -1);
  EXPECT_EQ(view->Selected(), 0);
  EXPECT_EQ(view->PageAt(20, 20), 0);

  Record(3);
  EXPECT_EQ(view->model()->rowCount(), 3);
  EXPECT_EQ(view->CurrentIndex(), 0);
  EXPECT_EQ(view->model()->index(2, 0).data().toString(), "3");

  // Cleared again: the view empties with the preview.
  preview->Clear();
  EXPECT_EQ(view->model()->rowCount(), 0);
}

TEST_F(ThumbnailViewTest, SelectingAThumbnailAndThePreviewsPageFollowEachOther) {
  Record(40);
  std::vector<int> selects;
  view->OnPageSelect = [&selects](TThumbnailView&, int pageNo) { selects.push_back(pageNo); };
  Click(3);
  EXPECT_EQ(preview->CurrentPage(), 3);
  EXPECT_EQ(view->Selected(), 3);
  // One click has to report the page exactly once, although the selection and the preview's page
  // each follow the other.
  EXPECT_EQ(selects, std::vector<int>{3});

  // A page far down the list: selected and scrolled into sight.
  preview->SetCurrentPage(38);
  EXPECT_EQ(view->CurrentIndex(), 37);
  EXPECT_EQ(view->Selected(), 38);
  // Index and selection follow within the call; item positions are read only after pending layout
  // work has run.
  Settle();
  EXPECT_TRUE(view->viewport()->rect().contains(ItemRect(38)));
  // Page 3 out of sight shows that the view really scrolled and does not simply hold all 40
  // thumbnails at once.
  EXPECT_FALSE(view->viewport()->rect().intersects(ItemRect(3)));

  // The other direction: selecting in the view moves the preview.
  view->SetSelected(5);
  EXPECT_EQ(preview->CurrentPage(), 5);

  // Without a preview the view holds nothing.
  view->SetPrintPreview(nullptr);
  EXPECT_EQ(view->model()->rowCount(), 0);
  EXPECT_EQ(view->CurrentIndex(), -1);
}

TEST_F(ThumbnailViewTest, PreviewDestroyedUnlinksTheView) {
  Record(2);
  // The view has to let go of its pointer and empty itself while the preview is being destroyed,
  // with no call from the test.
  delete preview;
  EXPECT_EQ(view->PrintPreview(), nullptr);
  EXPECT_EQ(view->model()->rowCount(), 0);
  EXPECT_EQ(view->CurrentIndex(), -1);
}

// One drag that starts on page 5; selection, target and outcome vary.
struct ReorderCase {
  const char* name;
  std::vector<int> selected;  // pages selected before the drag
  int dropOn;                 // 0: empty space after the last thumbnail
  bool moves;
};

class ThumbnailReorderTest : public ThumbnailViewTest,
                             public ::testing::WithParamInterface<ReorderCase> {};

TEST_P(ThumbnailReorderTest, DraggingPageFiveOntoAnotherMovesItThere) {
  const ReorderCase& c = GetParam();
  Record(8);
  view->SetAllowReorder(true);
  view->SetMultiSelect(true);
  TPreviewControl reference;
  RecordDocument(reference, 8);
  const auto before = PageBytes(*preview);
  // The expected result comes from moving page 5 directly in a second, identical document, so the
  // drag is compared with Move itself, page by page in bytes.
  reference.Move(5, 2);

  TIntegerList selected;
  for (const int page : c.selected) {
    selected.Add(page);
  }
  view->SetSelectedPages(selected);
  const QPoint to = c.dropOn > 0
                        ? Centre(c.dropOn)
                        : QPoint(view->viewport()->width() - 5, view->viewport()->height() - 5);
  // Makes sure the drop point lies where the case says, on the page or, with 0, on empty space. If
  // the layout changed, the drag would otherwise test something else.
  ASSERT_EQ(view->PageAt(to.x(), to.y()), c.dropOn);
  DragFromTo(Centre(5), to);

  EXPECT_EQ(PageBytes(*preview), c.moves ? PageBytes(reference) : before);
  // The drop mark has to be gone after the release, whether or not the page moved.
  EXPECT_EQ(view->DropTarget(), 0);
}

// Only a single selected page dropped on another thumbnail moves. Empty space as the target, or a
// second page in the selection, leaves the order as it was.
INSTANTIATE_TEST_SUITE_P(Cases, ThumbnailReorderTest,
                         ::testing::Values(ReorderCase{"OntoPageTwo", {5}, 2, true},
                                           ReorderCase{"OntoEmptySpace", {5}, 0, false},
                                           ReorderCase{"WithTwoSelected", {5, 6}, 2, false}),
                         [](const ::testing::TestParamInfo<ReorderCase>& param) {
                           return param.param.name;
                         });

TEST_F(ThumbnailViewTest, SelectedPagesRoundTripAndDeleteFromTheHighest) {
  Record(8);
  // Has to come before the clicks, as the Ctrl clicks below add to the selection.
  view->SetMultiSelect(true);
  Click(2);
  Click(3, Qt::ControlModifier);
  Click(7, Qt::ControlModifier);
  TIntegerList pages;
  view->GetSelectedPages(pages);
  ASSERT_EQ(pages.Count(), 3);
  EXPECT_EQ((std::vector<int>{pages.Items(0), pages.Items(1), pages.Items(2)}),
            (std::vector<int>{2, 3, 7}));

  // Emptied first, so the second reading can only return what SetSelectedPages has put there.
  view->clearSelection();
  view->SetSelectedPages(pages);
  TIntegerList again;
  view->GetSelectedPages(again);
  ASSERT_EQ(again.Count(), 3);
  EXPECT_EQ((std::vector<int>{again.Items(0), again.Items(1), again.Items(2)}),
            (std::vector<int>{2, 3, 7}));
  EXPECT_EQ(view->Selected(), 2);

  // Pages 2 and 5: deleting 5 first leaves pages 1, 3, 4, 6, 7, 8 (2 first would take page 6).
  const auto original = PageBytes(*preview);
  TIntegerList twoAndFive;
  twoAndFive.Add(2);
  twoAndFive.Add(5);
  // Replaces the selection of 2, 3 and 7; were it added to, pages 3 and 7 would be deleted as
  // well.
  view->SetSelectedPages(twoAndFive);
  view->DeleteSelected();
  // The vector counts from 0, so the missing entries 1 and 4 are pages 2 and 5.
  EXPECT_EQ(PageBytes(*preview), (std::vector<QByteArray>{original[0], original[2], original[3],
                                                          original[5], original[6], original[7]}));
  EXPECT_EQ(view->model()->rowCount(), 6);
}

TEST_F(ThumbnailViewTest, PrintSelectedPrintsTheSelectedPagesInPageOrder) {
  printing::TVirtualPrinterSetup setup;
  setup.PixelsPerInchX = 100;
  setup.PixelsPerInchY = 100;
  const auto printer = std::make_shared<printing::TVirtualPrinter>(setup);
  // Named so that it lasts to the end of the test; an unnamed scope would end with this statement,
  // before anything is printed.
  const testing::TPrinterScope scope({printer});
  preview->SetUnits(mmLoMetric);
  Record(8);

  // With nothing selected no job may be started, not even an empty one.
  view->clearSelection();
  view->PrintSelected();
  EXPECT_TRUE(printer->Jobs().empty());

  view->SetMultiSelect(true);
  // Clicked in falling order, so the 2, 7 expected below cannot come from the order of the clicks.
  Click(7);
  Click(2, Qt::ControlModifier);
  view->PrintSelected();
  ASSERT_EQ(printer->Jobs().size(), 1u);
  // RecordDocument puts page N's square N centimetres in from the left.
  std::vector<int> pages;
  for (const QImage& sheet : printer->Jobs().front().Pages) {
    // Turns pixels at 100 to the inch into centimetres, which give the page number: a left edge at
    // pixel 79 is 79 * 2.54 / 100 = 2.007, rounded to page 2.
    pages.push_back(static_cast<int>(std::lround(testing::InkBounds(sheet).left() * 2.54 / 100)));
  }
  EXPECT_EQ(pages, (std::vector<int>{2, 7}));
}

TEST_F(ThumbnailViewTest, ResizingTheMarkerKeepsItEightPixelsAndZoomsThePreviewToThePart) {
  Record(3);
  QRect pageRect;
  QRect boxRect;
  QPoint origin;
  PictureGeometry(1, pageRect, boxRect, origin);
  // The marker as the view should draw it: the size of the preview's visible part scaled by the
  // thumbnail zoom, set at the paper's top left corner and clipped to the paper, because the
  // preview can show more than the page. Its bottom right corner is the grip.
  const QRect marker = QRect(QPoint(), preview->GetVisiblePageRect().size() * view->Zoom() / 100)
                           .translated(pageRect.topLeft()) &
                       pageRect;
  const QPoint grip = origin + marker.bottomRight();
  // 500 pixels is far more than the marker measures, so its smallest size decides where it ends
  // and not the travel.
  DragFromTo(grip, grip - QPoint(500, 500));

  // The marker went down to 8 x 8 thumbnail pixels: 80 x 80 page pixels at thumbnail zoom 10.
  const QRect visible = preview->GetVisiblePageRect();
  EXPECT_NEAR(visible.left(), 0, 2);
  EXPECT_NEAR(visible.top(), 0, 2);
  const QSize area = preview->viewport()->size();
  // The marker is square but the preview area need not be, so the area shows more of the page
  // along its longer side. Only the shorter side comes to the marker's 80 page pixels, give or
  // take the rounding of the zoom.
  const int shorter = area.width() < area.height() ? visible.width() : visible.height();
  EXPECT_NEAR(shorter, 80, 3);
  EXPECT_GT(preview->Zoom(), 100);
}

TEST_F(ThumbnailViewTest, MovingTheMarkerScrollsThePreviewByTheScaledTravel) {
  Record(3);
  preview->SetZoom(300);
  Settle();
  // With no room to scroll, the bars could not move and the travel below would mean nothing.
  ASSERT_TRUE(preview->CanScrollHorz() && preview->CanScrollVert());
  QRect pageRect;
  QRect boxRect;
  QPoint origin;
  PictureGeometry(1, pageRect, boxRect, origin);
  // Just inside the paper's corner, where the marker lies while the preview shows the top left of
  // the page. The hand cursor confirms that the point hits it.
  const QPoint inside = origin + pageRect.topLeft() + QPoint(4, 4);
  QTest::mouseMove(view->viewport(), inside);
  EXPECT_EQ(view->viewport()->cursor().shape(), CursorOf(crHand).shape());

  // Kept as a base, because the test is about the distance travelled and not about where the bars
  // start.
  const int left = preview->horizontalScrollBar()->value();
  const int top = preview->verticalScrollBar()->value();
  // 5 and 10 thumbnail pixels are 150 and 300 preview pixels at zooms 10 and 300.
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
  QTest::mouseMove(view->viewport(), inside + QPoint(5, 10));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, inside + QPoint(5, 10));
  EXPECT_EQ(preview->horizontalScrollBar()->value(), left + 150);
  EXPECT_EQ(preview->verticalScrollBar()->value(), top + 300);
  // A drag on the marker scrolls within the page and must not select another one.
  EXPECT_EQ(preview->CurrentPage(), 1);
}

TEST_F(ThumbnailViewTest, ThumbnailsLineUpInRowsOrColumns) {
  Record(3);
  EXPECT_EQ(ItemRect(2).top(), ItemRect(1).top());
  EXPECT_GT(ItemRect(2).left(), ItemRect(1).left());
  // Rows run across before this call, so neighbours share their top edge; with iaLeft they run
  // down and share the left one.
  view->SetArrangement(iaLeft);
  Settle();
  EXPECT_EQ(ItemRect(2).left(), ItemRect(1).left());
  EXPECT_GT(ItemRect(2).top(), ItemRect(1).top());
}

TEST_F(ThumbnailViewTest, ClicksHintsAndMenusNameTheThumbnailsPage) {
  Record(4);
  std::vector<std::string> events;
  view->OnPageClick = [&events](TThumbnailView&, int pageNo) {
    events.push_back("click " + std::to_string(pageNo));
  };
  view->OnPageDblClick = [&events](TThumbnailView&, int pageNo) {
    events.push_back("double " + std::to_string(pageNo));
  };
  // The text arrives holding the paper view's hint, and the handler adds the page to it: the hint
  // set below becomes "Página 4" over page 4.
  view->OnPageInfoTip = [](TThumbnailView&, int pageNo, QString& tip) {
    tip += QStringLiteral(" %1").arg(pageNo);
  };
  view->PaperView().SetHint(QStringLiteral("Página"));
  Click(2);
  // A double click as the platform sends it: press, release, double-click press, release.
  Click(3);
  // The second press has to report a double click in place of another click, so page 3 shows up
  // once as each.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3));
  EXPECT_EQ(events, (std::vector<std::string>{"click 2", "click 3", "double 3"}));

  QTest::mouseMove(view->viewport(), Centre(4));
  // Sent directly, so the test need not wait for the platform's hover delay.
  QHelpEvent hint(QEvent::ToolTip, Centre(4), view->viewport()->mapToGlobal(Centre(4)));
  QApplication::sendEvent(view->viewport(), &hint);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Página 4"));

  QMenu pageMenu;
  QMenu ownMenu;
  pageMenu.addAction(QStringLiteral("page"));
  ownMenu.addAction(QStringLiteral("own"));
  // Two menus share the view: the paper view's opens over a thumbnail, the view's own over empty
  // space. Each is hidden before the next event, so visibility tells which one that event opened.
  view->PaperView().SetPopupMenu(&pageMenu);
  view->SetPopupMenu(&ownMenu);
  const auto menuAt = [this](const QPoint& pos) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
  };
  menuAt(Centre(1));
  EXPECT_TRUE(pageMenu.isVisible());
  EXPECT_FALSE(ownMenu.isVisible());
  pageMenu.hide();
  menuAt(QPoint(view->viewport()->width() - 5, view->viewport()->height() - 5));
  EXPECT_TRUE(ownMenu.isVisible());
  EXPECT_FALSE(pageMenu.isVisible());
  ownMenu.hide();
}

TEST_F(ThumbnailViewTest, SheetLookChangesRebuildOrRepaint) {
  Record(2);
  QRect pageRect;
  QRect boxRect;
  QPoint origin;
  view->PaperView().SetShadowWidth(1);
  Settle();
  PictureGeometry(2, pageRect, boxRect, origin);
  // The shadow is one pixel wide now: the pixel beside the paper's border is shadow, the next
  // is background.
  QImage shown = view->viewport()->grab().toImage();
  // The box's last column, taken halfway down to keep clear of the corners.
  const QPoint beside = origin + QPoint(boxRect.right(), boxRect.center().y());
  const QRgb shadow = view->PaperView().ShadowColor().rgb();
  EXPECT_EQ(shown.pixel(beside), shadow);
  EXPECT_NE(shown.pixel(beside + QPoint(1, 0)), shadow);

  // A colour leaves the sizes alone, so the rectangles worked out above still hold for the second
  // picture.
  view->PaperView().SetPaperColor(Qt::yellow);
  Settle();
  shown = view->viewport()->grab().toImage();
  EXPECT_EQ(shown.pixel(origin + pageRect.bottomRight() - QPoint(2, 2)), QColor(Qt::yellow).rgb());
}

TEST_F(ThumbnailViewTest, ZeroOrNegativeZoomIsIgnored) {
  Record(2);
  // Differs from the initial zoom of 10, so a bad value that reset the zoom would show as well as
  // one that was taken.
  view->SetZoom(20);
  const QRect item = ItemRect(1);
  view->SetZoom(0);
  view->SetZoom(-5);
  EXPECT_EQ(view->Zoom(), 20);
  EXPECT_EQ(ItemRect(1), item);
}

TEST_F(ThumbnailViewTest, GreyFollowsThePreviewOnlyInPreviewMode) {
  Record(4);
  int drawn = 0;
  view->OnPageBeforeDraw = [&drawn](TThumbnailView&, int, gdi::vcl::TCanvas&, const QRect&, bool&) {
    ++drawn;
  };
  preview->SetGrayscale({gsPreview});
  EXPECT_TRUE(view->IsGrayscaled());
  Settle();
  EXPECT_GE(drawn, 4);  // every thumbnail in sight drawn again

  preview->SetGrayscale({});
  view->SetGrayscale(tgsNever);
  Settle();
  // Zeroed after settling, so repaints caused by the two changes above are not counted.
  drawn = 0;
  preview->SetGrayscale({gsPreview});
  EXPECT_FALSE(view->IsGrayscaled());
  // Settle will not do here: it repaints the viewport itself, which would draw thumbnails and
  // spoil the count of 0.
  QCoreApplication::processEvents();
  EXPECT_EQ(drawn, 0);

  view->SetGrayscale(tgsAlways);
  EXPECT_TRUE(view->IsGrayscaled());
}

TEST_F(ThumbnailViewTest, ThumbnailPixelsAreThePagesOwnRenderingAtThatSize) {
  Record(4);
  view->SetZoom(20);
  Settle();
  QRect pageRect;
  QRect boxRect;
  QPoint origin;
  // Page 2 and not the current page 1, on which the marker would be drawn over the picture.
  PictureGeometry(2, pageRect, boxRect, origin);
  // A thumbnail partly out of sight would be missing pixels in the grabbed picture and could not
  // match.
  ASSERT_TRUE(view->viewport()->rect().contains(pageRect.translated(origin)));
  // Brought to the format of the image below, as QImage compares pictures of different formats as
  // unequal.
  const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage thumbnail = shown.copy(pageRect.translated(origin));

  QImage own(pageRect.size(), QImage::Format_RGB32);
  own.fill(Qt::white);
  {
    // The block ends the painter before the image is compared; canvas, device context and painter
    // go in that order, each before the one it draws through.
    QPainter painter(&own);
    gdi::TPainterDc dc(painter);
    gdi::vcl::TCanvas canvas(&dc);
    preview->DrawPage(2, canvas, {0, 0, own.width(), own.height()}, false);
  }
  EXPECT_EQ(thumbnail, own);
  // Two blank pictures would match as well, so the page has to show some ink.
  EXPECT_TRUE(testing::InkBounds(own).isValid());
}

// The thumbnails share one picture; the marker of the visible part, whose grip reaches past the
// page's right edge when the preview shows the page's full width, stays on the current page.
TEST_F(ThumbnailViewTest, TheVisiblePartIsMarkedOnTheCurrentPageAlone) {
  // An odd colour that nothing else in the picture is likely to have, so each matching pixel can
  // be counted as marker.
  const QColor marker(1, 254, 3);
  view->SetMarkerColor(marker);
  Record(4);
  view->SetZoom(20);
  preview->SetZoomState(zsZoomToWidth);
  Settle();
  const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int pageNo = 1; pageNo <= 4; ++pageNo) {
    QRect pageRect;
    QRect boxRect;
    QPoint origin;
    PictureGeometry(pageNo, pageRect, boxRect, origin);
    // The whole box and not just the paper, because the grip can reach past the paper's edge.
    // Clipped to the grabbed picture, since reading a pixel outside it is not valid.
    const QRect picture = boxRect.translated(origin) & shown.rect();
    int marked = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y) {
      for (int x = picture.left(); x <= picture.right(); ++x) {
        marked += shown.pixel(x, y) == marker.rgb();
      }
    }
    if (pageNo == preview->CurrentPage()) {
      EXPECT_GT(marked, 0) << "page " << pageNo;
    } else {
      EXPECT_EQ(marked, 0) << "page " << pageNo;
    }
  }
}

}  // namespace
}  // namespace quenda::preview
