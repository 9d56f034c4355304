// Showing the current page: zoom and its states, the layout that sizes, centres and scrolls the
// paper view, scrolling by keys, wheel and dragging, points between screen and page, and the
// thumbnail views that follow the current page.

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/app/rounding.h"
#include "platform/gdi/mul_div.h"
#include "preview/document/event_raising.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {

namespace {

// One notch of a mouse wheel; finer wheels send parts of it.
constexpr int kWheelNotch = 120;
constexpr int kWheelLinesPerNotch = 5;
// What a scroll bar moves for one line, in pixels.
constexpr int kScrollLine = 8;

// Division by zero, and NaN, count as "taller than wide": the caller fits the width then.
bool IsTaller(double spaceHeight, double spaceWidth, double pageHeight, double pageWidth) {
  // With a NaN the comparison is false and the negation makes it true; a plain greater-than test
  // would give false and fit the height instead.
  return !((spaceHeight / spaceWidth) <= (pageHeight / pageWidth));
}

// Integer division drops the remainder: 137 with step 25 gives 5 * 25 = 125. A step of zero or
// less returns the value as it is and avoids dividing by zero.
int RoundDownToStep(int value, int step) {
  return step > 0 ? value / step * step : value;
}

}  // namespace

// Sets a fixed zoom in percent, which also ends a fit state. The early return needs both the same
// value and zsZoomOther: asking for 80 while a fit state happens to show 80 must still switch the
// state, so that later resizes keep 80.
void TPreviewControl::SetZoom(int value) {
  value = std::clamp(value, FZoomMin, FZoomMax);
  if (value == FZoom && FZoomState == zsZoomOther) {
    return;
  }
  const int oldZoom = FZoom;
  FZoom = value;
  FZoomState = zsZoomOther;
  UpdateZoom();
  if (FZoom == oldZoom) {
    Raise(OnZoomChange, *this);  // the layout reports only a zoom that changed
  }
}

// Choosing zsZoomOther keeps the FZoom of the last layout; for the fit states CalculateViewSize
// works it out again. The event raised here covers a new state whose zoom came out the same.
void TPreviewControl::SetZoomState(TZoomState value) {
  if (value == FZoomState) {
    return;
  }
  const int oldZoom = FZoom;
  FZoomState = value;
  UpdateZoom();
  if (FZoom == oldZoom) {
    Raise(OnZoomChange, *this);
  }
}

// Rejecting these values keeps FZoomMin at 1 or more and not above FZoomMax, the order std::clamp
// in SetZoom depends on. A fitted zoom is left alone, as CalculateViewSize does not apply the
// bounds.
void TPreviewControl::SetZoomMin(int value) {
  if (value == FZoomMin || value < 1 || value > FZoomMax) {
    return;
  }
  FZoomMin = value;
  if (FZoomState == zsZoomOther && FZoom < value) {
    SetZoom(value);
  }
}

void TPreviewControl::SetZoomMax(int value) {
  if (value == FZoomMax || value < FZoomMin) {
    return;
  }
  FZoomMax = value;
  if (FZoomState == zsZoomOther && FZoom > value) {
    SetZoom(value);
  }
}

void TPreviewControl::SetHorzScrollMargin(int value) {
  if (value != FHorzMargin && value >= 0) {
    FHorzMargin = value;
    UpdateZoom();
  }
}

void TPreviewControl::SetVertScrollMargin(int value) {
  if (value != FVertMargin && value >= 0) {
    FVertMargin = value;
    UpdateZoom();
  }
}

