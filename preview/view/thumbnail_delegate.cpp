/*
 * Paints a thumbnail in two steps: the page is drawn into the one picture that the view shares
 * among its items, then that picture is copied to the item and the caption is put below it. The
 * copy must follow at once, because the next item overwrites the picture. Size hint, picture
 * origin and caption all derive from the view's box, which keeps layout and painting in step.
 * Painting the current page also records the marker's place in the view.
 */
#include "preview/view/thumbnail_delegate.h"

#include <QFontInfo>
#include <QPainter>
#include <algorithm>

#include "platform/gdi/painter_dc.h"
#include "preview/document/event_raising.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_view.h"

namespace quenda::preview {

// The view is also the QObject parent, so it owns the delegate and the reference stays valid as
// long as the delegate is in use.
TThumbnailDelegate::TThumbnailDelegate(TThumbnailView& view)
    : QStyledItemDelegate(&view), FView(view) {}

// With left -10, width 100 and a box 81 wide, the sum is -1 and the result 0, where rounding down
// would give -1.
QPoint TThumbnailDelegate::PictureOrigin(const QRect& itemRect) const {
  // Halved toward zero, as the item's own centre is.
  return {(itemRect.left() + itemRect.left() + itemRect.width() - FView.BoxRect.width()) / 2,
          itemRect.top()};
}

int TThumbnailDelegate::CaptionHeight() const {
  // The text's height and one more line's ascent above its baseline: room for the selection's
  // highlight around the number.
  const QFontMetrics metrics = FView.fontMetrics();
  // For height 16, ascent 13, descent 3 and pixel size 13 this is 3, and the caption is 16 + 13 -
  // 3 - 3 = 23 high. The bound keeps it from going negative when the pixel size exceeds the
  // height.
  const int internalLeading = std::max(metrics.height() - QFontInfo(FView.font()).pixelSize(), 0);
  return metrics.height() + metrics.ascent() - metrics.descent() - internalLeading;
}

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem& /*option*/,
                                   const QModelIndex& /*index*/) const {
  return {FView.BoxRect.width(), FView.BoxRect.height() + CaptionHeight()};
}

// Needs a preview, a non-null picture and a page number in range, which paint() checks first.
void TThumbnailDelegate::PaintPage(int pageNo) const {
  TPreviewControl* preview = FView.FPrintPreview;
  QPainter picture(&FView.Page);
  picture.fillRect(FView.PageRect, FView.FPaperViewOptions->PaperColor());
  {
    // The block ends the canvas and its device context before the marker is drawn with the same
    // painter.
    gdi::TPainterDc dc(picture);
    gdi::vcl::TCanvas canvas(&dc);
    const QRect& rect = FView.PageRect;
    // A handler that clears this replaces the page drawing with its own; the event after drawing
    // still comes and receives the flag.
    bool defaultDraw = true;
    Raise(FView.OnPageBeforeDraw, FView, pageNo, canvas, rect, defaultDraw);
    if (defaultDraw) {
      // The far edges are computed because QRect's right() is one less: left 4 and width 100 give
      // 104, not 103.
      preview->DrawPage(pageNo, canvas,
                        gdi::TRect{rect.left(), rect.top(), rect.left() + rect.width(),
                                   rect.top() + rect.height()},
                        FView.FIsGrayscaled);
    }
    Raise(FView.OnPageAfterDraw, FView, pageNo, canvas, rect, defaultDraw);
  }
  if (pageNo == preview->CurrentPage()) {
    TThumbnailMarker& marker = FView.Marker;
    QRect rect;
    // While the marker is being resized, the dragged rectangle is shown and MarkerRect keeps its
    // last value.
    if (marker.MarkerDragging && marker.MarkerAction == maResize) {
      rect = marker.UpdatingMarkerRect;
    } else {
      rect = FView.GetMarkerArea() & FView.PageRect;
      marker.MarkerRect = rect;
    }
    // The picture is shared by every thumbnail and only its page is painted afresh for each:
    // a grip reaching past the page would stay on the frames of the pages drawn after it.
    picture.setClipRect(FView.PageRect);
    TThumbnailMarker::Draw(picture, rect, FView.FMarkerColor);
  }
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  TPreviewControl* preview = FView.FPrintPreview;
  const int pageNo = index.row() + 1;
  // Rows count from 0 and pages from 1; a row beyond the last page is left unpainted.
  if (preview == nullptr || FView.Page.isNull() || pageNo > preview->TotalPages()) {
    return;
  }
  PaintPage(pageNo);
  const QPoint origin = PictureOrigin(option.rect);
  painter->drawImage(origin, FView.Page);
  if (pageNo == preview->CurrentPage()) {
    FView.Marker.MarkerOfs = origin;
  }
  const QRect caption(option.rect.left(), origin.y() + FView.BoxRect.height(), option.rect.width(),
                      CaptionHeight());
  PaintCaption(*painter, option, index.data().toString(), caption);
}

void TThumbnailDelegate::PaintCaption(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QString& text, const QRect& rect) const {
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const bool hot = FView.FHotTrack && option.state.testFlag(QStyle::State_MouseOver);
  QFont font = option.font;
  // Set before the metrics are taken, and it also removes an underline the item's own font may
  // have when the mouse is elsewhere.
  font.setUnderline(hot);
  const QFontMetrics metrics(font);
  // Two pixels on either side give the highlight a border: a text 40 wide gets a rectangle 44
  // wide, moved 2 down from the picture.
  const QRect textRect = metrics.boundingRect(rect, Qt::AlignHCenter | Qt::AlignTop, text)
                             .adjusted(-2, 0, 2, 0)
                             .translated(0, 2);
  painter.save();
  painter.setFont(font);
  if (selected) {
    painter.fillRect(textRect, option.palette.brush(QPalette::Highlight));
    painter.setPen(option.palette.color(QPalette::HighlightedText));
  } else {
    painter.setPen(option.palette.color(QPalette::Text));
  }
  painter.drawText(textRect, Qt::AlignCenter, text);
  painter.restore();
}

}  // namespace quenda::preview
