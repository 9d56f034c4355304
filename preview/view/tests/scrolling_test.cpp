/*
 * Drives a shown 400 by 300 preview control holding a three-page document with synthetic key,
 * wheel and mouse events, then reads back the page, zoom, scroll bars and cursor. Keys go to the
 * control itself, wheel events to its viewport and drags to the paper view inside it. Every test
 * gets a fresh control from the fixture, so zoom and scroll positions do not carry over from one
 * test to the next. Within a test, many steps start from what the step before left, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::RecordDocument;

class ScrollingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control.resize(400, 300);
    control.show();
    RecordDocument(control, 3);
    // Hooked up after the recording, so changes made while the pages were recorded are not
    // counted.
    control.OnChange = [this](TPreviewControl&) { ++changes; };
  }

  // The delta goes into the vertical angle, where Qt counts 120 to a notch; the pixel delta stays
  // null. Negative values turn the wheel towards the user.
  void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             Qt::MouseButtons buttons = Qt::NoButton) {
    const QPointF local(50, 50);
    QWheelEvent event(local, control.viewport()->mapToGlobal(local), QPoint(), QPoint(0, delta),
                      buttons, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control.viewport(), &event);
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&control, key, modifiers);
  }

  TPreviewControl control;
  int changes = 0;
};

TEST_F(ScrollingTest, PageKeysMoveThroughTheDocumentWithinItsEnds) {
  Key(Qt::Key_PageDown);
  EXPECT_EQ(control.CurrentPage(), 2);
  Key(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(control.CurrentPage(), 3);
  // Drops the count of the two moves above, so the next check sees only the key pressed at the end
  // of the document.
  changes = 0;
  Key(Qt::Key_PageDown);  // already the last page
  EXPECT_EQ(control.CurrentPage(), 3);
  EXPECT_EQ(changes, 0);
  // From page 3 a single step back would give 2; reaching 1 shows that Ctrl goes to the first
  // page.
  Key(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(control.CurrentPage(), 1);
  Key(Qt::Key_PageDown, Qt::ShiftModifier);  // not a combination the control takes
  EXPECT_EQ(control.CurrentPage(), 1);
}

TEST_F(ScrollingTest, NumericPadZoomsByTheStepUpToTheLimit) {
  control.SetZoom(980);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(control.Zoom(), 990);
  // A further step of 10 would give 1010, so the zoom has to stay at 1000.
  control.SetZoom(1000);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(control.Zoom(), 1000);
  Key(Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(control.Zoom(), 990);
  Key(Qt::Key_Minus);  // the main keyboard's minus is not the pad's
  EXPECT_EQ(control.Zoom(), 990);
}

TEST_F(ScrollingTest, ArrowAndHomeKeysScrollWithExactlyTheirModifiers) {
  // At 300 per cent the page outgrows the viewport, giving both bars the range to stand at 100 and
  // move either way.
  control.SetZoom(300);
  QScrollBar& horz = *control.horizontalScrollBar();
  QScrollBar& vert = *control.verticalScrollBar();
  horz.setValue(100);
  vert.setValue(100);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int horz;
    int vert;
  };
  // Read at run time, because frame and scroll bars can take their share of the control's 400 by
  // 300 pixels.
  const int page = control.viewport()->width();
  const int vpage = control.viewport()->height();
  // Expected values are absolute positions after one key from 100, 100. A plain arrow moves 8
  // pixels, Shift 1 and Ctrl a viewport's size, so Ctrl+Up would pass the top and stops at 0. The
  // last two rows leave both bars alone.
  for (const Case& c : {
           Case{Qt::Key_Right, Qt::NoModifier, 108, 100},
           Case{Qt::Key_Left, Qt::NoModifier, 92, 100},
           Case{Qt::Key_Down, Qt::NoModifier, 100, 108},
           Case{Qt::Key_Up, Qt::ControlModifier, 100, 0},
           Case{Qt::Key_Right, Qt::ControlModifier, 100 + page, 100},
           Case{Qt::Key_Down, Qt::ControlModifier, 100, 100 + vpage},
           Case{Qt::Key_Right, Qt::ShiftModifier, 101, 100},
           Case{Qt::Key_Up, Qt::ShiftModifier, 100, 99},
           Case{Qt::Key_Home, Qt::NoModifier, 0, 100},
           Case{Qt::Key_End, Qt::ControlModifier, 100, vert.maximum()},
           Case{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 100, 100},
           Case{Qt::Key_Home, Qt::AltModifier, 100, 100},
       }) {
    horz.setValue(100);
    vert.setValue(100);
    Key(c.key, c.modifiers);
    EXPECT_EQ(horz.value(), c.horz) << c.key << " " << c.modifiers;
    EXPECT_EQ(vert.value(), c.vert) << c.key << " " << c.modifiers;
  }
}

TEST_F(ScrollingTest, WheelCollectsPartialNotchesAndActsByItsKeys) {
  control.SetZoom(200);
  QScrollBar& vert = *control.verticalScrollBar();
  // 60 and -60 cancel out, and the next -60 is half a notch, so nothing may scroll until the
  // fourth event brings the sum to -120.
  Wheel(60);
  Wheel(-60);
  EXPECT_EQ(vert.value(), 0);
  Wheel(-60);
  EXPECT_EQ(vert.value(), 0);
  Wheel(-60);  // the second half of a notch towards the user: five lines down
  EXPECT_EQ(vert.value(), 5 * 8);
  Wheel(120);
  EXPECT_EQ(vert.value(), 0);

  // Three notches in one event at 10 per cent each: 200 - 30 = 170.
  Wheel(-360, Qt::ControlModifier);
  EXPECT_EQ(control.Zoom(), 170);
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(control.Zoom(), 180);

  // Shift, or the middle button held, turns one page a notch; 240 is two notches, from page 3 back
  // to 1.
  Wheel(-120, Qt::ShiftModifier);
  EXPECT_EQ(control.CurrentPage(), 2);
  Wheel(-120, Qt::NoModifier, Qt::MiddleButton);
  EXPECT_EQ(control.CurrentPage(), 3);
  Wheel(240, Qt::ShiftModifier);
  EXPECT_EQ(control.CurrentPage(), 1);

  // Other keys are not the control's: nothing happens and the event goes on to the parent.
  const QPointF local(50, 50);
  // Built here and not through Wheel, because its accepted flag is read after sending.
  QWheelEvent alt(local, control.viewport()->mapToGlobal(local), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(control.viewport(), &alt);
  EXPECT_FALSE(alt.isAccepted());
  EXPECT_EQ(control.CurrentPage(), 1);
  EXPECT_EQ(control.Zoom(), 180);
}

TEST_F(ScrollingTest, PageIsDraggedOnlyWhenItCanScroll) {
  TPaperView& view = *control.PaperViewControl();
  const TPaperViewOptions& options = control.PaperView();
  std::vector<QPoint> downs;
  control.OnMouseDown = [&downs](TPreviewControl&, QMouseEvent& event) {
    downs.push_back(event.position().toPoint());
  };
  // Positions are in the paper view's own coordinates. A move passes no button of its own, only
  // those held down.
  const auto send = [&view](QEvent::Type type, QPoint at, Qt::MouseButton button,
                            Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  };

  // The whole page fits: nothing to drag, the plain cursor stays.
  EXPECT_EQ(view.Cursor(), options.Cursor());
  send(QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(view.Cursor(), options.Cursor());
  send(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(control.horizontalScrollBar()->value(), 0);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0], view.pos() + QPoint(40, 40));  // in the control's coordinates

  control.SetZoom(300);
  QScrollBar& horz = *control.horizontalScrollBar();
  QScrollBar& vert = *control.verticalScrollBar();
  horz.setValue(200);
  vert.setValue(200);
  EXPECT_EQ(view.Cursor(), options.DragCursor());
  send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(view.Cursor(), options.GrabCursor());
  // Pulling the paper 30 left and 20 up shows what lies right of and below the view.
  send(QEvent::MouseMove, {270, 280}, Qt::NoButton, Qt::LeftButton);
  // The bars run against the mouse: 200 + (300 - 270) = 230 and 200 + (300 - 280) = 220.
  EXPECT_EQ(horz.value(), 230);
  EXPECT_EQ(vert.value(), 220);
  send(QEvent::MouseButtonRelease, {300, 300}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view.Cursor(), options.DragCursor());
}

}  // namespace
}  // namespace quenda::preview
