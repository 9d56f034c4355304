// TMWPrintObject: lines of text at a position, centred, right-aligned, in columns, wrapped and as
// table rows; columns, the tab, fonts with their stack and colour rule, text measurement.

#include <algorithm>

#include "print_object/brush_keeper.h"
#include "print_object/print_errors.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/print_windows.h"

namespace quenda::print_object {
namespace {

using gdi::vcl::TCanvas;

// The limit lies just below zero, so -0.005 still counts as a position while the markers -1 and -2
// do not.
constexpr Single kMarkerLimit = -0.01f;  // values above are positions, the others markers
// As Y this moves down one line before writing; as X it continues where the previous text ended.
constexpr Single kNextLine = -1.0f;
constexpr Single kCurrentLine = -2.0f;
constexpr double kColumnGap = 0.02;  // inches between a column's edge and its text
constexpr int kRightAlignedLimit = 65535;

// Applied to both the text width and the resulting left edge. Text wider than the space to its
// left gives a negative edge and raises ERangeError before anything is written.
void CheckRightAligned(std::int32_t pixels) {
  if (pixels < 0 || pixels > kRightAlignedLimit)
    throw ERangeError();
}

// Subtracts in double and narrows once at the end, so a small offset such as 0.02 is not rounded
// beforehand.
Single Minus(Single value, double offset) {
  return static_cast<Single>(double{value} - offset);
}

}  // namespace

// --- Lines ------------------------------------------------------------------------------------

void TMWPrintObject::WriteLine(Single X, Single Y, const QString& text) {
  if (!FTarget.PrintingOK)
    return;
  // Only positions are converted. A marker turned into inches would no longer equal -1 or -2, and
  // the comparisons below would miss it.
  if (Normalising()) {
    if (X > kMarkerLimit)
      X = FGeometry.ToInches(X, TAxis::Horizontal);
    if (Y > kMarkerLimit)
      Y = FGeometry.ToInches(Y, TAxis::Vertical);
  }
  TCanvas& canvas = TheCanvas();
  // The left margin stands for any negative X other than the marker -1.
  std::int32_t deviceX = FGeometry.Page().LeftMargin;
  if (X >= 0)
    deviceX = InchesToPixelsHorizontal(X);
  else if (X == kNextLine)
    deviceX = InchesToPixelsHorizontal(FGeometry.LineX());
  // Text never starts inside the left gutter. The tab is added after this limit and applies to
  // each kind of X, which is why WriteLineAtPixel switches it off.
  deviceX = std::max(deviceX, FGeometry.Page().GutterLeft);
  if (FGeometry.Tab() > 0)
    deviceX += InchesToPixelsHorizontal(FGeometry.Tab());

  std::int32_t deviceY = 0;
  if (Y > kMarkerLimit) {
    // The drawn position is held between the gutters: with a page of 6600 pixels and a bottom
    // gutter of 100, it goes no lower than 6500. The line position itself moves to the Y that was
    // asked for.
    deviceY =
        std::min(std::max(InchesToPixelsVertical(Y), FGeometry.Page().GutterTop),
                 CheckedSub(FGeometry.Page().TotalPageHeightPixels, FGeometry.Page().GutterBottom));
    FGeometry.MoveLineY(Y);
  } else if (Y == kNextLine) {
    // The check is made on the line about to be used, before moving there, so the text goes to a
    // new page instead of below the detail area.
    const Single lineHeight = GetLineHeightInches();
    if (FGeometry.BelowDetailArea(FGeometry.LineY() + lineHeight)) {
      // The break puts the position on the new page's first line, where the text goes.
      NewPage();
    } else {
      FGeometry.MoveLineY(FGeometry.LineY() + lineHeight);
    }
    deviceY = InchesToPixelsVertical(FGeometry.LineY());
  } else if (Y == kCurrentLine) {
    // The current line may already lie below the detail area, for instance after an explicit move,
    // so it is checked here as well.
    if (FGeometry.BelowDetailArea(FGeometry.LineY()))
      NewPage();
    deviceY = InchesToPixelsVertical(FGeometry.LineY());
  }

  const TBrushKeeper brushKeeper(canvas);
  // A clear brush lets a shaded box show through behind the letters; a solid one paints the text's
  // background.
  canvas.Brush().SetStyle(PrintTransparent ? gdi::vcl::bsClear : gdi::vcl::bsSolid);
  // Replay finds the line's position in inches right before its text.
  const MeasureType callerMeasure = FGeometry.Measurement();
  // The line position is held in inches, so the measure is switched for this one call and put back
  // straight after. Otherwise the number would be read in the caller's unit.
  SetMeasure(mtInches);
  SetYPosition(FGeometry.LineY());
  SetMeasure(callerMeasure);
  // Moves X to the end of the text, for a following write with X = -1. GetTextWidth has already
  // divided by the scale, so deviceX must be divided too: at scale 1.5 a text of 300 canvas pixels
  // starting at 150 ends at 200 + 100 = 300 unscaled pixels.
  FGeometry.MoveLineX(PixelsToInchesHorizontal(
      GetTextWidth(text) + TruncToInt32(static_cast<Single>(deviceX) / FGeometry.GetScale())));
  // The record keeps X as a marker or in inches, but Y as the resolved line, because page breaks
  // have already been decided in this pass.
  if (FTarget.DryRun)
    RecordedPages().StoreText(X, FGeometry.LineY(), text, canvas.Brush().Color());
  else
    canvas.TextOut(deviceX - FGeometry.Page().GutterLeft, deviceY - FGeometry.Page().GutterTop,
                   text);
}

// Writes at a finished pixel position by turning it back into the unit WriteLine expects. That
// unit depends on normalising and on the current measure, hence the cases below.
void TMWPrintObject::WriteLineAtPixel(std::int32_t left, double inchOffset, Single Y,
                                      const QString& text) {
  const Single tab = FGeometry.Tab();
  // The left edge is final, so a tab added by WriteLine would shift centred or right-aligned text.
  // The caller's tab is put back afterwards.
  SetTab(0);
  Single X = Minus(PixelsToInchesHorizontal(left), inchOffset);
  if (Normalising() && FGeometry.Measurement() == mtMM)
    X = PixelsToMMHorizontal(left) - InchesToMM(static_cast<Single>(inchOffset));
  else if (Normalising() && FGeometry.Measurement() == mtPixels)
    X = static_cast<Single>(left);
  WriteLine(X, Y, text);
  SetTab(tab);
}

void TMWPrintObject::WriteLineCenter(Single Y, const QString& text) {
  if (!FTarget.PrintingOK)
    return;
  // The canvas width is used here and not GetTextWidth, because the margins are in target pixels
  // and the scale must stay in. With margins at 300 and 4800, a text of 500 starts at 300 + (4500
  // - 500) / 2 = 2300.
  const std::int32_t width = TheCanvas().TextWidth(text);
  WriteLineAtPixel(FGeometry.Page().LeftMargin +
                       ((FGeometry.Page().RightMargin - FGeometry.Page().LeftMargin) - width) / 2,
                   0, Y, text);
}

void TMWPrintObject::WriteLineRight(Single Y, const QString& text) {
  if (!FTarget.PrintingOK)
    return;
  const std::int32_t width = TheCanvas().TextWidth(text);
  CheckRightAligned(width);
  // The text ends on the right margin: with the margin at 4800 and a width of 500 it starts at
  // 4300.
  const std::int32_t left = FGeometry.Page().RightMargin - width;
  CheckRightAligned(left);
  WriteLineAtPixel(left, 0, Y, text);
}

// --- Columns ----------------------------------------------------------------------------------

void TMWPrintObject::WriteLineColumn(Word columnNumber, Single Y, const QString& text) {
  // The position is converted from inches to the caller's unit because WriteLine converts it back.
  // The tab still applies here, unlike in the centred and right-aligned variants.
  const Single left =
      static_cast<Single>(double{FGeometry.Column(columnNumber).Position} + kColumnGap);
  WriteLine(FGeometry.FromInches(left, TAxis::Horizontal), Y, text);
}

void TMWPrintObject::WriteLineColumnCenter(Word columnNumber, Single Y, const QString& text) {
  const TColumnRecord& column = FGeometry.Column(columnNumber);
  if (!FTarget.PrintingOK)
    return;
  const std::int32_t width = TheCanvas().TextWidth(text);
  // Takes the column's middle and steps back half the text: a column at pixel 1000, 600 wide, puts
  // a text of 200 at 1000 + 300 - 100 = 1200.
  const std::int32_t left = InchesToPixelsHorizontal(column.Position) +
                            InchesToPixelsHorizontal(column.Length) / 2 - width / 2;
  WriteLineAtPixel(left, 0, Y, text);
}

void TMWPrintObject::WriteLineColumnRight(Word columnNumber, Single Y, const QString& text) {
  const TColumnRecord& column = FGeometry.Column(columnNumber);
  if (!FTarget.PrintingOK)
    return;
  const std::int32_t width = TheCanvas().TextWidth(text);
  CheckRightAligned(width);
  const std::int32_t left = InchesToPixelsHorizontal(column.Position + column.Length) - width;
  CheckRightAligned(left);
  WriteLineAtPixel(left, kColumnGap, Y, text);
}

// --- Wrapping ---------------------------------------------------------------------------------

std::vector<QString> TMWPrintObject::WrapText(const QString& text, Single XL, Single XR) {
  // Both edges are turned into inches since the pieces below are measured in inches.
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
      // With "aa bb" and a width that only the last letter exceeds, the latest space is at 3 and
      // start at 1, so 2 characters, "aa", are taken. Start moves to 4 and "bb" is added after the
      // loop. The space itself belongs to neither line.
      const qsizetype count = lastSpace - start;
      lines.push_back(count > 0 ? text.mid(start - 1, count) : QString());
      start = lastSpace + 1;
      piece.clear();
    }
  }
  // A text that never exceeds the width is returned whole, even an empty one, so the result has at
  // least one line.
  if (lines.empty())
    lines.push_back(text);
  else
    lines.push_back(text.mid(start - 1));
  return lines;
}

