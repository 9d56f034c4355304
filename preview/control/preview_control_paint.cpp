// Painting the control and its page: the page smooth or grey with its layers, the printer's
// printable area over it, and the settings that make it repaint.

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/gdi/qt_pen_brush.h"
#include "platform/gdi/vcl_bitmap.h"
#include "preview/control/grayscale.h"
#include "preview/control/preview_control.h"
#include "preview/gdi_plus_subset.h"
#include "preview/rounding.h"

namespace quenda::preview {

namespace {

gdi::vcl::TColor ToColor(const QColor& color) {
  return static_cast<gdi::vcl::TColor>(gdi::FromQColor(color));
}

}  // namespace

void TPreviewControl::paintEvent(QPaintEvent* event) {
  // The paper view paints itself; the background around it needs no erase first.
  QRegion area = event->region();
  // A hidden paper view paints nothing, so its rectangle stays in the area to fill; cutting it out
  // then would leave a hole with no background.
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
  // The right and bottom edges are exclusive, so they come from width and height: QRect::right()
  // is one less than left plus width. A rect at 0 that is 100 wide gives Right = 100, where
  // right() would give 99.
  const gdi::TRect pageRect{rect.left(), rect.top(), rect.left() + rect.width(),
                            rect.top() + rect.height()};
  if (FCurrentPage >= 1 && FCurrentPage <= TotalPages()) {
    PreviewPage(FCurrentPage, pageCanvas, pageRect);
  }
  if (FShowPrintableArea) {
    DrawPrintableArea(pageCanvas, pageRect);
  }
}

void TPreviewControl::DrawPrintableArea(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) {
  // View pixels per document unit, so the lines follow the zoom. With a page 21000 units wide
  // shown 420 pixels wide the scale is 0.02, and an edge at 500 lands 10 pixels from the left. The
  // lower bound of 1 keeps an empty paper size from dividing by zero.
  const double scaleX = static_cast<double>(rect.Width()) / std::max(FPageExt.X, 1);
  const double scaleY = static_cast<double>(rect.Height()) / std::max(FPageExt.Y, 1);
  const gdi::TRect bounds = PrinterPageBounds();
  gdi::vcl::TPen& pen = canvas.Pen();
  // Mask mode ANDs the pen with what is already drawn, so the lines can darken the page but not
  // cover dark content with a lighter colour.
  pen.SetMode(gdi::vcl::pmMask);
  pen.SetWidth(0);
  pen.SetStyle(gdi::vcl::psDot);
  pen.SetColor(ToColor(FPrintableAreaColor));
  for (const std::int32_t edge : {bounds.Left, bounds.Right}) {
    const int x = rect.Left + RoundHalfEven(edge * scaleX);
    canvas.MoveTo(x, rect.Top);
    canvas.LineTo(x, rect.Bottom);
  }
  for (const std::int32_t edge : {bounds.Top, bounds.Bottom}) {
    const int y = rect.Top + RoundHalfEven(edge * scaleY);
    canvas.MoveTo(rect.Left, y);
    canvas.LineTo(rect.Right, y);
  }
}

// The order of drawing is the stacking order: background, page, annotation, all stretched to the
// same rectangle. The grey option reaches the page alone; both layers keep their colours.
void TPreviewControl::PreviewPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) {
  if (FBackgroundMetafile) {
    canvas.StretchDraw(rect, *FBackgroundMetafile);
  }
  DrawPage(pageNo, canvas, rect, FGrayscale.Contains(gsPreview));
  if (FAnnotationMetafile) {
    canvas.StretchDraw(rect, *FAnnotationMetafile);
  }
}