void TPreviewControl::CalculateViewSize(const QSize& space, QSize& size) {
  const TPaperView& view = *FPaperView;
  TZoomState state = FZoomState;
  // Fitting the whole page means fitting the side that runs out first. A room of 800 by 600 (ratio
  // 0.75) is not taller than a page of 800 by 1100 (1.375), so the height is fitted.
  if (state == zsZoomToFit) {
    state = IsTaller(space.height(), space.width(), PageLogicalPixels().Y, PageLogicalPixels().X)
                ? zsZoomToWidth
                : zsZoomToHeight;
  }
  switch (state) {
    case zsZoomOther:
      size = {view.ActualWidth(gdi::MulDiv(PageLogicalPixels().X, FZoom, 100)),
              view.ActualHeight(gdi::MulDiv(PageLogicalPixels().Y, FZoom, 100))};
      return;
    case zsZoomToWidth:
      size = {space.width(),
              view.ActualHeight(gdi::MulDiv(view.LogicalWidth(space.width()), PageLogicalPixels().Y,
                                            PageLogicalPixels().X))};
      break;
    default:
      size = {view.ActualWidth(gdi::MulDiv(view.LogicalHeight(space.height()),
                                           PageLogicalPixels().X, PageLogicalPixels().Y)),
              space.height()};
      break;
  }
  // Both fit cases read the zoom back from the height: a logical height of 1684 for a page 1123
  // pixels high gives 149.96, so FZoom is 150. The fixed zoom has returned above and keeps its
  // exact value.
  FZoom = app::RoundHalfEvenToInt(view.LogicalHeight(size.height()) * 100.0 /
                                  std::max(PageLogicalPixels().Y, 1));
}

QSize TPreviewControl::ViewArea() const {
  return {viewport()->width() - 2 * FHorzMargin, viewport()->height() - 2 * FVertMargin};
}

