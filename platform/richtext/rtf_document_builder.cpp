#include "platform/richtext/rtf_document_builder.h"

#include <QTextImageFormat>
#include <QTextTableFormat>
#include <QUrl>
#include <algorithm>

namespace quenda::richtext {

namespace {

// Word processors allow 63 cells in a row; more cells of one row go into its last one.
constexpr int kMaxColumns = 63;
// Each row added to a table costs time in proportion to the table's size: a longer run of rows
// continues in a new table.
constexpr int kMaxRows = 1000;
// Qt's line breaking looks for a word's end before it breaks the word, from every line the word
// spans: a word of n characters costs time in n squared. Runs longer than any word of a language
// (data that came out as text) get a zero-width space, where a line may break, this often.
constexpr int kMaxUnbrokenLength = 1000;

}  // namespace

TRtfDocumentBuilder::TRtfDocumentBuilder()
    : FDocument(std::make_unique<QTextDocument>()), FCursor(FDocument.get()) {
  FDocument->setUndoRedoEnabled(false);
}

void TRtfDocumentBuilder::InsertText(const QString& text, const QTextCharFormat& format,
                                     const TRtfParaProps& para) {
  PlaceCursor(para);
  QString breakable;
  breakable.reserve(text.size());
  for (const QChar c : text) {
    FUnbroken = c.isSpace() || c == QChar(0x200B) ? 0 : FUnbroken + 1;
    if (FUnbroken > kMaxUnbrokenLength) {
      breakable.append(QChar(0x200B));
      FUnbroken = 1;
    }
    breakable.append(c);
  }
  if (!FRuns.empty() && FRuns.back().Format == format) {
    FRuns.back().Text += breakable;
  } else {
    FRuns.push_back({breakable, format});
  }
}

void TRtfDocumentBuilder::FlushRuns() {
  FUnbroken = 0;
  if (FRuns.empty()) {
    return;
  }
  FCursor.beginEditBlock();
  for (const TRun& run : FRuns) {
    FCursor.insertText(run.Text, run.Format);
  }
  FCursor.endEditBlock();
  FRuns.clear();
}

void TRtfDocumentBuilder::InsertImage(const QImage& image, QSizeF size, const TRtfParaProps& para) {
  PlaceCursor(para);
  FlushRuns();
  const QString name = QStringLiteral("rtf-picture:%1").arg(++FImages);
  FDocument->addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  format.setWidth(size.width());
  format.setHeight(size.height());
  FCursor.insertImage(format);
}

void TRtfDocumentBuilder::EndParagraph(const TRtfParaProps& para) {
  PlaceCursor(para);
  FlushRuns();
  ApplyBlockFormat(para);
  FCursor.insertBlock();
}

void TRtfDocumentBuilder::PageBreak(const TRtfParaProps& para) {
  EndParagraph(para);
  FBreakBeforeNext = true;
}

void TRtfDocumentBuilder::ApplyBlockFormat(const TRtfParaProps& para) {
  QTextBlockFormat format = ToBlockFormat(para);
  if (FBreakBeforeNext) {
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    FBreakBeforeNext = false;
  }
  FCursor.setBlockFormat(format);
}

void TRtfDocumentBuilder::AddCellRight(int twips) {
  if (FCellRights.size() < static_cast<std::size_t>(kMaxColumns)) {
    FCellRights.push_back(twips);
  }
}

void TRtfDocumentBuilder::EndCell(const TRtfParaProps& para) {
  TRtfParaProps inCell = para;
  inCell.InTable = true;
  PlaceCursor(inCell);
  FlushRuns();
  ApplyBlockFormat(para);
  FCellEnded = true;
}

void TRtfDocumentBuilder::EndRow() {
  if (FTable != nullptr) {
    FRowEnded = true;
    FCellEnded = false;
  }
}

std::unique_ptr<QTextDocument> TRtfDocumentBuilder::Finish(const TRtfParaProps& para) {
  if (FTable == nullptr || !para.InTable) {
    PlaceCursor(para);
    ApplyBlockFormat(para);
  }
  FlushRuns();
  FTable = nullptr;
  FCursor = QTextCursor();
  return std::move(FDocument);
}

void TRtfDocumentBuilder::PlaceCursor(const TRtfParaProps& para) {
  if (!para.InTable) {
    LeaveTable();
    return;
  }
  if (FTable != nullptr && FRowEnded && FTable->rows() >= kMaxRows) {
    LeaveTable();
  }
  if (FTable == nullptr || FRowEnded || FCellEnded) {
    FlushRuns();
  }
  if (FTable == nullptr) {
    StartTable();
  } else if (FRowEnded) {
    FTable->appendRows(1);
    MoveToCell(FRow + 1, 0);
  } else if (FCellEnded) {
    if (FColumn + 1 < kMaxColumns) {
      if (FColumn + 1 >= FTable->columns()) {
        // The row definition no longer describes the table: let the layout share the width.
        QTextTableFormat format = FTable->format();
        format.clearColumnWidthConstraints();
        FTable->setFormat(format);
        FTable->appendColumns(1);
      }
      MoveToCell(FRow, FColumn + 1);
    } else {
      FCursor.insertText(QStringLiteral("\t"));
    }
  }
  FRowEnded = false;
  FCellEnded = false;
}

void TRtfDocumentBuilder::LeaveTable() {
  if (FTable != nullptr) {
    FlushRuns();
    FCursor = FTable->lastCursorPosition();
    FCursor.movePosition(QTextCursor::NextBlock);
    FTable = nullptr;
  }
}

void TRtfDocumentBuilder::StartTable() {
  const int columns = std::max(static_cast<int>(FCellRights.size()), 1);
  QTextTableFormat format;
  format.setBorder(0.5);
  format.setBorderBrush(Qt::black);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setCellSpacing(0);
  format.setCellPadding(TwipsToFormatPixels(108));  // a word processor's default gap
  if (!FCellRights.empty()) {
    QList<QTextLength> widths;
    int left = 0;
    for (const int right : FCellRights) {
      widths.append(
          QTextLength(QTextLength::FixedLength, TwipsToFormatPixels(std::max(right - left, 0))));
      left = right;
    }
    format.setColumnWidthConstraints(widths);
  }
  FTable = FCursor.insertTable(1, columns, format);
  FRow = 0;
  FColumn = 0;
}

void TRtfDocumentBuilder::MoveToCell(int row, int column) {
  FRow = row;
  FColumn = column;
  FCursor = FTable->cellAt(row, column).firstCursorPosition();
}

}  // namespace quenda::richtext
