// Placeholder while the viewing code is written.
#include "preview/control/preview_control.h"

namespace quenda::preview {

// Takes its argument and stores nothing, so a call has no effect on later drawing; the other
// setters here behave alike.
void TPreviewControl::SetZoom(int) {}
void TPreviewControl::SetZoomState(TZoomState) {}
void TPreviewControl::SetZoomMin(int) {}
void TPreviewControl::SetZoomMax(int) {}
void TPreviewControl::SetHorzScrollMargin(int) {}
void TPreviewControl::SetVertScrollMargin(int) {}
// The second argument is the output and is left untouched, so a caller reads back whatever it put
// there before the call.
void TPreviewControl::CalculateViewSize(const QSize&, QSize&) {}
// A default QRect is null, with width and height 0, so isEmpty() holds for the result.
QRect TPreviewControl::GetVisiblePageRect() const { return {}; }
void TPreviewControl::SetVisiblePageRect(const QRect&) {}
// This and the next three conversions are the identity, so a point such as (120, 45) comes back
// unchanged in either direction.
QPoint TPreviewControl::ScreenToPaper(const QPoint& pt) const { return pt; }
QPoint TPreviewControl::PaperToScreen(const QPoint& pt) const { return pt; }
QPoint TPreviewControl::ClientToPaper(const QPoint& pt) const { return pt; }
QPoint TPreviewControl::PaperToClient(const QPoint& pt) const { return pt; }
void TPreviewControl::SetGrayscale(TGrayscaleOptions) {}
void TPreviewControl::SetGrayBrightness(int) {}
void TPreviewControl::SetGrayContrast(int) {}
void TPreviewControl::SetShowPrintableArea(bool) {}
void TPreviewControl::SetPrintableAreaColor(const QColor&) {}
void TPreviewControl::DrawPage(int, gdi::vcl::TCanvas&, const gdi::TRect&, bool) {}
void TPreviewControl::PreviewPage(int, gdi::vcl::TCanvas&, const gdi::TRect&) {}
void TPreviewControl::SyncThumbnail() {}
void TPreviewControl::RebuildThumbnails() {}
void TPreviewControl::UpdateThumbnails(int, int) {}
void TPreviewControl::RepaintThumbnails(int, int) {}
void TPreviewControl::RecolorThumbnails(bool) {}
void TPreviewControl::resizeEvent(QResizeEvent* e) { QAbstractScrollArea::resizeEvent(e); }
void TPreviewControl::keyPressEvent(QKeyEvent* e) { QAbstractScrollArea::keyPressEvent(e); }
void TPreviewControl::wheelEvent(QWheelEvent* e) { QAbstractScrollArea::wheelEvent(e); }
void TPreviewControl::paintEvent(QPaintEvent* e) { QAbstractScrollArea::paintEvent(e); }
// Takes the place of the base version, which updates the viewport, so moving a scroll bar does not
// by itself ask for a repaint.
void TPreviewControl::scrollContentsBy(int, int) {}
// The base class ignores mouse events, so they go on to the parent widget.
void TPreviewControl::mousePressEvent(QMouseEvent* e) { QAbstractScrollArea::mousePressEvent(e); }
void TPreviewControl::mouseMoveEvent(QMouseEvent* e) { QAbstractScrollArea::mouseMoveEvent(e); }
void TPreviewControl::mouseReleaseEvent(QMouseEvent* e) { QAbstractScrollArea::mouseReleaseEvent(e); }
void TPreviewControl::mouseDoubleClickEvent(QMouseEvent* e) { QAbstractScrollArea::mouseDoubleClickEvent(e); }

}  // namespace quenda::preview