// Lays out the paper view for the current zoom state. x and y are a page position, in pixels at
// 100 percent, to scroll to; a negative one goes back to the old relative position if FZoomSavePos
// is set, or else to the start.
void TPreviewControl::UpdateZoomEx(int x, int y) {
  // FInLayout stops the nested call: switching the scroll bars resizes the viewport, whose
  // resizeEvent asks for a layout again.
  if (FInLayout || TotalPages() == 0) {
    return;
  }
  const QSize shown = ViewArea();
  if (shown.width() <= 0 || shown.height() <= 0) {
    return;
  }
  QScrollBar& horz = *horizontalScrollBar();
  QScrollBar& vert = *verticalScrollBar();
  // The scroll position in percent of what could be scrolled, to come back to after the zoom.
  int relX = 0;
  int relY = 0;
  if (FZoomSavePos && CurrentPage() > 0) {
    // Both margins are added because the restore below uses rangeW - viewW, which comes to the
    // same sum. With margins of 10, a maximum of 380 and a value of 200 this is 200 * 100 / 400 =
    // 50 percent; a later base of 800 then gives 400.
    relX = std::max(0, gdi::MulDiv(horz.value(), 100, horz.maximum() + 2 * FHorzMargin));
    relY = std::max(0, gdi::MulDiv(vert.value(), 100, vert.maximum() + 2 * FVertMargin));
  }
  // What a bar takes from the viewport, as the scroll area lays it out.
  const int barWidth = vert.sizeHint().width();
  const int barHeight = horz.sizeHint().height();
  // The view as it would be without scroll bars.
  int viewW = contentsRect().width() - 2 * FHorzMargin;
  int viewH = contentsRect().height() - 2 * FVertMargin;

  // Redrawing and the layout's reaction to the viewport's resizing stay off while sizes, bars and
  // positions change, so that the user sees one repaint; they come back also when it fails.
  const auto endLayout = [this] {
    FInLayout = false;
    viewport()->setUpdatesEnabled(true);
  };
  FInLayout = true;
  viewport()->setUpdatesEnabled(false);
  QSize size;
  try {
    // Back to the origin first: setGeometry below places the view as for position 0, and the later
    // setValue moves it from there through scrollContentsBy. An old offset would shift the page by
    // the wrong amount.
    horz.setValue(0);
    vert.setValue(0);
    CalculateViewSize({viewW, viewH}, size);
    FCanScrollHorz = size.width() > viewW;
    FCanScrollVert = size.height() > viewH;
    // A bar for one direction takes room from the other, which may then need its bar too. The
    // size just computed decides: the paper view still has its old one.
    if (FCanScrollHorz) {
      // For a room of 500 by 700, bars of 16 and a view of 600 by 690, the horizontal bar leaves a
      // height of 684. The 690 no longer fit, so the vertical bar comes too and leaves a width of
      // 484.
      viewH -= barHeight;
      FCanScrollVert = size.height() > viewH;
      if (FCanScrollVert) {
        viewW -= barWidth;
      }
    } else if (FCanScrollVert) {
      viewW -= barWidth;
      FCanScrollHorz = size.width() > viewW;
      if (FCanScrollHorz) {
        viewH -= barHeight;
      }
    }
    // The fit states depend on the room, so the size is computed again without the bars' share; a
    // fixed zoom gives the same size as before. The choice of bars stands.
    CalculateViewSize({viewW, viewH}, size);
    // Without scrolling the spare room is halved to centre the view: room 780, view 500 and margin
    // 10 give 10 + 140 = 150.
    const int left = FHorzMargin + (FCanScrollHorz ? 0 : (viewW - size.width()) / 2);
    const int top = FVertMargin + (FCanScrollVert ? 0 : (viewH - size.height()) / 2);
    FPaperView->setGeometry(left, top, size.width(), size.height());
    setHorizontalScrollBarPolicy(FCanScrollHorz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(FCanScrollVert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The scrollable extent is the paper view with the margins around it.
    const int rangeW = size.width() + 2 * FHorzMargin;
    const int rangeH = size.height() + 2 * FVertMargin;
    // The policies must be set before this, as they decide the viewport size that the ranges and
    // page steps are taken from.
    horz.setRange(0, FCanScrollHorz ? rangeW - viewport()->width() : 0);
    horz.setPageStep(viewport()->width());
    horz.setSingleStep(kScrollLine);
    vert.setRange(0, FCanScrollVert ? rangeH - viewport()->height() : 0);
    vert.setPageStep(viewport()->height());
    vert.setSingleStep(kScrollLine);
    if (CurrentPage() > 0) {
      if (FCanScrollHorz) {
        // A requested x is scaled from the page's width to the scrollable width: 200 of 800 page
        // pixels with a rangeW of 1640 gives 410. The bar cuts off what lies beyond its maximum.
        horz.setValue(x >= 0 ? gdi::MulDiv(x, rangeW, PageLogicalPixels().X)
                             : (FZoomSavePos ? gdi::MulDiv(relX, rangeW - viewW, 100) : 0));
      }
      if (FCanScrollVert) {
        vert.setValue(y >= 0 ? gdi::MulDiv(y, rangeH, PageLogicalPixels().Y)
                             : (FZoomSavePos ? gdi::MulDiv(relY, rangeH - viewH, 100) : 0));
      }
    }
  } catch (...) {
    endLayout();
    throw;
  }
  endLayout();
  viewport()->update();

  FIsDragging = false;
  FPaperView->SetCursor(FCanScrollHorz || FCanScrollVert ? FPaperViewOptions->DragCursor()
                                                         : FPaperViewOptions->Cursor());
  if (FPaperView->size() != size) {
    // The paper view cannot be that large: zoom to what it took and lay out again.
    FZoom = std::min(
        RoundDownToStep(gdi::MulDiv(100, FPaperView->width(), PageLogicalPixels().X), FZoomStep),
        RoundDownToStep(gdi::MulDiv(100, FPaperView->height(), PageLogicalPixels().Y), FZoomStep));
    // A fit state would compute the same oversized view again, so the nested call runs with a
    // fixed zoom. That call also raises the event and updates the thumbnails, hence the return.
    FZoomState = zsZoomOther;
    UpdateZoomEx(x, y);
    return;
  }
  // FLastZoom is set before the event, so a handler that causes another layout at the same zoom
  // does not get the event again.
  if (FZoom != FLastZoom) {
    FLastZoom = FZoom;
    Raise(OnZoomChange, *this);
  }
  SyncThumbnail();
}

// Gives the part of the page in view, in page pixels at 100 percent: the page rectangle is moved
// into viewport coordinates, cut to the viewport, moved back without the border and scaled by the
// zoom. At zoom 200 the paper pixels 100 to 399 become 50 to 199, as 400 / 2 - 1 = 199.
QRect TPreviewControl::GetVisiblePageRect() const {
  const QPoint origin = FPaperView->pos();
  const QRect visible = FPaperView->PageRect().translated(origin) & viewport()->rect();
  const QPoint border(FPaperView->BorderWidth(), FPaperView->BorderWidth());
  const QRect onPaper = visible.translated(-origin - border);
  const auto scale = [this](int value) { return gdi::MulDiv(value, 100, FZoom); };
  // Scaled as edges, so that adjoining parts stay adjoining.
  return QRect(QPoint(scale(onPaper.left()), scale(onPaper.top())),
               QPoint(scale(onPaper.right() + 1) - 1, scale(onPaper.bottom() + 1) - 1));
}

void TPreviewControl::SetVisiblePageRect(const QRect& value) {
  const int lastZoom = FLastZoom;
  const QSize view = ViewArea();
  const int rw = FPaperView->ActualWidth(value.width());
  const int rh = FPaperView->ActualHeight(value.height());
  // Takes the smaller of the two zooms, so that the whole rectangle fits: a view of 800 by 600 and
  // a part of 400 by 400 allow 200 by width but 150 by height.
  FZoom = IsTaller(view.height(), view.width(), rh, rw) ? gdi::MulDiv(100, view.width(), rw)
                                                        : gdi::MulDiv(100, view.height(), rh);
  UpdateZoomEx(value.left(), value.top());
  if (FZoom == lastZoom) {
    SyncThumbnail();
    if (FZoomState != zsZoomOther) {
      FZoomState = zsZoomOther;
      Raise(OnZoomChange, *this);
    }
  }
}

// --- Scrolling

void TPreviewControl::ScrollMessage(Qt::Orientation orientation, TScrollRequest request,
                                    int position) {
  // Line and page steps are those UpdateZoomEx gave the bars. The bar keeps the value in its range
  // and passes a change on to scrollContentsBy, so the view has moved before SyncThumbnail runs.
  QScrollBar& bar = orientation == Qt::Horizontal ? *horizontalScrollBar() : *verticalScrollBar();
  switch (request) {
    case TScrollRequest::ToStart:
      bar.triggerAction(QAbstractSlider::SliderToMinimum);
      break;
    case TScrollRequest::ToEnd:
      bar.triggerAction(QAbstractSlider::SliderToMaximum);
      break;
    case TScrollRequest::LineBack:
      bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case TScrollRequest::LineForward:
      bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case TScrollRequest::PageBack:
      bar.triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case TScrollRequest::PageForward:
      bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case TScrollRequest::ToPosition:
      bar.setValue(position);
      break;
  }
  SyncThumbnail();
}

// Qt passes the old value minus the new one: a bar going from 0 to 40 gives dy -40 and the paper
// view moves up. Its position thus holds the scroll offset, which GetVisiblePageRect reads.
void TPreviewControl::scrollContentsBy(int dx, int dy) {
  FPaperView->move(FPaperView->pos() + QPoint(dx, dy));
}

void TPreviewControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateZoom();
}

void TPreviewControl::keyPressEvent(QKeyEvent* event) {
  using enum TScrollRequest;
  // The mask drops the keypad flag, so that arrows on the keypad count as unmodified; the flag is
  // read separately for plus and minus.
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() &
      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool plain = modifiers == Qt::NoModifier;
  const bool ctrl = modifiers == Qt::ControlModifier;
  const bool shift = modifiers == Qt::ShiftModifier;
  const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
  const int horzPos = horizontalScrollBar()->value();
  const int vertPos = verticalScrollBar()->value();
  bool handled = true;
  switch (event->key()) {
    case Qt::Key_Home:
      if (plain || ctrl) {
        ScrollMessage(plain ? Qt::Horizontal : Qt::Vertical, ToStart);
      } else {
        handled = false;
      }
      break;
    case Qt::Key_End:
      if (plain || ctrl) {
        ScrollMessage(plain ? Qt::Horizontal : Qt::Vertical, ToEnd);
      } else {
        handled = false;
      }
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const bool horizontal = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
      const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
      const Qt::Orientation orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
      if (plain) {
        ScrollMessage(orientation, forward ? LineForward : LineBack);
      } else if (ctrl) {
        ScrollMessage(orientation, forward ? PageForward : PageBack);
      } else if (shift) {
        ScrollMessage(orientation, ToPosition,
                      (horizontal ? horzPos : vertPos) + (forward ? 1 : -1));
      } else {
        handled = false;
      }
      break;
    }
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
      const bool down = event->key() == Qt::Key_PageDown;
      if (plain) {
        SetCurrentPage(CurrentPage() + (down ? 1 : -1));
      } else if (ctrl) {
        SetCurrentPage(down ? TotalPages() : 1);
      } else {
        handled = false;
      }
      break;
    }
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      if (plain && keypad) {
        SetZoom(FZoom + (event->key() == Qt::Key_Plus ? FZoomStep : -FZoomStep));
      } else {
        handled = false;
      }
      break;
    default:
      handled = false;
      break;
  }
  if (!handled) {
    // Not the scroll area's own key handling: keys this table leaves out do nothing here.
    QWidget::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call)
  }
}

