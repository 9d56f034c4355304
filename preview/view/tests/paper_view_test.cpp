/*
 * Checks the view that draws a sheet of paper with border, shadow and caption, and the options
 * object that carries its look. The view's size is the paper plus both borders, the shadow and the
 * caption band, and expected sizes and pixels follow from that sum. The page is painted by the
 * OnPaint handler into a copy that the view reuses until Invalidate, so counting handler calls
 * shows what was painted again. Options report a change with a severity and can be assigned to a
 * view, but not the other way round.
 */
#include "preview/view/paper_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>
#include <vector>

#include "platform/app/error_handler.h"
#include "preview/view/paper_view_options.h"

namespace quenda::preview {
namespace {

struct GeometryCase {
  bool preserve;
  QSize controlAfter;
  QPoint paperAfter;
};

// A border of 5 takes 2 * 5 pixels and the shadow 3. Keeping the paper makes the control 200 + 10
// + 3 = 213 wide; keeping the control leaves 205 - 10 - 3 = 192 for the paper.
TEST(PaperViewTest, BorderChangeKeepsThePaperOrTheControlAsPreservePaperSizeSays) {
  for (const GeometryCase& c :
       {GeometryCase{true, {213, 313}, {200, 300}}, GeometryCase{false, {205, 305}, {192, 292}}}) {
    TPaperView view;
    view.SetPaperSize({200, 300});
    ASSERT_EQ(view.size(), QSize(205, 305));  // 200 + 2 * 1 + 3
    view.SetPreservePaperSize(c.preserve);
    view.SetBorderWidth(5);
    EXPECT_EQ(view.size(), c.controlAfter) << c.preserve;
    EXPECT_EQ(view.PaperSize(), c.paperAfter) << c.preserve;
    EXPECT_EQ(view.PageRect(), QRect(QPoint(5, 5), QSize(c.paperAfter.x(), c.paperAfter.y())));
  }
}

TEST(PaperViewTest, CaptionMakesTheControlTallerAndWrapsOrNot) {
  TPaperView view;
  view.SetPaperSize({120, 160});
  view.SetCaption("Page 1 of a document with a title far too long for one line");
  EXPECT_EQ(view.CaptionHeight(), 0);  // not shown yet

  view.SetShowCaption(true);
  const int wrapped = view.CaptionHeight();
  const int line = QFontMetrics(view.font()).height();
  // At least two lines of text plus 2 pixels; the exact number of lines depends on the font.
  EXPECT_GE(wrapped, 2 * line + 2);
  EXPECT_EQ(view.PaperSize(), QPoint(120, 160));
  EXPECT_EQ(view.height(), 160 + 2 + 3 + wrapped);

  view.SetWordWrap(false);
  EXPECT_EQ(view.CaptionHeight(), line + 2);
  EXPECT_EQ(view.height(), 160 + 2 + 3 + line + 2);
  EXPECT_EQ(view.PaperSize(), QPoint(120, 160));

  view.SetShowCaption(false);
  // Hiding the band gives its height back, which leaves 120 + 2 + 3 by 160 + 2 + 3.
  EXPECT_EQ(view.size(), QSize(125, 165));
}

// Grabs the whole control, frame and shadow included, without having to show it.
QImage Rendered(TPaperView& view) {
  return view.grab().toImage();
}

TEST(PaperViewTest, DrawsFrameShadowAndCornersAndOmitsThemAtWidthZero) {
  TPaperView view;
  view.SetColor(Qt::green);
  view.SetShadowColor(Qt::blue);
  view.SetPaperColor(Qt::white);
  view.SetPaperSize({40, 30});  // control 45 x 35
  // The bordered box covers columns 0 to 41 and rows 0 to 31. The shadow lies to its right and
  // below, shifted so that the top right and bottom left corners keep the view's colour.
  QImage image = Rendered(view);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));   // border
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));   // paper
  EXPECT_EQ(image.pixelColor(44, 0), QColor(Qt::green));  // corner beside the shadow
  EXPECT_EQ(image.pixelColor(0, 34), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(44, 34), QColor(Qt::blue));  // shadow
  EXPECT_EQ(image.pixelColor(41, 3), QColor(Qt::black));  // right border, inside the outline

  // A QPainter pen of width 0 still draws a line one pixel wide, so at width zero the frame has to
  // be skipped, not drawn with that width.
  view.SetShadowWidth(0);
  view.SetBorderWidth(0);
  EXPECT_EQ(view.PageRect(), QRect(0, 0, 40, 30));
  image = Rendered(view);
  EXPECT_EQ(image.size(), QSize(40, 30));
  for (const QPoint& corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29)}) {
    EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white)) << corner.x() << "," << corner.y();
  }
}

