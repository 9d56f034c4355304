// Painting the control and its page: the page smooth or grey with its layers, the printer's
// printable area over it, and the settings that make it repaint.

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/app/rounding.h"
#include "platform/gdi/painter_dc.h"
#include "platform/gdi/qt_pen_brush.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {

namespace {

gdi::vcl::TColor ToColor(const QColor& color) {
  return static_cast<gdi::vcl::TColor>(gdi::FromQColor(color));
}

}  // namespace

void TPreviewControl::paintEvent(QPaintEvent* event) {
  // The paper view paints itself; the background around it needs no erase first.
  QRegion area = event->region();
  if (!FPaperView->isHidden()) {
    area -= FPaperView->geometry();
  }
  QPainter painter(viewport());
  painter.setClipRegion(area);
  painter.fillRect(area.boundingRect(), palette().brush(QPalette::Window));
}

void TPreviewControl::PaintPage(TPaperView& /*sender*/, QPainter& canvas, const QRect& rect) {
  gdi::TPainterDc dc(canvas);
  gdi::vcl::TCanvas pageCanvas(&dc);
  const gdi::TRect pageRect{rect.left(), rect.top(), rect.left() + rect.width(),
                            rect.top() + rect.height()};
  if (CurrentPage() >= 1 && CurrentPage() <= TotalPages()) {
    PreviewPage(CurrentPage(), pageCanvas, pageRect);
  }
  if (FShowPrintableArea) {
    DrawPrintableArea(pageCanvas, pageRect);
  }
}

void TPreviewControl::DrawPrintableArea(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) {
  const double scaleX = static_cast<double>(rect.Width()) / std::max(PaperWidth(), 1);
  const double scaleY = static_cast<double>(rect.Height()) / std::max(PaperHeight(), 1);
  const gdi::TRect bounds = PrinterPageBounds();
  gdi::vcl::TPen& pen = canvas.Pen();
  pen.SetMode(gdi::vcl::pmMask);
  pen.SetWidth(0);
  pen.SetStyle(gdi::vcl::psDot);
  pen.SetColor(ToColor(FPrintableAreaColor));
  for (const std::int32_t edge : {bounds.Left, bounds.Right}) {
    const int x = rect.Left + app::RoundHalfEvenToInt(edge * scaleX);
    canvas.MoveTo(x, rect.Top);
    canvas.LineTo(x, rect.Bottom);
  }
  for (const std::int32_t edge : {bounds.Top, bounds.Bottom}) {
    const int y = rect.Top + app::RoundHalfEvenToInt(edge * scaleY);
    canvas.MoveTo(rect.Left, y);
    canvas.LineTo(rect.Right, y);
  }
}

// --- Settings that change what the page looks like

void TPreviewControl::GrayShown(bool levelsOnly) {
  // Brightness and contrast change only what is shown grey.
  if (levelsOnly && !Grayscale().Contains(gsPreview)) {
    return;
  }
  FPaperView->Invalidate();
  RecolorThumbnails(levelsOnly);
}

void TPreviewControl::SetShowPrintableArea(bool value) {
  if (value == FShowPrintableArea) {
    return;
  }
  FShowPrintableArea = value;
  if (CurrentPage() > 0) {
    FPaperView->Invalidate();
  }
}

void TPreviewControl::SetPrintableAreaColor(const QColor& value) {
  if (value == FPrintableAreaColor) {
    return;
  }
  FPrintableAreaColor = value;
  if (FShowPrintableArea && CurrentPage() > 0) {
    FPaperView->Invalidate();
  }
}

void TPreviewControl::PaperViewOptionsChanged(TUpdateSeverity severity) {
  FPaperView->Assign(*FPaperViewOptions);
  FDocument->SetPaperColor(FPaperViewOptions->PaperColor());
  if (severity == usRecreate) {
    UpdateZoom();
  }
}

}  // namespace quenda::preview