void TPreviewControl::wheelEvent(QWheelEvent* event) {
  if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(event->globalPosition().toPoint())) {
    event->ignore();
    return;
  }
  event->accept();
  // Parts of a notch add up across events: three of 50 make 150, which is one notch of 120 and
  // leaves 30 for the next event. A negative sum means turning towards the user.
  WheelAccumulator += event->angleDelta().y();
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() &
      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const Qt::MouseButtons buttons = event->buttons();
  const bool noButton = buttons == Qt::NoButton;
  while (std::abs(WheelAccumulator) >= kWheelNotch) {
    const bool towardsUser = WheelAccumulator < 0;
    WheelAccumulator += towardsUser ? kWheelNotch : -kWheelNotch;
    if (modifiers == Qt::NoModifier && noButton) {
      for (int line = 0; line < kWheelLinesPerNotch; ++line) {
        ScrollMessage(Qt::Vertical,
                      towardsUser ? TScrollRequest::LineForward : TScrollRequest::LineBack);
      }
    } else if ((modifiers == Qt::ShiftModifier && noButton) ||
               (modifiers == Qt::NoModifier && buttons == Qt::MiddleButton)) {
      SetCurrentPage(CurrentPage() + (towardsUser ? 1 : -1));
    } else if (modifiers == Qt::ControlModifier && noButton) {
      SetZoom(FZoom + (towardsUser ? -FZoomStep : FZoomStep));
    } else {
      event->ignore();
    }
  }
}

