/*
 * Makes the picture of a page that follows the mouse during a thumbnail drag. The constructor
 * draws the page into the view's shared picture, notes which point of it the cursor holds, and
 * copies it into a frameless label. Showing places the label by that point. When no picture can be
 * made the label stays null, and showing or hiding does nothing.
 */
#include "preview/view/thumbnail_drag.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>

#include "platform/gdi/painter_dc.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_delegate.h"
#include "preview/view/thumbnail_view.h"

namespace quenda::preview {

TThumbnailDragObject::TThumbnailDragObject(TThumbnailView& control, int pageNo) : FPageNo(pageNo) {
  TPreviewControl* preview = control.PrintPreview();
  const QModelIndexList selected = control.selectionModel()->selectedIndexes();
  // A picture is made only for a single selected thumbnail; the page number is kept in any case.
  if (preview == nullptr || pageNo < 1 || pageNo > preview->TotalPages() || selected.size() != 1 ||
      control.Page.isNull()) {
    return;
  }
  {
    // The block ends the painter before the picture is read below.
    QPainter picture(&control.Page);
    picture.fillRect(control.PageRect, control.PaperView().PaperColor());
    gdi::TPainterDc dc(picture);
    gdi::vcl::TCanvas canvas(&dc);
    const QRect& rect = control.PageRect;
    preview->DrawPage(
        pageNo, canvas,
        gdi::TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()},
        control.IsGrayscaled());
  }
  const QRect item = control.visualRect(control.model()->index(pageNo - 1, 0));
  const QPoint origin = control.FDelegate->PictureOrigin(item);
  // A cursor at (130, 90) over a picture at (100, 40) holds point (30, 50).
  FHotSpot = control.viewport()->mapFromGlobal(QCursor::pos()) - origin;
  FHotSpot.setX(std::clamp(FHotSpot.x(), 0, control.Page.width() - 1));
  // A drag begun on the caption lies below the picture, so the point is brought back to its last
  // row.
  FHotSpot.setY(std::clamp(FHotSpot.y(), 0, control.Page.height() - 1));
  // The view's background around the sheet is left out, so only the sheet follows the mouse.
  QPixmap image = QPixmap::fromImage(control.Page);
  image.setMask(image.createMaskFromColor(control.palette().color(control.backgroundRole())));
  FDragImages = std::make_unique<QLabel>(
      nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
  // The label sits right under the cursor and would otherwise take the mouse events meant for the
  // windows below.
  FDragImages->setAttribute(Qt::WA_TransparentForMouseEvents);
  FDragImages->setPixmap(image);
  FDragImages->resize(image.size());
  FDragImages->setMask(image.mask());
}

TThumbnailDragObject::~TThumbnailDragObject() {
  HideDragImage();
}

int TThumbnailDragObject::GetDragCursor(const TThumbnailView& control, bool accepted) {
  return accepted ? control.DragCursor() : crNoDrop;
}

void TThumbnailDragObject::ShowDragImage(const QPoint& globalPos) {
  if (FDragImages) {
    // Moved before being shown, so it does not appear at its former place first.
    FDragImages->move(globalPos - FHotSpot);
    FDragImages->show();
  }
}

void TThumbnailDragObject::HideDragImage() {
  if (FDragImages) {
    FDragImages->hide();
  }
}

}  // namespace quenda::preview
