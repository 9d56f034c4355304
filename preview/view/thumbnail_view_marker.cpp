// The marker on the current page's thumbnail: where it is, what the mouse can do with it, and
// moving it (which scrolls the preview) or resizing it (which zooms the preview on release).

#include <QScrollBar>
#include <algorithm>

#include "platform/gdi/mul_div.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_view.h"

namespace quenda::preview {

namespace {

// Page pixels at zoom 100 and thumbnail pixels scale by edges, so adjoining parts stay adjoining.
QRect ScaleEdges(const QRect& rect, int numerator, int denominator) {
  const auto scale = [&](int value) { return gdi::MulDiv(value, numerator, denominator); };
  return QRect(QPoint(scale(rect.left()), scale(rect.top())),
               QPoint(scale(rect.right() + 1) - 1, scale(rect.bottom() + 1) - 1));
}

}  // namespace

QRect TThumbnailView::GetMarkerArea() const {
  if (!FPrintPreview) {
    return {};
  }
  const int border = FPaperViewOptions->BorderWidth();
  return ScaleEdges(FPrintPreview->GetVisiblePageRect(), FZoom, 100).translated(border, border);
}

void TThumbnailView::SetMarkerArea(const QRect& value) {
  if (!FPrintPreview) {
    return;
  }
  const int border = FPaperViewOptions->BorderWidth();
  // In a fit state the preview would fit the page again rather than zoom to the part.
  FPrintPreview->SetZoomState(zsZoomOther);
  FPrintPreview->SetVisiblePageRect(ScaleEdges(value.translated(-border, -border), 100, FZoom));
}

void TThumbnailView::InvalidateMarker(const QRect& rect) {
  viewport()->update(TThumbnailMarker::Bounds(rect).translated(Marker.MarkerOfs));
}

bool TThumbnailView::OverCurrentThumbnail(const QPoint& pos) const {
  return FPrintPreview && FCurrentIndex >= 0 && PageAt(pos.x(), pos.y()) == FCurrentIndex + 1;
}

void TThumbnailView::UpdateMarkerAction(const QPoint& pos) {
  Marker.MarkerAction = maNone;
  if (OverCurrentThumbnail(pos)) {
    Marker.MarkerAction = Marker.ActionAt(
        pos - Marker.MarkerOfs, FPrintPreview->CanScrollHorz() || FPrintPreview->CanScrollVert());
  }
}

void TThumbnailView::BeginMarkerDrag(const QPoint& pos) {
  Marker.UpdatingMarkerRect = Marker.MarkerRect;
  Marker.MarkerPivotPt = pos;
  Marker.MarkerDragging = true;
  viewport()->grabMouse();
  RefreshCursor();
}

void TThumbnailView::DragMarker(const QPoint& pos) {
  if (!FPrintPreview) {
    return;
  }
  if (Marker.MarkerAction == maMove) {
    const QPoint travel = pos - Marker.MarkerPivotPt;
    const auto scroll = [&](QScrollBar& bar, int distance) {
      const int position = gdi::MulDiv(distance, FPrintPreview->Zoom(), FZoom) + bar.value();
      bar.setValue(std::clamp(position, 0, bar.maximum()));
    };
    if (FPrintPreview->CanScrollHorz()) {
      scroll(*FPrintPreview->horizontalScrollBar(), travel.x());
    }
    if (FPrintPreview->CanScrollVert()) {
      scroll(*FPrintPreview->verticalScrollBar(), travel.y());
    }
    Marker.MarkerPivotPt = pos;
  } else if (Marker.MarkerAction == maResize) {
    InvalidateMarker(Marker.UpdatingMarkerRect);
    Marker.UpdatingMarkerRect = Marker.Resized(pos - Marker.MarkerPivotPt, PageRect);
    InvalidateMarker(Marker.UpdatingMarkerRect);
    UpdateWindow();
  }
}

void TThumbnailView::EndMarkerDrag() {
  Marker.MarkerDragging = false;
  viewport()->releaseMouse();
  RefreshCursor();
  if (Marker.MarkerAction == maResize) {
    InvalidateMarker(Marker.UpdatingMarkerRect);
    SetMarkerArea(Marker.UpdatingMarkerRect);
  }
}

}  // namespace quenda::preview