void TMWPrintObject::WriteLineWrap(Single XL, Single XR, Single Y, const QString& text, bool keepY,
                                   bool samePage) {
  if (!FTarget.PrintingOK)
    return;
  std::vector<QString> lines = WrapText(text, XL, XR);
  // Blank lines at the end would only cause extra line feeds. An empty text leaves no lines at
  // all, yet the position below is still set.
  while (!lines.empty() && lines.back().trimmed().isEmpty())
    lines.pop_back();
  // Saved before Y is applied, so the restore at the end leads back to where the caller stood and
  // not to the first line of the text.
  if (keepY)
    SaveCurrentY();
  if (Y == kNextLine)
    NextLine();
  else if (Y != kCurrentLine)
    SetYPosition(Y);
  if (samePage && GetLinesLeft() < lines.size()) {
    RestoreCurrentY();
    NewPage();
    SaveCurrentY();
  }
  // Each line is written on the current line and NextLine runs only between lines, so the position
  // ends on the last line written, not below it.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WriteLine(XL, kCurrentLine, lines[i]);
    if (i + 1 < lines.size())
      NextLine();
  }
  if (keepY)
    RestoreCurrentY();
}

void TMWPrintObject::WriteLineColumnWrap(Word columnNumber, Single Y, const QString& text,
                                         bool keepY, bool samePage) {
  // The column edges are in inches, and WriteLineWrap expects the caller's unit.
  WriteLineWrap(FGeometry.FromInches(GetColumnLeft(columnNumber), TAxis::Horizontal),
                FGeometry.FromInches(GetColumnRight(columnNumber), TAxis::Horizontal), Y, text,
                keepY, samePage);
}

