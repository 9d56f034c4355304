// TTextWriter: lines of text at a position, centred, right-aligned, in columns, wrapped and as
// table rows; fonts with their stack and colour rule, text measurement.

#include "print_object/text_writer.h"

#include <algorithm>
#include <utility>

#include "print_object/brush_keeper.h"
#include "print_object/print_errors.h"

namespace quenda::print_object {
namespace {

using gdi::vcl::TCanvas;

// Set close below zero so that a position slightly negative from rounding, such as -0.005, still
// counts as a position, while -1 and -2 count as markers.
constexpr Single kMarkerLimit = -0.01f;  // values above are positions, the others markers
constexpr double kColumnGap = 0.02;      // inches between a column's edge and its text
constexpr int kRightAlignedLimit = 65535;

// Guards a width or a left edge in pixels: 0 to 65535 passes, anything else raises ERangeError. A
// text too wide to fit between pixel 0 and its right edge is caught here, as its left edge comes
// out negative.
void CheckRightAligned(std::int32_t pixels) {
  if (pixels < 0 || pixels > kRightAlignedLimit)
    throw ERangeError();
}

Single Minus(Single value, double offset) {
  return static_cast<Single>(double{value} - offset);
}

}  // namespace

TTextWriter::TTextWriter(const TPrintTarget& target, TPageGeometry& geometry,
                         TPrintWindows& windows, std::function<void()> newPage)
    : FTarget(target), FGeometry(geometry), FWindows(windows), FNewPage(std::move(newPage)) {}

// --- Lines ------------------------------------------------------------------------------------

void TTextWriter::WriteLine(Single X, Single Y, const QString& text) {
  // The other write methods end here. X and Y become device pixels, the geometry's line position
  // follows along, and the text is then either recorded or drawn.
  const TPageMetrics& page = FGeometry.Page();
  if (!FTarget.PrintingOK)
    return;
  // Converts real positions to inches and leaves the markers as they are, because the comparisons
  // with kNextLine and kCurrentLine below need their exact values.
  if (FTarget.Normalising()) {
    if (X > kMarkerLimit)
      X = FGeometry.ToInches(X, TAxis::Horizontal);
    if (Y > kMarkerLimit)
      Y = FGeometry.ToInches(Y, TAxis::Vertical);
  }
  TCanvas& canvas = FTarget.Canvas();
  std::int32_t deviceX = page.LeftMargin;
  if (X >= 0)
    deviceX = FGeometry.InchesToPixelsHorizontal(X);
  else if (X == kNextLine)
    deviceX = FGeometry.InchesToPixelsHorizontal(FGeometry.LineX());
  // The gutter bound comes before the tab, so the tab counts from the bounded edge: with a start
  // at pixel 10, a gutter of 50 and a tab of 30 pixels, the text starts at 80.
  deviceX = std::max(deviceX, page.GutterLeft);
  if (FGeometry.Tab() > 0)
    deviceX += FGeometry.InchesToPixelsHorizontal(FGeometry.Tab());

  std::int32_t deviceY = 0;
  if (Y > kMarkerLimit) {
    deviceY = std::min(std::max(FGeometry.InchesToPixelsVertical(Y), page.GutterTop),
                       CheckedSub(page.TotalPageHeightPixels, page.GutterBottom));
    FGeometry.MoveLineY(Y);
  } else if (Y == kNextLine) {
    const Single lineHeight = FGeometry.GetLineHeightInches();
    if (FGeometry.BelowDetailArea(FGeometry.LineY() + lineHeight)) {
      // The break puts the position on the new page's first line, where the text goes.
      FNewPage();
    } else {
      FGeometry.MoveLineY(FGeometry.LineY() + lineHeight);
    }
    deviceY = FGeometry.InchesToPixelsVertical(FGeometry.LineY());
  } else if (Y == kCurrentLine) {
    // The current line is judged by its position alone, with no line height added; after a break
    // LineY is read again, so the text lands on the new page.
    if (FGeometry.BelowDetailArea(FGeometry.LineY()))
      FNewPage();
    deviceY = FGeometry.InchesToPixelsVertical(FGeometry.LineY());
  }

  const TBrushKeeper brushKeeper(canvas);
  canvas.Brush().SetStyle(PrintTransparent ? gdi::vcl::bsClear : gdi::vcl::bsSolid);
  // Replay finds the line's position in inches right before its text.
  const MeasureType callerMeasure = FGeometry.Measurement();
  // LineY is in inches while SetYPosition takes the caller's measure, so the measure is switched
  // for this one call and then put back; in millimetres a LineY of 2 would otherwise be taken as 2
  // mm.
  FGeometry.SetMeasure(mtInches);
  FGeometry.SetYPosition(FGeometry.LineY());
  FGeometry.SetMeasure(callerMeasure);
  // Leaves LineX at the end of the text, where an X of -1 continues. Both parts are brought to
  // full size before they are added: at scale 0.5 a start at pixel 200 and a text 50 pixels wide
  // give 400 + 100 = 500.
  FGeometry.MoveLineX(FGeometry.PixelsToInchesHorizontal(
      GetTextWidth(text) + TruncToInt32(static_cast<Single>(deviceX) / FGeometry.GetScale())));
  // While recording, nothing is drawn: the command keeps X with its markers and the resolved
  // LineY. Drawing subtracts the gutters, since canvas coordinates begin at the gutter corner and
  // not at the paper's edge.
  if (FTarget.DryRun)
    FTarget.Pages().StoreText(X, FGeometry.LineY(), text, canvas.Brush().Color());
  else
    canvas.TextOut(deviceX - page.GutterLeft, deviceY - page.GutterTop, text);
}

void TTextWriter::WriteLineAtPixel(std::int32_t left, double inchOffset, Single Y,
                                   const QString& text) {
  // The pixel position is final, and WriteLine would add the tab to it, so the tab is set to 0 for
  // this one call.
  const Single tab = FGeometry.Tab();
  FGeometry.SetTab(0);
  // WriteLine converts X again when normalising, so X goes over in the caller's measure, with
  // inches as the default. At 300 pixels per inch and scale 1, a left of 600 with an offset of
  // 0.02 gives 1.98 inches.
  Single X = Minus(FGeometry.PixelsToInchesHorizontal(left), inchOffset);
  if (FTarget.Normalising() && FGeometry.Measurement() == mtMM)
    X = FGeometry.PixelsToMMHorizontal(left) -
        FGeometry.InchesToMM(static_cast<Single>(inchOffset));
  else if (FTarget.Normalising() && FGeometry.Measurement() == mtPixels)
    X = static_cast<Single>(left);
  WriteLine(X, Y, text);
  FGeometry.SetTab(tab);
}

void TTextWriter::WriteLineCenter(Single Y, const QString& text) {
  const TPageMetrics& page = FGeometry.Page();
  if (!FTarget.PrintingOK)
    return;
  const std::int32_t width = FTarget.Canvas().TextWidth(text);
  // With margins at 100 and 900 and a text 200 wide, the start is 100 + (800 - 200) / 2 = 400. A
  // text wider than the space gives a negative half and starts left of the margin.
  WriteLineAtPixel(page.LeftMargin + ((page.RightMargin - page.LeftMargin) - width) / 2, 0, Y,
                   text);
}

void TTextWriter::WriteLineRight(Single Y, const QString& text) {
  if (!FTarget.PrintingOK)
    return;
  const std::int32_t width = FTarget.Canvas().TextWidth(text);
  CheckRightAligned(width);
  const std::int32_t left = FGeometry.Page().RightMargin - width;
  CheckRightAligned(left);
  WriteLineAtPixel(left, 0, Y, text);
}

// --- Columns ----------------------------------------------------------------------------------

void TTextWriter::WriteLineColumn(Word columnNumber, Single Y, const QString& text) {
  // The column position is in inches; FromInches puts the sum into the caller's measure because
  // WriteLine converts it back. A column at 1.5 has its text at 1.52.
  const Single left =
      static_cast<Single>(double{FGeometry.Column(columnNumber).Position} + kColumnGap);
  WriteLine(FGeometry.FromInches(left, TAxis::Horizontal), Y, text);
}

void TTextWriter::WriteLineColumnCenter(Word columnNumber, Single Y, const QString& text) {
  const TColumnRecord& column = FGeometry.Column(columnNumber);
  if (!FTarget.PrintingOK)
    return;
  const std::int32_t width = FTarget.Canvas().TextWidth(text);
  const std::int32_t left = FGeometry.InchesToPixelsHorizontal(column.Position) +
                            FGeometry.InchesToPixelsHorizontal(column.Length) / 2 - width / 2;
  WriteLineAtPixel(left, 0, Y, text);
}

void TTextWriter::WriteLineColumnRight(Word columnNumber, Single Y, const QString& text) {
  const TColumnRecord& column = FGeometry.Column(columnNumber);
  if (!FTarget.PrintingOK)
    return;
  const std::int32_t width = FTarget.Canvas().TextWidth(text);
  CheckRightAligned(width);
  const std::int32_t left =
      FGeometry.InchesToPixelsHorizontal(column.Position + column.Length) - width;
  CheckRightAligned(left);
  WriteLineAtPixel(left, kColumnGap, Y, text);
}

void TTextWriter::WriteInColumn(Word columnNumber, std::int32_t alignment, Single Y,
                                const QString& text) {
  switch (alignment) {
    case kLeftAligned:
      WriteLineColumn(columnNumber, Y, text);
      break;
    case kCentred:
      WriteLineColumnCenter(columnNumber, Y, text);
      break;
    case kRightAligned:
      WriteLineColumnRight(columnNumber, Y, text);
      break;
    default:
      break;
  }
}

// --- Wrapping ---------------------------------------------------------------------------------

std::vector<QString> TTextWriter::WrapText(const QString& text, Single XL, Single XR) {
  const Single width =
      FGeometry.ToInches(XR, TAxis::Horizontal) - FGeometry.ToInches(XL, TAxis::Horizontal);
  std::vector<QString> lines;
  // Positions count from 1; a break always takes the latest space seen, even one before the
  // start of the current piece, so a word wider than the width gives empty lines, then itself.
  qsizetype start = 1;
  qsizetype lastSpace = 0;
  QString piece;
  for (qsizetype position = 1; position <= text.size(); ++position) {
    const QChar character = text[position - 1];
    if (character == u' ')
      lastSpace = position;
    piece += character;
    if (GetTextWidthInches(piece) > width) {
      // With room for five characters, "aaa bbb" overflows at its sixth: the latest space is at 4,
      // so count is 4 - 1 = 3, "aaa" becomes a line and start moves to 5, past the space.
      const qsizetype count = lastSpace - start;
      lines.push_back(count > 0 ? text.mid(start - 1, count) : QString());
      start = lastSpace + 1;
      piece.clear();
    }
  }
  // A text that did not overflow is returned whole, so the result holds at least one line even for
  // an empty text.
  if (lines.empty())
    lines.push_back(text);
  else
    lines.push_back(text.mid(start - 1));
  return lines;
}

void TTextWriter::WriteLineWrap(Single XL, Single XR, Single Y, const QString& text, bool keepY,
                                bool samePage) {
  if (!FTarget.PrintingOK)
    return;
  std::vector<QString> lines = WrapText(text, XL, XR);
  // Blank lines at the end are dropped, so a blank text writes nothing, though the position is
  // still moved to Y below.
  while (!lines.empty() && lines.back().trimmed().isEmpty())
    lines.pop_back();
  if (keepY)
    FGeometry.SaveCurrentY();
  if (Y == kNextLine)
    FGeometry.NextLine();
  else if (Y != kCurrentLine)
    FGeometry.SetYPosition(Y);
  if (samePage && FGeometry.GetLinesLeft() < lines.size()) {
    FGeometry.RestoreCurrentY();
    FNewPage();
    FGeometry.SaveCurrentY();
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WriteLine(XL, kCurrentLine, lines[i]);
    // No step after the last line: the position stays on it, and a following write to the next
    // line goes directly beneath.
    if (i + 1 < lines.size())
      FGeometry.NextLine();
  }
  if (keepY)
    FGeometry.RestoreCurrentY();
}

void TTextWriter::WriteLineColumnWrap(Word columnNumber, Single Y, const QString& text, bool keepY,
                                      bool samePage) {
  WriteLineWrap(FGeometry.FromInches(FGeometry.GetColumnLeft(columnNumber), TAxis::Horizontal),
                FGeometry.FromInches(FGeometry.GetColumnRight(columnNumber), TAxis::Horizontal), Y,
                text, keepY, samePage);
}

void TTextWriter::WriteLineColumnArray(Single Y, std::span<const std::int32_t> cols,
                                       std::span<const std::int32_t> justif,
                                       std::span<const QString> strings, bool keepY,
                                       bool samePage) {
  if (cols.size() != justif.size() || cols.size() != strings.size()) {
    FWindows.ShowError(QStringLiteral("TMWPrintObject Error: array sizes different."));
    return;
  }
  if (!FTarget.PrintingOK)
    return;
  struct TCell {
    Word Column;
    std::int32_t Alignment;
    std::vector<QString> Lines;
  };
  // First pass: the cells are wrapped before anything is written, because the height of the row,
  // that of its tallest cell, decides whether a page break comes first.
  std::vector<TCell> cells;
  std::size_t rowHeight = 0;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (i >= static_cast<std::size_t>(TPageGeometry::kColumnCount))
      throw ERangeError();
    const Word column = ToWord(cols[i]);
    cells.push_back(
        {column, justif[i],
         WrapText(strings[i],
                  FGeometry.FromInches(FGeometry.GetColumnLeft(column), TAxis::Horizontal),
                  FGeometry.FromInches(FGeometry.GetColumnRight(column), TAxis::Horizontal))});
    rowHeight = std::max(rowHeight, cells.back().Lines.size());
  }
  if (Y == kNextLine)
    FGeometry.NextLine();
  else if (Y != kCurrentLine)
    FGeometry.SetYPosition(Y);
  // Break first, save after: the saved position then lies on the page where the row starts, and
  // pagesBefore leaves this break out, so it detects breaks inside the row.
  if (samePage && FGeometry.GetLinesLeft() < rowHeight)
    FNewPage();
  if (keepY)
    FGeometry.SaveCurrentY();
  const std::int32_t pagesBefore = FTarget.TotalPages();
  for (std::size_t line = 0; line < rowHeight; ++line) {
    // Second pass, one text line at a time across the columns. The cells share kCurrentLine, so
    // they stand side by side; cells with fewer lines are passed over.
    for (const TCell& cell : cells) {
      if (line >= cell.Lines.size())
        continue;
      WriteInColumn(cell.Column, cell.Alignment, kCurrentLine, cell.Lines[line]);
    }
    FGeometry.NextLine();
    // With automatic paging off, the loop breaks the page itself when the next line would pass the
    // detail bottom: with the bottom at 10 inches, a line at 9.9 and 0.2 high would end at 10.1.
    if (!FGeometry.AutomaticPaging() &&
        FGeometry.DetailBottomInches() < FGeometry.LineY() + FGeometry.GetLineHeightInches())
      FNewPage();
  }
  if (keepY) {
    // A position saved on an earlier page is of no use after a break inside the row, so the writer
    // goes to the top of the current page instead.
    if (FTarget.TotalPages() == pagesBefore)
      FGeometry.RestoreCurrentY();
    else
      FGeometry.SetTopOfPage();
  }
}

