#pragma once

// TRichTextLayout: lays rich text out page by page, as a word processor's band printing does.
// The text is laid out once at a fixed reference resolution (1440 dots per inch: one unit is
// one twip) and drawn through a scaled painter, so the screen, a printer and a PDF break pages
// at exactly the same characters. It needs no widget: the report can run headless.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTextDocument>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/gdi/device_context.h"

namespace quenda::richtext {

// The outcome of formatting one range into one rectangle.
struct TTextBand {
  QRect Rect;     // the rectangle asked for, twips
  int First = 0;  // the character the band starts at
  // The first character that did not fit; the text length when all text up to the end did,
  // -1 when there was nothing to place.
  int Next = -1;
  // Twips from Rect's top to the bottom of the last line placed, at most Rect's height.
  int UsedHeight = 0;
  // The band's part of the laid-out text, in twips from the text's top.
  double Top = 0;
  double Bottom = 0;
  // Below 1 when the band holds one piece taller than Rect (a picture, a line in a huge font),
  // which is drawn shrunk by this factor so that none of it is cut off.
  double Scale = 1.0;
};

// Raised for a rectangle too small to lay text into: narrower or lower than kMinimumSideMm.
class ETextAreaTooSmall : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised for a text that laid out at the rectangle's width would be taller than the layout can
// place: kMaxTextHeight.
class ETextTooLong : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRichTextLayout {
 public:
  static constexpr int kReferenceDpi = 1440;
  // Below this a column holds less than a character of ordinary text, and Qt's layout of such a
  // column takes time out of all proportion to the text.
  static constexpr int kMinimumSideMm = 10;
  // Qt keeps the layout's positions in fixed point, which past 2^25 units (33.5 million twips)
  // wrap round to negative; a little under that, some 2,000 sheets of text.
  static constexpr double kMaxTextHeight = 30'000'000;

  // Works on its own copy of `source`, which may change or go away afterwards.
  explicit TRichTextLayout(const QTextDocument& source);
  TRichTextLayout(const TRichTextLayout&) = delete;
  TRichTextLayout& operator=(const TRichTextLayout&) = delete;
  ~TRichTextLayout();

  // Characters in the text (paragraph ends and table cells count one each).
  int TextLength() const;

  // Places whole lines, from the one holding `first` up to `last` (-1: the end), into `rect`
  // (twips) until the next would not fit or starts a new page. A table row that does not fit
  // under what the band holds moves to the next band whole; a row taller than the rectangle is
  // split between lines of its cells, all its cells going on side by side. A band always makes
  // progress: a first piece taller than the rectangle is placed alone and drawn shrunk (Scale).
  // Raises ETextAreaTooSmall when there is text to place and the rectangle is under
  // kMinimumSideMm either way, ETextTooLong for a text taller than kMaxTextHeight at its width.
  TTextBand FormatRange(int first, int last, const QRect& rect);

  // Draws a band: on a painter whose unit is a pixel of a device of `dpiX` x `dpiY`, or on a
  // device context in its plain device-pixel mapping. Nothing is drawn outside the band's
  // rectangle.
  void DrawBand(QPainter& painter, const TTextBand& band, double dpiX, double dpiY) const;
  void DrawBand(gdi::TDeviceContext& dc, const TTextBand& band) const;

 private:
  // A piece that moves to the next page whole: a line, or the lines of a table row's cells that
  // lie side by side.
  struct TPiece {
    // The first character of the piece and all after it: where a band starting here begins.
    int First;
    double Top;
    double Bottom;
    bool StartsPage;
    // The first piece of the table row the piece belongs to (itself for a line), and the row's
    // bottom.
    std::size_t RowFirst;
    double RowBottom;
  };

  void LayOut(int width);
  // The pieces of one table row from the line boxes of its cells (top, bottom, first character),
  // which it takes.
  void AddRowPieces(std::vector<TPiece>& lines, double rowTop, double rowBottom);

  QImage FReferenceDevice;
  std::unique_ptr<QTextDocument> FDocument;
  int FWidth = -1;
  std::vector<TPiece> FPieces;
};

}  // namespace quenda::richtext