void TMWPrintObject::WriteLineColumnArray(Single Y, std::span<const std::int32_t> cols,
                                          std::span<const std::int32_t> justif,
                                          std::span<const QString> strings, bool keepY,
                                          bool samePage) {
  // The three spans are read in parallel by index, so unequal lengths are reported and nothing is
  // written, even when PrintingOK is false.
  if (cols.size() != justif.size() || cols.size() != strings.size()) {
    FWindows.ShowError(QStringLiteral("TMWPrintObject Error: array sizes different."));
    return;
  }
  if (!FTarget.PrintingOK)
    return;
  // All cells are wrapped before the first one is written, because the row's height is needed to
  // decide on a page break.
  struct TCell {
    Word Column;
    std::int32_t Alignment;
    std::vector<QString> Lines;
  };
  std::vector<TCell> cells;
  std::size_t rowHeight = 0;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (i >= static_cast<std::size_t>(kColumnCount))
      throw ERangeError();
    const Word column = ToWord(cols[i]);
    cells.push_back(
        {column, justif[i],
         WrapText(strings[i], FGeometry.FromInches(GetColumnLeft(column), TAxis::Horizontal),
                  FGeometry.FromInches(GetColumnRight(column), TAxis::Horizontal))});
    // The tallest cell sets the height: cells of 3, 1 and 2 lines make a row of 3.
    rowHeight = std::max(rowHeight, cells.back().Lines.size());
  }
  if (Y == kNextLine)
    NextLine();
  else if (Y != kCurrentLine)
    SetYPosition(Y);
  if (samePage && GetLinesLeft() < rowHeight)
    NewPage();
  // Saved after positioning and any page break, so keepY leads back to the top line of this row.
  // WriteLineWrap saves earlier and returns to the position before Y was applied.
  if (keepY)
    SaveCurrentY();
  const std::int32_t pagesBefore = PrintRun().TotalPages;
  // The row is written line by line across the columns, not cell by cell, so a page break inside
  // it moves all columns together.
  for (std::size_t line = 0; line < rowHeight; ++line) {
    for (const TCell& cell : cells) {
      if (line >= cell.Lines.size())
        continue;
      switch (cell.Alignment) {
        case 0:
          WriteLineColumn(cell.Column, kCurrentLine, cell.Lines[line]);
          break;
        case 1:
          WriteLineColumnCenter(cell.Column, kCurrentLine, cell.Lines[line]);
          break;
        case 2:
          WriteLineColumnRight(cell.Column, kCurrentLine, cell.Lines[line]);
          break;
        default:
          break;
      }
    }
    // Runs after the last line too, so without keepY the position ends on the line below the row.
    NextLine();
    // With automatic paging off, the row itself starts a new page as soon as another line would no
    // longer fit in the detail area.
    if (!FGeometry.AutomaticPaging() &&
        FGeometry.DetailBottomInches() < FGeometry.LineY() + GetLineHeightInches())
      NewPage();
  }
  // The saved position belongs to the page on which the row began. If a break came in between, it
  // has no meaning on the new page, so the position goes to the top instead.
  if (keepY) {
    if (PrintRun().TotalPages == pagesBefore)
      RestoreCurrentY();
    else
      SetTopOfPage();
  }
}

