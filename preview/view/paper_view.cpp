/*
 * Paints a sheet of paper from an off-screen image that is built up in two steps. A paint event
 * first makes the image cover the visible part, drawing the frame where it is new, then asks the
 * owner through OnPaint for paper the image does not hold yet, and finally copies the visible part
 * to the screen. IsOffScreenPrepared, LastVisibleRect and PaperInOffScreen describe what the image
 * holds and have to change together with it. Setters invalidate as much of it as they affect, and
 * changes of the frame's widths or the caption's height also settle whether the paper or the
 * control keeps its size.
 */
#include "preview/view/paper_view.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include "platform/app/error_handler.h"

namespace quenda::preview {

namespace {

// The copy may grow to cover what was shown before and what is shown now, so that scrolling
// back and forth does not repaint the page; beyond this many pixels it holds only what is shown.
constexpr qint64 kMaxOffScreenPixels = 4'000'000;

// Widened to 64 bits before multiplying, so a large rectangle cannot overflow int. The sides are
// logical pixels; at a device ratio of 2 the image holds four times as many.
qint64 Area(const QRect& rect) {
  return qint64{rect.width()} * rect.height();
}

}  // namespace

TPaperView::TPaperView(QWidget* parent)
    : QWidget(parent), FColor(palette().color(QPalette::Base)), FPaperColor(Qt::white) {
  // Every pixel is painted from the copy: no background erase, so no flicker through it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt sends move events only while a button is held, and OnMouseMove would miss
  // plain hovering.
  setMouseTracking(true);
  FFrame.BorderColor = Qt::black;
  FFrame.ShadowColor = palette().color(QPalette::Dark);
  resize(100, 150);
}

TPaperView::~TPaperView() = default;

void TPaperView::SetAlignment(TAlignment value) {
  if (FAlignment != value) {
    FAlignment = value;
    if (FShowCaption) {
      InvalidateAll();
    }
  }
}

void TPaperView::SetCaption(const QString& value) {
  if (FCaption != value) {
    FCaption = value;
    if (FShowCaption) {
      UpdateCaptionHeight();
      // Still needed after the height update, which repaints nothing when the new text is as tall
      // as the old.
      InvalidateAll();
    }
  }
}

void TPaperView::SetColor(const QColor& value) {
  if (FColor != value) {
    FColor = value;
    InvalidateAll();
  }
}

void TPaperView::SetPaperColor(const QColor& value) {
  if (FPaperColor != value) {
    FPaperColor = value;
    InvalidateAll();
  }
}

void TPaperView::SetBorderColor(const QColor& value) {
  if (FFrame.BorderColor != value) {
    FFrame.BorderColor = value;
    InvalidateAll();
  }
}

void TPaperView::SetShadowColor(const QColor& value) {
  if (FFrame.ShadowColor != value) {
    FFrame.ShadowColor = value;
    InvalidateAll();
  }
}

void TPaperView::SetBorderWidth(int value) {
  // Clamped before the comparison, so a negative width on a border of 0 counts as no change.
  value = std::max(value, 0);
  if (FFrame.BorderWidth != value) {
    ChangeFrameGeometry([this, value] { FFrame.BorderWidth = value; });
  }
}

void TPaperView::SetShadowWidth(int value) {
  value = std::max(value, 0);
  if (FFrame.ShadowWidth != value) {
    ChangeFrameGeometry([this, value] { FFrame.ShadowWidth = value; });
  }
}

void TPaperView::SetShowCaption(bool value) {
  if (FShowCaption != value) {
    FShowCaption = value;
    // No separate repaint is needed: a shown caption is at least 2 pixels high and a hidden one 0,
    // so the height changes and ChangeFrameGeometry repaints.
    UpdateCaptionHeight();
  }
}

void TPaperView::SetWordWrap(bool value) {
  if (FWordWrap != value) {
    FWordWrap = value;
    if (FShowCaption) {
      UpdateCaptionHeight();
      InvalidateAll();
    }
  }
}

void TPaperView::SetCursor(TCursor value) {
  FCursor = value;
  setCursor(CursorOf(value));
}

void TPaperView::SetPaperWidth(int value) {
  resize(ActualWidth(value), height());
}

void TPaperView::SetPaperHeight(int value) {
  resize(width(), ActualHeight(value));
}

void TPaperView::SetPaperSize(const QPoint& value) {
  SetBoundsEx(x(), y(), value.x(), value.y());
}

QRect TPaperView::PageRect() const {
  return {BorderWidth(), BorderWidth(), PaperWidth(), PaperHeight()};
}

QPoint TPaperView::ClientToPaper(const QPoint& pt) const {
  return pt - QPoint(BorderWidth(), BorderWidth());
}

QPoint TPaperView::PaperToClient(const QPoint& pt) const {
  return pt + QPoint(BorderWidth(), BorderWidth());
}

// Left and top place the whole control, frame included; only the sizes are those of the paper.
void TPaperView::SetBoundsEx(int left, int top, int paperWidth, int paperHeight) {
  setGeometry(left, top, ActualWidth(paperWidth), ActualHeight(paperHeight));
}

// With a border of 1 and a shadow of 3, paper 200 wide needs a control of 205.
int TPaperView::ActualWidth(int value) const {
  return value + 2 * BorderWidth() + ShadowWidth();
}

int TPaperView::ActualHeight(int value) const {
  return value + 2 * BorderWidth() + ShadowWidth() + FCaptionHeight;
}

// The inverse of ActualWidth; a subclass that overrides one must keep the other in step, or
// PaperWidth will not return what SetPaperWidth was given. A control narrower than its frame gives
// a negative result.
int TPaperView::LogicalWidth(int value) const {
  return value - 2 * BorderWidth() - ShadowWidth();
}

int TPaperView::LogicalHeight(int value) const {
  return value - 2 * BorderWidth() - ShadowWidth() - FCaptionHeight;
}

void TPaperView::Invalidate() {
  // IsOffScreenPrepared stays set, so the next paint reuses the frame and asks only for paper.
  PaperInOffScreen = QRegion();
  update(PageRect());
}

void TPaperView::InvalidateAll() {
  IsOffScreenPrepared = false;
  PaperInOffScreen = QRegion();
  update();
}

void TPaperView::ChangeFrameGeometry(const std::function<void()>& change) {
  // Read before the change, because the paper size is worked out from the frame widths. At control
  // width 205 with shadow 3, raising the border from 1 to 2 either keeps paper 200 and widens the
  // control to 207, or keeps 205 and leaves paper 198.
  const QPoint paper = PaperSize();
  change();
  if (FPreservePaperSize) {
    SetBoundsEx(x(), y(), paper.x(), paper.y());
  }
  // The paper rectangle follows from the new widths either way; the frame must be drawn anew
  // even where the control kept its size.
  InvalidateAll();
}

int TPaperView::CaptionFlags() const {
  // Indexed by TAlignment, so the order must match the enum. visualAlignment then swaps left and
  // right for right-to-left layouts.
  static constexpr Qt::AlignmentFlag kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  const Qt::Alignment align =
      QStyle::visualAlignment(layoutDirection(), kAlign[FAlignment]) | Qt::AlignTop;
  return static_cast<int>(align) | (FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

void TPaperView::UpdateCaptionHeight() {
  int captionHeight = 0;
  if (FShowCaption) {
    // The width is kept at 1 or more for controls narrower than their shadow. The 2 pixels added
    // to the height are the free rows DrawPage leaves above and below the text.
    const QRect measure(0, 0, std::max(width() - 2 * ShadowWidth(), 1), 0);
    captionHeight =
        QFontMetrics(font()).boundingRect(measure, CaptionFlags(), FCaption).height() + 2;
  }
  if (captionHeight != FCaptionHeight) {
    ChangeFrameGeometry([this, captionHeight] { FCaptionHeight = captionHeight; });
  }
}

void TPaperView::DrawPage(QPainter& canvas) {
  const int w = width();
  const int h = height();
  if (FCaptionHeight > 0) {
    // The whole band, also the part under the shadow's column, so that no pixel is left as the
    // bitmap happened to hold it.
    canvas.fillRect(EdgesRect(0, h - FCaptionHeight, w, h), FColor);
    if (FShowCaption && !FCaption.isEmpty()) {
      const QRect band = EdgesRect(0, h - FCaptionHeight + 1, w - ShadowWidth() + 1, h - 1);
      const QFontMetrics metrics(font());
      // Only a single line is shortened with an ellipsis; wrapped text has its height measured to
      // fit.
      const QString text =
          FWordWrap ? FCaption : metrics.elidedText(FCaption, Qt::ElideRight, band.width());
      canvas.setFont(font());
      canvas.setPen(palette().color(QPalette::WindowText));
      canvas.drawText(band, CaptionFlags(), text);
    }
  }
  FFrame.Draw(canvas, EdgesRect(0, 0, w, h - FCaptionHeight), FColor);
}

void TPaperView::PrepareOffScreen(const QRect& visible) {
  QRect target = visible;
  // The old and new parts are joined if the result is small enough: a 1000 x 1000 view scrolled
  // down by 500 gives 1000 x 1500, well within the limit. Otherwise the image shrinks to what is
  // visible.
  if (IsOffScreenPrepared && Area(LastVisibleRect.united(visible)) <= kMaxOffScreenPixels) {
    target = LastVisibleRect.united(visible);
  }
  const qreal ratio = devicePixelRatioF();
  // Sized in device pixels to stay sharp on scaled screens; the ratio set on the image lets the
  // painter go on in logical units.
  QImage image(target.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  // From here on the painter takes client coordinates, with the target's corner at the image's
  // origin.
  painter.translate(-target.topLeft());
  QRegion frameArea(target);
  if (IsOffScreenPrepared) {
    painter.drawImage(LastVisibleRect.topLeft(), OffScreen);
    frameArea -= LastVisibleRect;
    // Paper outside the new target is no longer held, so it must be forgotten or scrolling back
    // would show it unpainted.
    PaperInOffScreen &= target;
  } else {
    PaperInOffScreen = QRegion();
  }
  // Set after the old image is drawn, so that DrawPage fills only the new strips and leaves the
  // copied paper alone.
  painter.setClipRegion(frameArea);
  DrawPage(painter);
  // The painter must let go of the image before it is moved away.
  painter.end();
  OffScreen = std::move(image);
  LastVisibleRect = target;
  IsOffScreenPrepared = true;
}

void TPaperView::PaintPaper(const QRegion& area) {
  QPainter painter(&OffScreen);
  painter.translate(-LastVisibleRect.topLeft());
  // The owner is given the whole page rectangle, but only the missing area is touched.
  painter.setClipRegion(area);
  painter.fillRect(area.boundingRect(), FPaperColor);
  // Counted as painted before the owner runs: a handler that fails is reported once, not on
  // every repaint.
  PaperInOffScreen += area;
  if (OnPaint) {
    painter.save();
    app::RunHandler([&] { OnPaint(*this, painter, PageRect()); });
    painter.restore();
  }
}

void TPaperView::paintEvent(QPaintEvent* event) {
  const QRect visible = rect() & event->rect();
  if (visible.isEmpty()) {
    return;
  }
  if (!IsOffScreenPrepared || !LastVisibleRect.contains(visible)) {
    PrepareOffScreen(visible);
  }
  const QRegion uncopiedPaper = QRegion(visible & PageRect()) - PaperInOffScreen;
  if (!uncopiedPaper.isEmpty()) {
    PaintPaper(uncopiedPaper);
  }
  // The source rectangle counts image pixels: at ratio 2, a visible part starting 10 to the right
  // of the copy starts at 20.
  const qreal ratio = OffScreen.devicePixelRatio();
  const QRectF source(QPointF(visible.topLeft() - LastVisibleRect.topLeft()) * ratio,
                      QSizeF(visible.size()) * ratio);
  QPainter(this).drawImage(QRectF(visible), OffScreen, source);
}

void TPaperView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Shadow and caption hang on the right and bottom edges, so nothing in the old image fits the
  // new size.
  InvalidateAll();
  Notify(OnResize);
}

void TPaperView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange && FShowCaption) {
    UpdateCaptionHeight();
    InvalidateAll();
  } else if (event->type() == QEvent::LayoutDirectionChange) {
    if (FShowCaption) {
      InvalidateAll();
    } else {
      // Without a caption the frame does not depend on the direction, but the owner's contents
      // may.
      Invalidate();
    }
  }
}

void TPaperView::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  Notify(OnMouseEnter);
}