void TPreviewControl::DrawPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
                               bool gray) {
  const emf::TMetafile* page = Pages(pageNo);
  if (page == nullptr) {
    return;
  }
  if (!gray) {
    gdiPlus().Draw(canvas, rect, *page);
    return;
  }
  // Only what can be seen goes through the grey bitmap, with a pixel more on each side for the
  // smoothing at its edges.
  const gdi::TRect clip = canvas.ClipRect();
  // The part of the page inside the clip, which bounds the bitmap's size: at a high zoom the whole
  // page could need a huge one.
  gdi::TRect visible{std::max(clip.Left, rect.Left), std::max(clip.Top, rect.Top),
                     std::min(clip.Right, rect.Right), std::min(clip.Bottom, rect.Bottom)};
  if (visible.Left >= visible.Right || visible.Top >= visible.Bottom) {
    return;
  }
  // Widened only after the empty test, since the extra pixels would make an empty area look
  // drawable.
  visible = {visible.Left - 1, visible.Top - 1, visible.Right + 1, visible.Bottom + 1};
  const gdi::vcl::TColor paper = ToColor(FPaperView->PaperColor());
  gdi::vcl::TBitmap bitmap(static_cast<std::int32_t>(visible.Width()),
                           static_cast<std::int32_t>(visible.Height()));
  // Filling first gives the smoothed edges the paper colour to blend with.
  bitmap.Canvas().Brush().SetColor(paper);
  bitmap.Canvas().FillRect({0, 0, bitmap.Width(), bitmap.Height()});
  bitmap.SetTransparentColor(paper);
  bitmap.SetTransparent(true);
  // The whole page is drawn at full scale, shifted so that the visible part falls on the bitmap.
  // With rect.Left 10 and clip.Left 200, visible.Left is 199 and the page starts at -189, so
  // canvas pixel 200 becomes bitmap pixel 1.
  gdiPlus().Draw(bitmap.Canvas(),
                 {rect.Left - visible.Left, rect.Top - visible.Top, rect.Right - visible.Left,
                  rect.Bottom - visible.Top},
                 *page);
  ConvertBitmapToGrayscale(bitmap, FGrayBrightness, FGrayContrast);
  canvas.Draw(visible.Left, visible.Top, bitmap);
}

// --- Settings that change what the page looks like

void TPreviewControl::SetGrayscale(TGrayscaleOptions value) {
  if (value == FGrayscale) {
    return;
  }
  FGrayscale = value;
  FPaperView->Invalidate();
  RecolorThumbnails(false);
}

void TPreviewControl::SetGrayBrightness(int value) {
  SetGrayLevel(FGrayBrightness, value);
}

void TPreviewControl::SetGrayContrast(int value) {
  SetGrayLevel(FGrayContrast, value);
}

// `level` refers to the brightness or contrast field itself. Clamping comes before the comparison,
// so asking for 150 when the level is already 100 changes nothing and repaints nothing. A new
// level is stored even while the preview is not grey, and DrawPage uses it at the next grey
// drawing.
void TPreviewControl::SetGrayLevel(int& level, int value) {
  value = std::clamp(value, -100, 100);
  if (value == level) {
    return;
  }
  level = value;
  if (FGrayscale.Contains(gsPreview)) {
    FPaperView->Invalidate();
    RecolorThumbnails(true);  // only the grey thumbnails look different
  }
}

void TPreviewControl::SetShowPrintableArea(bool value) {
  if (value == FShowPrintableArea) {
    return;
  }
  FShowPrintableArea = value;
  if (FCurrentPage > 0) {
    FPaperView->Invalidate();
  }
}

void TPreviewControl::SetPrintableAreaColor(const QColor& value) {
  if (value == FPrintableAreaColor) {
    return;
  }
  FPrintableAreaColor = value;
  // The colour is kept in any case; a repaint is needed only while the lines are shown.
  if (FShowPrintableArea && FCurrentPage > 0) {
    FPaperView->Invalidate();
  }
}

void TPreviewControl::PaperViewOptionsChanged(TUpdateSeverity severity) {
  FPaperView->Assign(*FPaperViewOptions);
  // The look is copied to the paper view for every severity, but only usRecreate goes on to size
  // and place the view again, which has to follow the copy.
  if (severity == usRecreate) {
    UpdateZoom();
  }
}

}  // namespace quenda::preview