// --- Dragging the page and the mouse

QMouseEvent TPreviewControl::ToClient(const QMouseEvent& event) const {
  // The paper view reports positions relative to itself; the control's own mouse events use
  // viewport coordinates, as for a press on the background.
  const QPointF client = FPaperView->mapTo(viewport(), event.position());
  return {event.type(),   client,          event.globalPosition(),
          event.button(), event.buttons(), event.modifiers()};
}

void TPreviewControl::PaperMouseDown(TPaperView& sender, QMouseEvent& event) {
  if (!hasFocus() && isEnabled()) {
    setFocus(Qt::MouseFocusReason);
  }
  if (FCanScrollHorz || FCanScrollVert) {
    FIsDragging = true;
    sender.SetCursor(FPaperViewOptions->GrabCursor());
  }
  // Kept in the paper view's own coordinates, so it needs no update while dragging. Pressed at 100
  // and moved to 130, the delta of 30 lowers the bar by 30 and moves the view 30 to the right,
  // which puts the pointer at 100 on it again.
  FOldMousePos = event.position().toPoint();
  QMouseEvent client = ToClient(event);
  mousePressEvent(&client);
}

void TPreviewControl::PaperMouseMove(TPaperView& /*sender*/, QMouseEvent& event) {
  QMouseEvent client = ToClient(event);
  mouseMoveEvent(&client);
  if (!event.buttons().testFlag(Qt::LeftButton)) {
    return;
  }
  // The paper follows the pointer: the grab point stays where it was on the paper.
  const QPoint delta = event.position().toPoint() - FOldMousePos;
  bool moved = false;
  if (FCanScrollHorz && delta.x() != 0) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    moved = true;
  }
  if (FCanScrollVert && delta.y() != 0) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
    moved = true;
  }
  if (moved) {
    SyncThumbnail();
  }
}

void TPreviewControl::PaperMouseUp(TPaperView& sender, QMouseEvent& event) {
  QMouseEvent client = ToClient(event);
  mouseReleaseEvent(&client);
  // A layout during the drag has already cleared the flag and chosen the cursor, so nothing is
  // changed then.
  if (FIsDragging) {
    FIsDragging = false;
    sender.SetCursor(FPaperViewOptions->DragCursor());
  }
}

