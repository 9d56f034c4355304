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
// Qt lays a page of no stated height out as one endless page, and past about 2^23 units down it
// (8.4 million twips, some 580 sheets of text) its layout no longer finishes. On pages of a
// stated height it lays long texts out in time in proportion to their length; all it does at
// their ends is move a line or row that crosses one down to the next, leaving a gap the bands
// pass over.
constexpr double kLayoutPageHeight = 4'000'000;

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

// A line's top and bottom in twips from the text's top; raises ETextTooLong for one beyond
// where the layout's positions hold. A line of fixed spacing starts a little above its
// paragraph, but a line far above the text's top is one whose position wrapped round.
void CheckLinePlace(double top, double bottom) {
  if (top < -TRichTextLayout::kMaxTextHeight / 2 || bottom > TRichTextLayout::kMaxTextHeight) {
    throw ETextTooLong(
        QStringLiteral("the text laid out at this width is longer than %1 twips "
                       "(some 2,000 sheets), more than rich text for a report may be")
            .arg(TRichTextLayout::kMaxTextHeight, 0, 'f', 0)
            .toStdString());
  }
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
  FWidth = -1;  // until every piece is in place
  FDocument->setPageSize(QSizeF(width, kLayoutPageHeight));
  QAbstractTextDocumentLayout* layout = FDocument->documentLayout();
  layout->documentSize();  // lays the whole text out now
  FPieces.clear();
  // The line boxes of the table row being gathered.
  std::vector<TPiece> rowLines;
  const QTextTable* rowTable = nullptr;
  int row = -1;
  double rowTop = 0;
  double rowBottom = 0;
  const auto endRow = [&] {
    if (!rowLines.empty()) {
      AddRowPieces(rowLines, rowTop, rowBottom);
    }
    rowTable = nullptr;
  };
  for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
    const QRectF box = layout->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    if (QTextTable* table = OutermostTable(*FDocument, block)) {
      const int blockRow = table->cellAt(block.position()).row();
      if (table != rowTable || blockRow != row) {
        const bool startsTable = table != rowTable;
        endRow();
        rowTop = box.top();
        if (startsTable && table->parentFrame() == FDocument->rootFrame()) {
          rowTop = std::min(rowTop, layout->frameBoundingRect(table).top());  // the table's frame
        }
        rowBottom = rowTop;
        rowTable = table;
        row = blockRow;
      }
      // The block's box reaches below its last line by the paragraph's spacing.
      rowBottom = std::max(rowBottom, box.bottom());
      for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        const double top = box.top() + line.y();
        CheckLinePlace(top, top + line.height());
        rowLines.push_back(
            {block.position() + line.textStart(), top, top + line.height(), false, 0, 0});
      }
      continue;
    }
    endRow();
    const bool breaksPage =
        (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const double top = box.top() + line.y();
      CheckLinePlace(top, top + line.height());
      FPieces.push_back({block.position() + line.textStart(), top, top + line.height(),
                         breaksPage && i == 0, FPieces.size(), top + line.height()});
    }
  }
  endRow();
  FWidth = width;
}

void TRichTextLayout::AddRowPieces(std::vector<TPiece>& lines, double rowTop, double rowBottom) {
  // The row can be split only where no line of any of its cells crosses: lines that overlap
  // across cells go together.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const TPiece& a, const TPiece& b) { return a.Top < b.Top; });
  std::vector<TPiece> slices;
  for (const TPiece& line : lines) {
    if (!slices.empty() && line.Top < slices.back().Bottom - kEdge) {
      slices.back().Bottom = std::max(slices.back().Bottom, line.Bottom);
      slices.back().First = std::min(slices.back().First, line.First);
    } else {
      slices.push_back(line);
    }
  }
  lines.clear();
  if (slices.empty()) {
    return;
  }
  // A band that ends above a slice leaves out every character of the lines below in any cell:
  // the next band starts at the least of them. Where that is the same for two slices, a band
  // could not say where to go on, so they stay together.
  for (std::size_t i = slices.size() - 1; i > 0; --i) {
    slices[i - 1].First = std::min(slices[i - 1].First, slices[i].First);
  }
  const std::size_t rowFirst = FPieces.size();
  slices.front().Top = std::min(slices.front().Top, rowTop);
  for (const TPiece& slice : slices) {
    if (FPieces.size() > rowFirst && FPieces.back().First == slice.First) {
      FPieces.back().Bottom = slice.Bottom;
    } else {
      FPieces.push_back(slice);
    }
  }
  FPieces.back().Bottom = std::max(FPieces.back().Bottom, rowBottom);
  for (std::size_t i = rowFirst; i < FPieces.size(); ++i) {
    FPieces[i].RowFirst = rowFirst;
    FPieces[i].RowBottom = FPieces.back().Bottom;
  }
}

TTextBand TRichTextLayout::FormatRange(int first, int last, const QRect& rect) {
  TTextBand band;
  band.Rect = rect;
  band.First = first;
  if (first < 0 || first >= TextLength()) {
    return band;
  }
  const double twipsPerMm = kReferenceDpi / 25.4;
  if (rect.width() < kMinimumSideMm * twipsPerMm || rect.height() < kMinimumSideMm * twipsPerMm) {
    throw ETextAreaTooSmall(QStringLiteral("the text area of %1 x %2 mm is too small for rich "
                                           "text, which needs at least %3 mm each way")
                                .arg(rect.width() / twipsPerMm, 0, 'f', 1)
                                .arg(rect.height() / twipsPerMm, 0, 'f', 1)
                                .arg(kMinimumSideMm)
                                .toStdString());
  }
  LayOut(rect.width());
  if (FPieces.empty()) {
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
  const double height = rect.height();
  auto next = begin;
  for (; next != FPieces.end(); ++next) {
    if (last >= 0 && next->First > last) {
      break;
    }
    if (next != begin && (next->Bottom - top > height || next->StartsPage)) {
      // A row that fits a band of its own goes there whole rather than split.
      const auto rowFirst = FPieces.begin() + static_cast<std::ptrdiff_t>(next->RowFirst);
      if (rowFirst > begin && next->RowBottom - rowFirst->Top <= height) {
        next = rowFirst;
      }
      break;
    }
  }
  double bottom = top;
  for (auto piece = begin; piece != next; ++piece) {
    bottom = std::max(bottom, piece->Bottom);
  }
  band.Next = next == FPieces.end() ? TextLength() : next->First;
  band.Scale = bottom - top > height ? height / (bottom - top) : 1.0;
  band.UsedHeight = static_cast<int>(std::min(std::ceil((bottom - top) * band.Scale), height));
  band.Top = top;
  // Up to where the next band starts, so that nothing between two lines is lost or drawn
  // twice, but never below the rectangle.
  const double room = height / band.Scale;
  const double end = next == FPieces.end() ? top + room : next->Top;
  band.Bottom = std::min(std::max(end, bottom), top + room);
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
  painter.scale(scaleX * band.Scale, scaleY * band.Scale);
  painter.translate(0, -band.Top);
  const double width = band.Rect.width() / band.Scale;
  const QRectF clip(0, band.Top, width, band.Bottom - band.Top);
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
  context.clip = QRectF(0, layoutTop, width, band.Bottom - kEdge - layoutTop);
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