// --- Fonts and measurement --------------------------------------------------------------------

void TTextWriter::SetFontInformation(const QString& name, Word size, gdi::vcl::TFontStyles style) {
  if (!FTarget.PrintingOK)
    return;
  gdi::vcl::TFont& font = FTarget.Canvas().Font();
  // The canvas font is changed while recording too, since wrapping and line height are measured
  // with it; the measurements are renewed last, once the new font is complete.
  if (FTarget.DryRun)
    FTarget.Pages().StoreFontChange(name, size, style, font.Color());
  font.SetName(name);
  font.SetSize(size);
  font.SetStyle(style);
  FGeometry.CalculateMeasurements();
}

void TTextWriter::SetFontInfo(const gdi::vcl::TFont& source) {
  if (!FTarget.PrintingOK)
    return;
  gdi::vcl::TFont& font = FTarget.Canvas().Font();
  if (FTarget.DryRun)
    FTarget.Pages().StoreFontChange(source.Name(), ToWord(source.Size()), source.Style(),
                                    source.Color());
  font.SetName(source.Name());
  font.SetSize(source.Size());
  font.SetStyle(source.Style());
  // On paper a colour shows only on a printer that prints colour; the preview shows it always.
  if (FGeometry.IsColor() || !FTarget.IsPrinting)
    font.SetColor(source.Color());
  FGeometry.CalculateMeasurements();
}

