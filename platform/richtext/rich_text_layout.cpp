#include "platform/richtext/rich_text_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "platform/gdi/dc_paint_device.h"

namespace quenda::richtext {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kEdge = 1.0;  // twips

// The outermost table a block lies in, or nullptr.
QTextTable* OutermostTable(const QTextDocument& document, const QTextBlock& block) {
  QTextTable* outermost = nullptr;
  for (QTextFrame* frame = document.frameAt(block.position()); frame != nullptr;
       frame = frame->parentFrame()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      outermost = table;
    }
  }
  return outermost;
}

}  // namespace

TRichTextLayout::TRichTextLayout(const QTextDocument& source)
    : FReferenceDevice(1, 1, QImage::Format_RGB32), FDocument(source.clone()) {
  const int dotsPerMetre = static_cast<int>(std::lround(kReferenceDpi / kMetresPerInch));
  FReferenceDevice.setDotsPerMeterX(dotsPerMetre);
  FReferenceDevice.setDotsPerMeterY(dotsPerMetre);
  FDocument->setUndoRedoEnabled(false);
  FDocument->setDocumentMargin(0);
  FDocument->documentLayout()->setPaintDevice(&FReferenceDevice);
}

TRichTextLayout::~TRichTextLayout() = default;

int TRichTextLayout::TextLength() const {
  return FDocument->characterCount() - 1;
}

void TRichTextLayout::LayOut(int width) {
  if (width == FWidth) {
    return;
  }
  FWidth = width;
  FDocument->setTextWidth(width);
  QAbstractTextDocumentLayout* layout = FDocument->documentLayout();
  layout->documentSize();  // lays the whole text out now
  FPieces.clear();
  const QTextTable* rowTable = nullptr;
  int row = -1;
  for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
    const QRectF box = layout->blockBoundingRect(block);
    if (QTextTable* table = OutermostTable(*FDocument, block)) {
      const int blockRow = table->cellAt(block.position()).row();
      if (table == rowTable && blockRow == row && !FPieces.empty()) {
        FPieces.back().Top = std::min(FPieces.back().Top, box.top());
        FPieces.back().Bottom = std::max(FPieces.back().Bottom, box.bottom());
        continue;
      }
      double top = box.top();
      if (table != rowTable && table->parentFrame() == FDocument->rootFrame()) {
        top = std::min(top, layout->frameBoundingRect(table).top());  // the table's frame
      }
      rowTable = table;
      row = blockRow;
      FPieces.push_back({block.position(), top, box.bottom(), false});
      continue;
    }
    rowTable = nullptr;
    const QTextLayout* lines = block.layout();
    const bool breaksPage =
        (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const double top = box.top() + line.y();
      FPieces.push_back(
          {block.position() + line.textStart(), top, top + line.height(), breaksPage && i == 0});
    }
  }
}

TTextBand TRichTextLayout::FormatRange(int first, int last, const QRect& rect) {
  TTextBand band;
  band.Rect = rect;
  band.First = first;
  LayOut(std::max(rect.width(), 1));
  if (first < 0 || first >= TextLength() || FPieces.empty()) {
    return band;
  }
  // The piece that holds `first`: the last one starting at or before it.
  auto begin =
      std::upper_bound(FPieces.begin(), FPieces.end(), first,
                       [](int position, const TPiece& piece) { return position < piece.First; });
  if (begin != FPieces.begin()) {
    --begin;
  }
  const double top = begin->Top;
  const double height = std::max(rect.height(), 0);
  double bottom = top;
  auto next = begin;
  for (; next != FPieces.end(); ++next) {
    if (last >= 0 && next->First > last) {
      break;
    }
    if (next != begin && (next->Bottom - top > height || next->StartsPage)) {
      break;
    }
    bottom = std::max(bottom, next->Bottom);
  }
  band.Next = next == FPieces.end() ? TextLength() : next->First;
  band.UsedHeight = static_cast<int>(std::min(std::ceil(bottom - top), height));
  band.Top = top;
  // Up to where the next band starts, so that nothing between two lines is lost or drawn
  // twice, but never below the rectangle.
  const double end = next == FPieces.end() ? top + height : next->Top;
  band.Bottom = std::min(std::max(end, bottom), top + height);
  return band;
}

void TRichTextLayout::DrawBand(QPainter& painter, const TTextBand& band, double dpiX,
                               double dpiY) const {
  if (band.Next < 0 || band.Bottom <= band.Top) {
    return;
  }
  const double scaleX = dpiX / kReferenceDpi;
  const double scaleY = dpiY / kReferenceDpi;
  painter.save();
  painter.translate(band.Rect.left() * scaleX, band.Rect.top() * scaleY);
  painter.scale(scaleX, scaleY);
  painter.translate(0, -band.Top);
  const QRectF clip(0, band.Top, band.Rect.width(), band.Bottom - band.Top);
  painter.setClipRect(clip, Qt::IntersectClip);
  painter.setPen(Qt::black);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  // The layout draws every line that touches its clip, and with a paragraph that began on an
  // earlier band also a line above it: that paragraph's own lines are drawn here, the rest by
  // the layout, whose clip keeps off the lines of the bands before and after.
  double layoutTop = band.Top + kEdge;
  const QTextBlock first = FDocument->findBlock(band.First);
  if (first.isValid() && OutermostTable(*FDocument, first) == nullptr) {
    const QRectF box = FDocument->documentLayout()->blockBoundingRect(first);
    if (box.top() < band.Top - kEdge) {
      const QTextLayout* lines = first.layout();
      for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        const double top = box.top() + line.y();
        if (top >= band.Top - kEdge && top + line.height() <= band.Bottom + kEdge) {
          line.draw(&painter, box.topLeft());
        }
      }
      layoutTop = std::max(layoutTop, box.bottom() + kEdge);
    }
  }
  context.clip = QRectF(0, layoutTop, band.Rect.width(), band.Bottom - kEdge - layoutTop);
  if (context.clip.height() > 0) {
    FDocument->documentLayout()->draw(&painter, context);
  }
  painter.restore();
}

void TRichTextLayout::DrawBand(gdi::TDeviceContext& dc, const TTextBand& band) const {
  const int dpiX = dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsX);
  const int dpiY = dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsY);
  if (dpiX <= 0 || dpiY <= 0) {
    return;
  }
  // The painter's device must hold the band, whatever the context reports of its sheet.
  const QSize size(
      std::max(dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalWidth),
               static_cast<int>(std::ceil((band.Rect.right() + 1.0) * dpiX / kReferenceDpi))),
      std::max(dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalHeight),
               static_cast<int>(std::ceil((band.Rect.bottom() + 1.0) * dpiY / kReferenceDpi))));
  gdi::TDcPaintDevice device(dc, size, dpiX, dpiY);
  QPainter painter(&device);
  DrawBand(painter, band, dpiX, dpiY);
}

}  // namespace quenda::richtext
