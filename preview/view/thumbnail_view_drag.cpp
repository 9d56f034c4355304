// Reordering pages by dragging one thumbnail onto another: the dragged page takes the place of
// the page it is dropped on. An insertion mark stands before the target while the drag runs.

#include <QPainter>

#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_delegate.h"
#include "preview/view/thumbnail_drag.h"
#include "preview/view/thumbnail_model.h"
#include "preview/view/thumbnail_view.h"

namespace quenda::preview {

bool TThumbnailView::ReorderAccepted() const {
  return FAllowReorder && FDropTarget > 0 && DefaultDragObject &&
         selectionModel()->selectedIndexes().size() == 1;
}

void TThumbnailView::BeginReorderDrag() {
  FDropTarget = 0;
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.size() != 1 || !FPrintPreview) {
    return;
  }
  DefaultDragObject = std::make_unique<TThumbnailDragObject>(*this, selected.front().row() + 1);
  viewport()->grabMouse();
}

void TThumbnailView::DragOver(const QPoint& pos) {
  const int target = PageAt(pos.x(), pos.y());
  if (target != FDropTarget) {
    RepaintRow(FDropTarget - 1);
    FDropTarget = target;
    RepaintRow(FDropTarget - 1);
  }
  if (!DefaultDragObject) {
    return;
  }
  DefaultDragObject->ShowDragImage(viewport()->mapToGlobal(pos));
  viewport()->setCursor(CursorOf(TThumbnailDragObject::GetDragCursor(*this, ReorderAccepted())));
}

void TThumbnailView::Drop(const QPoint& pos) {
  FDropTarget = PageAt(pos.x(), pos.y());
  if (ReorderAccepted() && FPrintPreview) {
    FPrintPreview->Move(selectionModel()->selectedIndexes().front().row() + 1, FDropTarget);
  }
}

void TThumbnailView::EndReorderDrag() {
  if (!DefaultDragObject) {
    return;
  }
  RepaintRow(FDropTarget - 1);
  FDropTarget = 0;
  DefaultDragObject.reset();
  viewport()->releaseMouse();
  RefreshCursor();
}

void TThumbnailView::PaintInsertionMark(QPainter& painter) const {
  if (!DefaultDragObject || FDropTarget <= 0) {
    return;
  }
  // A bar in the gap before the target thumbnail, across the row or down the column.
  const QRect item = visualRect(FModel->index(FDropTarget - 1, 0));
  const QRect mark = FArrangement == iaTop ? QRect(item.left() - 2, item.top(), 3, item.height())
                                           : QRect(item.left(), item.top() - 2, item.width(), 3);
  painter.fillRect(mark, palette().color(QPalette::Text));
}

}  // namespace quenda::preview