void TTextWriter::SetFontColor(gdi::vcl::TColor color) {
  gdi::vcl::TFont& font = FTarget.Canvas().Font();
  if (FTarget.DryRun)
    FTarget.Pages().StoreFColor(color);
  if (FGeometry.IsColor() || !FTarget.IsPrinting)
    font.SetColor(color);
}

gdi::vcl::TColor TTextWriter::GetFontColor() {
  return FTarget.Canvas().Font().Color();
}

void TTextWriter::SaveCurrentFont() {
  if (!FTarget.PrintingOK)
    return;
  // The stack counts from 1 and 0 means empty, so the third saved font has CurrentFontRecord 3 and
  // lies in slot 2.
  ++CurrentFontRecord;
  if (CurrentFontRecord < 1 || CurrentFontRecord > TPageGeometry::kStackDepth)
    return;
  auto& slot = CurrentFonts[static_cast<std::size_t>(CurrentFontRecord - 1)];
  if (!slot)
    slot = std::make_unique<gdi::vcl::TFont>();
  slot->Assign(FTarget.Canvas().Font());
}

void TTextWriter::RestoreCurrentFont() {
  if (!FTarget.PrintingOK || CurrentFontRecord < 1 ||
      CurrentFontRecord > TPageGeometry::kStackDepth)
    return;
  // Going through SetFontInfo also records the change during a dry run and renews the
  // measurements.
  auto& slot = CurrentFonts[static_cast<std::size_t>(CurrentFontRecord - 1)];
  if (slot)
    SetFontInfo(*slot);
  slot.reset();
  --CurrentFontRecord;
}

QString TTextWriter::GetFontName() {
  return FTarget.Canvas().Font().Name();
}

Word TTextWriter::GetFontSize() {
  return ToWord(FTarget.Canvas().Font().Size());
}

gdi::vcl::TFontStyles TTextWriter::GetFontStyle() {
  return FTarget.Canvas().Font().Style();
}

std::int32_t TTextWriter::GetTextWidth(const QString& text) {
  // Dividing by the scale gives the width at full size, which the inch and millimetre variants
  // below convert: 100 canvas pixels at scale 0.5 are 200.
  return TruncToInt32(static_cast<Single>(FTarget.Canvas().TextWidth(text)) / FGeometry.GetScale());
}

Single TTextWriter::GetTextWidthInches(const QString& text) {
  return FGeometry.PixelsToInchesHorizontal(GetTextWidth(text));
}

Single TTextWriter::GetTextWidthMM(const QString& text) {
  return FGeometry.PixelsToMMHorizontal(GetTextWidth(text));
}

}  // namespace quenda::print_object
