#pragma once

// TRtfDocumentBuilder: writes what the reader finds into a new QTextDocument: runs of text,
// pictures, paragraph ends and simple tables (a row of cells as the file's \cell and \row
// marks lay it out).

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <memory>
#include <vector>

#include "platform/richtext/rtf_formatting.h"

namespace quenda::richtext {

class TRtfDocumentBuilder {
 public:
  TRtfDocumentBuilder();

  void InsertText(const QString& text, const QTextCharFormat& format, const TRtfParaProps& para);
  // `size` in pixels of a 96-dpi screen.
  void InsertImage(const QImage& image, QSizeF size, const TRtfParaProps& para);
  void EndParagraph(const TRtfParaProps& para);
  // Ends the paragraph; the next one starts a new page.
  void PageBreak(const TRtfParaProps& para);
  // The row definition: the right edges of the row's cells (twips); a new table takes its
  // column widths from it.
  void StartRowDefinition() { FCellRights.clear(); }
  void AddCellRight(int twips);
  void EndCell(const TRtfParaProps& para);
  void EndRow();

  // The finished document; the builder is done.
  std::unique_ptr<QTextDocument> Finish(const TRtfParaProps& para);

 private:
  // Puts the cursor where content of a paragraph with `para` goes: into the next cell of a table
  // (starting one when needed) or after the table.
  void PlaceCursor(const TRtfParaProps& para);
  void ApplyBlockFormat(const TRtfParaProps& para);
  void StartTable();
  // Puts the cursor after the table being written, if any.
  void LeaveTable();
  void MoveToCell(int row, int column);
  // Writes the runs collected since the last call in one change of the document.
  void FlushRuns();

  std::unique_ptr<QTextDocument> FDocument;
  QTextCursor FCursor;
  // The formatted runs of the paragraph being read, written at its end: every change of a
  // document lays its paragraph out again, so writing run by run costs time in the square of a
  // paragraph's runs.
  struct TRun {
    QString Text;
    QTextCharFormat Format;
  };
  std::vector<TRun> FRuns;
  // Characters since the last place a line may break.
  int FUnbroken = 0;
  int FImages = 0;
  std::vector<int> FCellRights;
  QTextTable* FTable = nullptr;
  int FRow = 0;
  int FColumn = 0;
  bool FCellEnded = false;
  bool FRowEnded = false;
  bool FBreakBeforeNext = false;
};

}  // namespace quenda::richtext
