#include <array>

#include "platform/richtext/rich_text_layout.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

namespace {

// Where the next call should go on: the first character left over, or -1 when all text (or
// none) was placed.
int ContinuationOffset(int next, int textLength) {
  return next >= 0 && next < textLength ? next : -1;
}

// Lays the band out in the canvas's plain device pixels, as the rich-text layout measures, and
// draws it there.
void DrawBandOnCanvas(richtext::TRichTextLayout& layout, const richtext::TTextBand& band,
                      gdi::vcl::TCanvas& canvas) {
  gdi::TDeviceContext& dc = canvas.RequiredHandle();
  dc.SetMapMode(gdi::TMapMode::Text);
  layout.DrawBand(dc, band);
}

}  // namespace

QRect TPreviewDocument::TwipsRect(const gdi::TRect& rect) const {
  std::array<gdi::TPoint, 2> corners{{{rect.Left, rect.Top}, {rect.Right, rect.Bottom}}};
  ConvertPoints(corners, FUnits, mmTWIPS);
  return QRect(QPoint(corners[0].X, corners[0].Y), QPoint(corners[1].X - 1, corners[1].Y - 1));
}

int TPreviewDocument::PaintRichText(const gdi::TRect& rect, const QTextDocument& text, int maxPages,
                                    int* offset) {
  DrawingCanvas();
  const QRect twips = TwipsRect(rect);
  // A layout of its own for this call: nothing of it is kept for the next.
  richtext::TRichTextLayout layout(text);
  const int textLength = layout.TextLength();
  int next = offset != nullptr ? *offset : 0;
  int pages = 0;
  // The state is saved on the canvas it belongs to; NewPage brings another canvas.
  gdi::vcl::TCanvas* savedCanvas = FPageCanvas.get();
  std::int32_t savedState = savedCanvas->RequiredHandle().SaveDC();
  const auto restore = [&] {
    if (savedCanvas != nullptr && savedCanvas == FPageCanvas.get()) {
      savedCanvas->RequiredHandle().RestoreDC(savedState);
      savedCanvas->Refresh();
    }
    savedCanvas = nullptr;
  };
  try {
    do {
      if (pages > 0) {
        restore();
        NewPage();  // does nothing while a page is edited, replaced or inserted
        savedCanvas = FPageCanvas.get();
        savedState = savedCanvas->RequiredHandle().SaveDC();
      }
      const richtext::TTextBand band = layout.FormatRange(next, -1, twips);
      DrawBandOnCanvas(layout, band, *savedCanvas);
      next = band.Next;
      if (next != -1) {
        ++pages;
      }
    } while (next != -1 && next < textLength && (maxPages < 1 || pages < maxPages));
  } catch (...) {
    restore();
    throw;
  }
  restore();
  if (offset != nullptr) {
    *offset = ContinuationOffset(next, textLength);
  }
  return pages;
}

std::int32_t TPreviewDocument::GetRichTextRect(gdi::TRect& rect, const QTextDocument& text,
                                               int* offset) const {
  const QRect twips = TwipsRect(rect);
  richtext::TRichTextLayout layout(text);
  const richtext::TTextBand band = layout.FormatRange(offset != nullptr ? *offset : 0, -1, twips);
  rect.Bottom =
      band.Next == -1 ? rect.Top : ConvertY(twips.top() + band.UsedHeight, mmTWIPS, FUnits);
  if (offset != nullptr) {
    *offset = ContinuationOffset(band.Next, layout.TextLength());
  }
  return rect.Bottom;
}

}  // namespace quenda::preview