// --- Fonts and measurement --------------------------------------------------------------------

void TMWPrintObject::SetFontInformation(const QString& name, Word size,
                                        gdi::vcl::TFontStyles style) {
  if (!FTarget.PrintingOK)
    return;
  gdi::vcl::TFont& font = TheCanvas().Font();
  // The font's current colour is stored along with the new settings, as this method leaves the
  // colour unchanged.
  if (FTarget.DryRun)
    RecordedPages().StoreFontChange(name, size, style, font.Color());
  font.SetName(name);
  font.SetSize(size);
  font.SetStyle(style);
  // Line height and the other measurements depend on the font, so they are worked out again after
  // every change of name, size or style.
  CalculateMeasurements();
}

void TMWPrintObject::SetFontInfo(const gdi::vcl::TFont& source) {
  if (!FTarget.PrintingOK)
    return;
  gdi::vcl::TFont& font = TheCanvas().Font();
  // The colour is stored as given; the rule below affects only the font of the current canvas.
  if (FTarget.DryRun)
    RecordedPages().StoreFontChange(source.Name(), ToWord(source.Size()), source.Style(),
                                    source.Color());
  font.SetName(source.Name());
  font.SetSize(source.Size());
  font.SetStyle(source.Style());
  // On paper a colour shows only on a printer that prints colour; the preview shows it always.
  if (FGeometry.IsColor() || !FTarget.IsPrinting)
    font.SetColor(source.Color());
  CalculateMeasurements();
}