void TPaperView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  Notify(OnMouseLeave);
}

void TPaperView::mousePressEvent(QMouseEvent* event) {
  FPressed = event->button() == Qt::LeftButton;
  NotifyMouse(OnMouseDown, event);
}

void TPaperView::mouseMoveEvent(QMouseEvent* event) {
  NotifyMouse(OnMouseMove, event);
}

void TPaperView::mouseReleaseEvent(QMouseEvent* event) {
  NotifyMouse(OnMouseUp, event);
  // A click needs the left button pressed and released over the control, and comes after
  // OnMouseUp.
  if (FPressed && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    Notify(OnClick);
  }
  FPressed = false;
}

void TPaperView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends this event in place of the second press, so OnMouseDown is raised here. FPressed
  // stays false, and the release that follows raises no second OnClick.
  NotifyMouse(OnMouseDown, event);
  Notify(OnDblClick);
}

void TPaperView::contextMenuEvent(QContextMenuEvent* event) {
  if (FPopupMenu) {
    FPopupMenu->popup(event->globalPos());
  } else {
    // The base class ignores the event, which passes it on to the parent widget.
    QWidget::contextMenuEvent(event);
  }
}

void TPaperView::Notify(const TNotifyEvent& event) {
  if (event) {
    app::RunHandler([&] { event(*this); });
  }
}

void TPaperView::NotifyMouse(const TMouseEvent& event, QMouseEvent* mouse) {
  if (event) {
    app::RunHandler([&] { event(*this, *mouse); });
  }
}

}  // namespace quenda::preview