TEST(PaperViewTest, CaptionWithoutWrapEndsInAnEllipsisInsideTheBand) {
  TPaperView view;
  view.SetColor(Qt::white);
  view.SetPaperSize({60, 20});
  view.SetWordWrap(false);
  view.SetShowCaption(true);
  view.SetCaption(QString(40, QChar('W')));
  const QImage image = Rendered(view);
  // Text reaches no further right than the band, which stops at the shadow's column.
  const int bandTop = view.height() - view.CaptionHeight();
  // The view is 60 + 2 + 3 = 65 pixels wide, so the columns checked are 63 and 64. The view is
  // white, so any other colour there is text that ran too far.
  for (int y = bandTop; y < view.height(); ++y) {
    for (int x = view.width() - view.ShadowWidth() + 1; x < view.width(); ++x) {
      EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
  }
}

TEST(PaperViewTest, ScrollingPaintsOnlyPaperNotYetInTheCopy) {
  QScrollArea area;
  area.resize(220, 220);
  auto* view = new TPaperView;
  view->SetPaperSize({600, 600});
  std::vector<QRect> painted;
  view->OnPaint = [&painted](TPaperView&, QPainter& canvas, const QRect& pageRect) {
    EXPECT_EQ(pageRect, QRect(1, 1, 600, 600));
    // The clip tells which part of the page is wanted, while pageRect covers the whole page
    // however far it is scrolled.
    painted.push_back(canvas.clipBoundingRect().toAlignedRect());
  };
  // The scroll area takes ownership of the view and deletes it.
  area.setWidget(view);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  QApplication::processEvents();
  ASSERT_FALSE(painted.empty());
  // The part visible before scrolling, which the copy now holds.
  const QRect first = painted.back();
  painted.clear();

  area.horizontalScrollBar()->setValue(4);
  QApplication::processEvents();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_LE(painted[0].width(), 4);  // only the strip that came into view
  EXPECT_GT(painted[0].left(), first.right() - 4);
  painted.clear();

  area.horizontalScrollBar()->setValue(1);  // back over paper the copy holds
  QApplication::processEvents();
  // An ordinary repaint is served from the copy too.
  view->repaint(QRect(10, 10, 50, 50));
  EXPECT_TRUE(painted.empty());

  view->Invalidate();  // the page changed: paint it again, the frame stays
  QApplication::processEvents();
  ASSERT_EQ(painted.size(), 1u);
}

TEST(PaperViewTest, FailingPaintHandlerIsReportedOnceAndTheViewGoesOn) {
  QStringList shown;
  // The lambda refers to a local list, so the former sink has to be put back before the test
  // returns.
  const app::TMessageSink saved = app::SetMessageSink(
      [&shown](app::TMessageKind, const QString& text) { shown.push_back(text); });
  TPaperView view;
  view.SetPaperSize({50, 50});
  int calls = 0;
  view.OnPaint = [&calls](TPaperView&, QPainter&, const QRect&) {
    ++calls;
    throw std::runtime_error("page cannot be drawn");
  };
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QApplication::processEvents();
  // A second repaint must not call the handler that threw, or the same message would come up with
  // every paint.
  view.repaint();
  QApplication::processEvents();
  app::SetMessageSink(saved);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(shown, QStringList{"page cannot be drawn"});
}

TEST(PaperViewOptionsTest, SettersReportTheirSeverity) {
  TPaperViewOptions options;
  std::vector<TUpdateSeverity> reported;
  options.OnChange = [&reported](TPaperViewOptions&, TUpdateSeverity s) { reported.push_back(s); };
  QMenu menu;
  options.SetPaperColor(Qt::yellow);
  options.SetBorderColor(Qt::red);
  options.SetBorderWidth(2);
  options.SetShadowColor(Qt::gray);
  options.SetShadowWidth(5);
  options.SetCursor(crArrow);
  options.SetDragCursor(crCross);
  options.SetGrabCursor(crIBeam);
  options.SetHint("Page");
  options.SetPopupMenu(&menu);
  options.SetShadowWidth(5);  // unchanged: no report
  // The entries follow the order of the calls: colours ask for a redraw, widths change the
  // geometry and ask for a recreate, and cursors, hint and menu need neither. Eleven calls give
  // ten reports.
  EXPECT_EQ(reported,
            (std::vector<TUpdateSeverity>{usRedraw, usRedraw, usRecreate, usRedraw, usRecreate,
                                          usNone, usNone, usNone, usNone, usNone}));
  EXPECT_EQ(options.DragCursor(), crCross);
  TPaperViewOptions defaults;
  EXPECT_EQ(defaults.DragCursor(), crHand);
  EXPECT_EQ(defaults.GrabCursor(), crGrab);
}

TEST(PaperViewOptionsTest, AssignCopiesThroughSettersAndRefusesStrangers) {
  TPaperViewOptions source;
  source.SetBorderWidth(4);
  source.SetShadowColor(Qt::red);
  source.SetDragCursor(crArrow);
  source.SetHint("Sheet");

  TPaperViewOptions target;
  std::vector<TUpdateSeverity> reported;
  target.OnChange = [&reported](TPaperViewOptions&, TUpdateSeverity s) { reported.push_back(s); };
  // Values the target already has bring no report, so the four that differ give four, in the order
  // Assign copies them.
  target.Assign(source);
  EXPECT_EQ(reported, (std::vector<TUpdateSeverity>{usRecreate, usRedraw, usNone, usNone}));
  EXPECT_EQ(target.BorderWidth(), 4);

  TPaperView view;
  view.Assign(source);  // the options know how to give themselves to a view
  EXPECT_EQ(view.BorderWidth(), 4);
  EXPECT_EQ(view.ShadowColor(), QColor(Qt::red));
  EXPECT_EQ(view.toolTip(), "Sheet");
  EXPECT_THROW(target.Assign(view), EConvertError);
  // EXPECT_THROW has shown that the call throws; this second call is there to read the message.
  try {
    target.Assign(view);
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "Cannot assign a TPaperView to a TPaperViewOptions");
  }
}