void TMWPrintObject::SetFontColor(gdi::vcl::TColor color) {
  gdi::vcl::TFont& font = TheCanvas().Font();
  if (FTarget.DryRun)
    RecordedPages().StoreFColor(color);
  if (FGeometry.IsColor() || !FTarget.IsPrinting)
    font.SetColor(color);
}

gdi::vcl::TColor TMWPrintObject::GetFontColor() {
  return TheCanvas().Font().Color();
}

void TMWPrintObject::SaveCurrentFont() {
  if (!FTarget.PrintingOK)
    return;
  ++CurrentFontRecord;
  if (CurrentFontRecord < 1 || CurrentFontRecord > kStackDepth)
    return;
  // Records count from 1 and slots from 0, so record 1 uses slot 0.
  auto& slot = CurrentFonts[static_cast<std::size_t>(CurrentFontRecord - 1)];
  if (!slot)
    slot = std::make_unique<gdi::vcl::TFont>();
  slot->Assign(TheCanvas().Font());
}

void TMWPrintObject::RestoreCurrentFont() {
  if (!FTarget.PrintingOK || CurrentFontRecord < 1 || CurrentFontRecord > kStackDepth)
    return;
  auto& slot = CurrentFonts[static_cast<std::size_t>(CurrentFontRecord - 1)];
  // Goes through SetFontInfo and not a plain assignment, so that a dry run records the change and
  // the measurements follow the restored font.
  if (slot)
    SetFontInfo(*slot);
  slot.reset();
  --CurrentFontRecord;
}

void TMWPrintObject::SetBrushColor(gdi::vcl::TColor color) {
  gdi::vcl::TCanvas& canvas = TheCanvas();
  if (FTarget.DryRun)
    RecordedPages().StoreBColor(color);
  canvas.Brush().SetColor(color);
}

gdi::vcl::TColor TMWPrintObject::GetBrushColor() {
  return TheCanvas().Brush().Color();
}

QString TMWPrintObject::GetFontName() {
  return TheCanvas().Font().Name();
}

Word TMWPrintObject::GetFontSize() {
  return ToWord(TheCanvas().Font().Size());
}

gdi::vcl::TFontStyles TMWPrintObject::GetFontStyle() {
  return TheCanvas().Font().Style();
}

std::int32_t TMWPrintObject::GetTextWidth(const QString& text) {
  // Dividing by the scale makes the width independent of the preview's zoom, apart from
  // truncation: 300 canvas pixels at scale 1.5 are reported as 200.
  return TruncToInt32(static_cast<Single>(TheCanvas().TextWidth(text)) / FGeometry.GetScale());
}

Single TMWPrintObject::GetTextWidthInches(const QString& text) {
  return PixelsToInchesHorizontal(GetTextWidth(text));
}

Single TMWPrintObject::GetTextWidthMM(const QString& text) {
  return PixelsToMMHorizontal(GetTextWidth(text));
}

}  // namespace quenda::print_object
