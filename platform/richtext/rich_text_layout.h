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
};

class TRichTextLayout {
 public:
  static constexpr int kReferenceDpi = 1440;

  // Works on its own copy of `source`, which may change or go away afterwards.
  explicit TRichTextLayout(const QTextDocument& source);
  TRichTextLayout(const TRichTextLayout&) = delete;
  TRichTextLayout& operator=(const TRichTextLayout&) = delete;
  ~TRichTextLayout();

  // Characters in the text (paragraph ends and table cells count one each).
  int TextLength() const;

  // Places whole lines, from the one holding `first` up to `last` (-1: the end), into `rect`
  // (twips) until the next would not fit or starts a new page; a table row moves as one piece.
  // The first line is placed even when it is taller than the rectangle, so that every band
  // makes progress.
  TTextBand FormatRange(int first, int last, const QRect& rect);

  // Draws a band: on a painter whose unit is a pixel of a device of `dpiX` x `dpiY`, or on a
  // device context in its plain device-pixel mapping. Nothing is drawn outside the band's
  // rectangle.
  void DrawBand(QPainter& painter, const TTextBand& band, double dpiX, double dpiY) const;
  void DrawBand(gdi::TDeviceContext& dc, const TTextBand& band) const;

 private:
  // A piece that moves to the next page whole: a line, or a row of a table.
  struct TPiece {
    int First;
    double Top;
    double Bottom;
    bool StartsPage;
  };

  void LayOut(int width);

  QImage FReferenceDevice;
  std::unique_ptr<QTextDocument> FDocument;
  int FWidth = -1;
  std::vector<TPiece> FPieces;
};

}  // namespace quenda::richtext