TEST(PaperViewOptionsTest, CalcDimensionsAndDrawOnAnyCanvas) {
  TPaperViewOptions options;
  options.SetShadowColor(Qt::blue);
  QRect paper;
  QRect box;
  // The border moves the paper to (1, 1), and the box measures 40 + 2 * 1 + 3 by 30 + 2 * 1 + 3.
  options.CalcDimensions(40, 30, paper, box);
  EXPECT_EQ(paper, QRect(1, 1, 40, 30));
  EXPECT_EQ(box, QRect(0, 0, 45, 35));
  QImage image(box.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter canvas(&image);
  // Draw takes the colour of the corners beside the shadow from the canvas's current brush.
  canvas.setBrush(Qt::green);
  options.Draw(canvas, box);
  canvas.end();
  EXPECT_EQ(image.pixelColor(44, 0), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(44, 34), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::white));  // the paper is the caller's
}

TEST(CursorsTest, HandAndGrabComeFromTheProgramsResources) {
  for (TCursor cursor : {crHand, crGrab}) {
    const QCursor shape = CursorOf(cursor);
    EXPECT_EQ(shape.shape(), Qt::BitmapCursor);
    // Qt gives a null pixmap for an image it could not load, so this shows that the resource was
    // found.
    EXPECT_FALSE(shape.pixmap().isNull());
  }
  EXPECT_EQ(CursorOf(crDefault).shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace quenda::preview
