#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <cmath>

#include "platform/gdi/mul_div.h"
#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::RecordDocument;

// A shown control with a two-page A4 document, and a count of its zoom events.
class ZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control.resize(400, 300);
    control.show();
    RecordDocument(control, 2);
    control.OnZoomChange = [this](TPreviewControl&) { ++zoomEvents; };
  }

  TPreviewControl control;
  int zoomEvents = 0;
};

TEST_F(ZoomTest, FitToPageKeepsThePageWholeAndCentredOnResize) {
  for (const QSize size : {QSize(400, 300), QSize(300, 900), QSize(800, 500)}) {
    control.resize(size);
    const TPaperView& view = *control.PaperViewControl();
    const QRect area = control.viewport()->rect();
    EXPECT_TRUE(area.contains(view.geometry())) << size.width() << "x" << size.height();
    EXPECT_FALSE(control.CanScrollHorz());
    EXPECT_FALSE(control.CanScrollVert());
    // One direction fills the view, the other is centred.
    const int spareX = area.width() - view.width();
    const int spareY = area.height() - view.height();
    EXPECT_TRUE(spareX == 0 || spareY == 0);
    EXPECT_EQ(view.x(), spareX / 2);
    EXPECT_EQ(view.y(), spareY / 2);
    const double logicalHeight = view.LogicalHeight(view.height());
    EXPECT_EQ(control.Zoom(), std::lround(logicalHeight * 100 / control.PageLogicalPixels().Y));
  }
  EXPECT_EQ(control.ZoomState(), zsZoomToFit);
  EXPECT_GE(zoomEvents, 2);
}

TEST_F(ZoomTest, SettersKeepToTheirLimitsAndReportOnlyChanges) {
  control.SetZoom(5);
  EXPECT_EQ(control.Zoom(), 10);
  EXPECT_EQ(control.ZoomState(), zsZoomOther);
  EXPECT_EQ(zoomEvents, 1);

  control.SetZoom(10);  // the same value in zsZoomOther
  control.SetZoomState(zsZoomOther);
  EXPECT_EQ(zoomEvents, 1);

  control.SetZoomMin(0);
  EXPECT_EQ(control.ZoomMin(), 10);
  control.SetZoomMax(5);
  EXPECT_EQ(control.ZoomMax(), 1000);

  control.SetZoom(5000);
  EXPECT_EQ(control.Zoom(), 1000);
  control.SetZoomMax(400);  // a zoom above the new limit comes down to it
  EXPECT_EQ(control.Zoom(), 400);
  control.SetZoom(20);
  control.SetZoomMin(50);
  EXPECT_EQ(control.Zoom(), 50);
  EXPECT_EQ(zoomEvents, 5);

  // Back to a fit state: the zoom is computed, whatever the limits.
  control.SetZoomState(zsZoomToWidth);
  EXPECT_EQ(control.PaperViewControl()->width(), control.viewport()->width());
  EXPECT_EQ(zoomEvents, 6);
}

TEST_F(ZoomTest, ZoomingKeepsTheRelativeScrollPosition) {
  control.SetZoom(200);
  QScrollBar& vert = *control.verticalScrollBar();
  QScrollBar& horz = *control.horizontalScrollBar();
  ASSERT_TRUE(control.CanScrollVert());
  ASSERT_TRUE(control.CanScrollHorz());
  vert.setValue(vert.maximum() * 3 / 4);
  horz.setValue(horz.maximum() / 4);
  const double before = static_cast<double>(vert.value()) / vert.maximum();
  const double beforeX = static_cast<double>(horz.value()) / horz.maximum();

  control.SetZoom(300);
  EXPECT_NEAR(static_cast<double>(vert.value()) / vert.maximum(), before, 0.01);
  EXPECT_NEAR(static_cast<double>(horz.value()) / horz.maximum(), beforeX, 0.01);
  // The paper view moved with the bars: its top-left is where the scroll position puts it.
  EXPECT_EQ(control.PaperViewControl()->pos(), QPoint(-horz.value(), -vert.value()));

  control.SetZoomSavePos(false);
  control.SetZoom(250);
  EXPECT_EQ(vert.value(), 0);
  EXPECT_EQ(horz.value(), 0);
}

TEST_F(ZoomTest, VisiblePageRectFollowsTheViewAndCanBeSet) {
  // Fitting the page: all of it is visible.
  const QPoint logical(control.PageLogicalPixels().X, control.PageLogicalPixels().Y);
  const QRect whole = control.GetVisiblePageRect();
  EXPECT_EQ(whole.topLeft(), QPoint(0, 0));
  // Within what the zoom's whole percent leaves out (about 26 % here).
  EXPECT_NEAR(whole.width(), logical.x(), logical.x() * 0.02);
  EXPECT_NEAR(whole.height(), logical.y(), logical.y() * 0.02);

  // In a fit state the first call only leaves it, at the same zoom.
  const QRect part(200, 300, 200, 150);
  const int fitZoom = control.Zoom();
  control.SetVisiblePageRect(part);
  EXPECT_EQ(control.ZoomState(), zsZoomOther);
  EXPECT_EQ(control.Zoom(), fitZoom);

  control.SetVisiblePageRect(part);
  // The largest zoom at which the part, with the sheet's frame, fits the 400 x 300 view.
  const TPaperView& view = *control.PaperViewControl();
  EXPECT_EQ(control.Zoom(), std::min(gdi::MulDiv(400, 100, view.ActualWidth(part.width())),
                                     gdi::MulDiv(300, 100, view.ActualHeight(part.height()))));
  const QRect shown = control.GetVisiblePageRect();
  EXPECT_NEAR(shown.left(), part.left(), 2);
  EXPECT_NEAR(shown.top(), part.top(), 2);
}

TEST(ZoomLayout, FirstPagesAtALargeZoomStartAtTheTopLeftWithBothBars) {
  TPreviewControl control;
  control.resize(400, 300);
  control.show();
  control.SetZoom(300);  // before there is anything to lay out
  RecordDocument(control, 1);
  EXPECT_TRUE(control.CanScrollHorz());
  EXPECT_TRUE(control.CanScrollVert());
  EXPECT_EQ(control.PaperViewControl()->pos(), QPoint(0, 0));
  EXPECT_GT(control.verticalScrollBar()->maximum(), 0);
}

TEST(ZoomLayout, MarginsAndAPaperViewThatCannotGrowAreRespected) {
  TPreviewControl control;
  control.resize(400, 300);
  control.show();
  control.SetHorzScrollMargin(10);
  control.SetVertScrollMargin(10);
  RecordDocument(control, 1);
  const TPaperView& view = *control.PaperViewControl();
  EXPECT_EQ(view.y(), 10);
  EXPECT_EQ(view.height(), 300 - 2 * 10);

  // A paper view held to 600 x 800 pixels: the zoom comes down to what it can show, in steps.
  control.PaperViewControl()->setMaximumSize(600, 800);
  control.SetZoom(500);
  EXPECT_EQ(control.Zoom(), 70);
  EXPECT_EQ(control.ZoomState(), zsZoomOther);
  EXPECT_LE(view.width(), 600);
  EXPECT_LE(view.height(), 800);
}

}  // namespace
}  // namespace quenda::preview