void TPreviewControl::mousePressEvent(QMouseEvent* event) {
  Raise(OnMouseDown, *this, *event);
}

void TPreviewControl::mouseMoveEvent(QMouseEvent* event) {
  Raise(OnMouseMove, *this, *event);
}

void TPreviewControl::mouseReleaseEvent(QMouseEvent* event) {
  Raise(OnMouseUp, *this, *event);
}

// --- Between the screen and the page

QPoint TPreviewControl::ScreenToPaper(const QPoint& pt) const {
  // From global coordinates to the paper view, then to the paper, then to 100 percent, and last
  // through ScreenToPreview. At zoom 200 the paper pixel 300 becomes 150 before that last step.
  // PaperToScreen takes the same steps in reverse.
  const QPoint onPaper = FPaperView->ClientToPaper(FPaperView->mapFromGlobal(pt));
  const gdi::TPoint preview =
      ScreenToPreview(gdi::MulDiv(onPaper.x(), 100, FZoom), gdi::MulDiv(onPaper.y(), 100, FZoom));
  return {preview.X, preview.Y};
}

QPoint TPreviewControl::PaperToScreen(const QPoint& pt) const {
  const gdi::TPoint screen = PreviewToScreen(pt.x(), pt.y());
  const QPoint onPaper(gdi::MulDiv(screen.X, FZoom, 100), gdi::MulDiv(screen.Y, FZoom, 100));
  return FPaperView->mapToGlobal(FPaperView->PaperToClient(onPaper));
}

QPoint TPreviewControl::ClientToPaper(const QPoint& pt) const {
  return ScreenToPaper(viewport()->mapToGlobal(pt));
}

QPoint TPreviewControl::PaperToClient(const QPoint& pt) const {
  return viewport()->mapFromGlobal(PaperToScreen(pt));
}

// --- Thumbnail views

void TPreviewControl::RegisterThumbnailViewer(TThumbnailViewer* view) {
  // A second entry would make a viewer do each update twice. The list holds bare pointers that the
  // loops below follow, so a viewer has to be unregistered before it is destroyed.
  if (view != nullptr &&
      std::find(FThumbnailViews.begin(), FThumbnailViews.end(), view) == FThumbnailViews.end()) {
    FThumbnailViews.push_back(view);
  }
}

void TPreviewControl::UnregisterThumbnailViewer(TThumbnailViewer* view) {
  std::erase(FThumbnailViews, view);
}

void TPreviewControl::SyncThumbnail() {
  for (TThumbnailViewer* view : FThumbnailViews) {
    const int index = view->CurrentIndex();
    // Viewers count from 0 and pages from 1: page 3 is index 2, and a current page of 0 becomes
    // index -1.
    if (index + 1 == CurrentPage()) {
      view->RepaintThumbnails(index, index);  // its marker of the visible part moved
    } else {
      view->SetCurrentIndex(CurrentPage() - 1);
    }
    view->UpdateWindow();
  }
}

void TPreviewControl::RebuildThumbnails() {
  for (TThumbnailViewer* view : FThumbnailViews) {
    view->RebuildThumbnails();
  }
}

void TPreviewControl::UpdateThumbnails(int startIndex, int endIndex) {
  for (TThumbnailViewer* view : FThumbnailViews) {
    view->UpdateThumbnails(startIndex, endIndex);
  }
}

void TPreviewControl::RepaintThumbnails(int startIndex, int endIndex) {
  for (TThumbnailViewer* view : FThumbnailViews) {
    view->RepaintThumbnails(startIndex, endIndex);
  }
}

void TPreviewControl::ThumbnailsDocumentReady() {
  for (TThumbnailViewer* view : FThumbnailViews) {
    view->DocumentReady();
  }
}

void TPreviewControl::RecolorThumbnails(bool onlyGrays) {
  for (TThumbnailViewer* view : FThumbnailViews) {
    // A change to greys alone leaves coloured viewers as they are; grey ones are repainted over
    // all their pages.
    if (!onlyGrays) {
      view->RecolorThumbnails();
    } else if (view->IsGrayscale()) {
      view->RepaintThumbnails(0, TotalPages() - 1);
    }
  }
}

}  // namespace quenda::preview
