// TMWPrintObject: the owner of the parts. Each public name forwards to the part that does the
// work, in blocks by part; where a name needs two parts or the program's run, the owner does it.

#include "print_object/print_object.h"

#include <QScopedValueRollback>

#include "print_object/print_commands.h"
#include "print_object/print_errors.h"
#include "print_object/print_run.h"

namespace quenda::print_object {
// FTarget is needed first because the other parts all take it; FGeometry, FText and FGraphics then
// go to FFurniture and FRunner. Members are initialized in the order the class declares them, not
// in the order of this list, so the two must agree. The page-break lambdas end in FRunner, which
// comes last, so no part may call them from its own constructor. They capture this and would still
// point at this object if a part were copied into another one.
TMWPrintObject::TMWPrintObject(printing::TPrinter& printer, TPrintWindows& windows)
    : FTarget(PrintRun()),
      FGeometry(FTarget, printer, windows, [this] { NewPage(); }),
      FText(FTarget, FGeometry, windows, [this] { NewPage(); }),
      FGraphics(FTarget, FGeometry, printer, windows),
      FFurniture(FTarget, FGeometry, FText, FGraphics, printer, windows),
      FRunner(*this, PrintRun(), FTarget, FGeometry, FText, FGraphics, FFurniture, printer, windows,
              [this](TRunEvent event) { Fire(event); }) {}

// Members are destroyed in reverse order of declaration, so FTarget has to be declared ahead of
// the parts that were given it in order to outlive them.
TMWPrintObject::~TMWPrintObject() = default;

// Maps an event to the member that holds its handler. The result is a reference to that member,
// not a copy, so a handler assigned between two events is the one the next Fire finds. It may be
// empty, which Fire tests.
const TMWPrintObject::TNotifyEvent& TMWPrintObject::Handler(TRunEvent event) const {
  // There is no default label, so a compiler can warn when a new TRunEvent value has no case here.
  switch (event) {
    case TRunEvent::OnNewPage:
      return OnNewPage;
    case TRunEvent::AfterNewPage:
      return AfterNewPage;
    case TRunEvent::OnFirstPage:
      return OnFirstPage;
    case TRunEvent::OnLastPage:
      return OnLastPage;
    case TRunEvent::BeforePrint:
      return BeforePrint;
    case TRunEvent::AfterPrint:
      return AfterPrint;
    case TRunEvent::OnCancel:
      return OnCancel;
  }
  // Reached only by a value that matches no case above. Every path has to return a reference to
  // something that outlives the call, and a member does.
  return OnCancel;
}

// Runs the handler on the spot and hands it this object, so it can call the layout methods while
// the event is still being raised. An exception thrown by the handler passes through to whoever
// raised the event.
void TMWPrintObject::Fire(TRunEvent event) {
  const TNotifyEvent& handler = Handler(event);
  // An event nobody has assigned is passed over without an error.
  if (handler)
    handler(*this);
}

// --- Print run (TReportRun) ------------------------------------------------------------------

void TMWPrintObject::Start() {
  FRunner.Start();
}

// Called by the program and also by the lambdas that the constructor gives FGeometry and FText. A
// page break started inside those parts therefore takes the same path through FRunner, and
// anything added here would run for those breaks too.
void TMWPrintObject::NewPage() {
  FRunner.NewPage();
}

void TMWPrintObject::Quit() {
  FRunner.Quit();
}

void TMWPrintObject::Abort() {
  FRunner.Abort();
}

// This is a request passed to the run, not the event: the handler the program assigns is the
// member OnCancel, reached through Handler and Fire.
void TMWPrintObject::OnCancelPrint() {
  FRunner.OnCancelPrint();
}

void TMWPrintObject::PrintFromPreview() {
  FRunner.PrintFromPreview();
}

void TMWPrintObject::PrintPage(const TMWPageList& page, std::int32_t pageNumber) {
  FRunner.PrintPage(page, pageNumber);
}

void TMWPrintObject::SetPrnPrinter(gdi::vcl::TBitmap& current) {
  FRunner.SetPrnPrinter(current);
}

// --- Progress (TReportRun) -------------------------------------------------------------------

void TMWPrintObject::SetProgressMax(std::int32_t max) {
  FRunner.SetProgressMax(max);
}

void TMWPrintObject::IncBar(std::int32_t x) {
  FRunner.IncBar(x);
}

void TMWPrintObject::Increment() {
  FRunner.Increment();
}

void TMWPrintObject::UpdateBar(std::int32_t x) {
  FRunner.UpdateBar(x);
}

// --- Unit conversions (TPageGeometry) --------------------------------------------------------

Single TMWPrintObject::MMToInches(Single mm) const {
  return FGeometry.MMToInches(mm);
}

Single TMWPrintObject::InchesToMM(Single inches) const {
  return FGeometry.InchesToMM(inches);
}

// Horizontal and vertical conversions are kept apart because a printer may have different
// resolutions in the two directions: at 600 by 300 dots per inch, an inch is 600 dots across but
// 300 down.
std::int32_t TMWPrintObject::InchesToPixelsHorizontal(Single inches) const {
  return FGeometry.InchesToPixelsHorizontal(inches);
}

std::int32_t TMWPrintObject::InchesToPixelsVertical(Single inches) const {
  return FGeometry.InchesToPixelsVertical(inches);
}

std::int32_t TMWPrintObject::MMToPixelsHorizontal(Single mm) const {
  return FGeometry.MMToPixelsHorizontal(mm);
}

std::int32_t TMWPrintObject::MMToPixelsVertical(Single mm) const {
  return FGeometry.MMToPixelsVertical(mm);
}

Single TMWPrintObject::PixelsToInchesHorizontal(std::int32_t pixels) const {
  return FGeometry.PixelsToInchesHorizontal(pixels);
}

Single TMWPrintObject::PixelsToInchesVertical(std::int32_t pixels) const {
  return FGeometry.PixelsToInchesVertical(pixels);
}

Single TMWPrintObject::PixelsToMMHorizontal(std::int32_t pixels) const {
  return FGeometry.PixelsToMMHorizontal(pixels);
}

Single TMWPrintObject::PixelsToMMVertical(std::int32_t pixels) const {
  return FGeometry.PixelsToMMVertical(pixels);
}

// The results come back through the parameters. They are references to Word, so the caller needs
// variables of exactly that type; an int variable does not bind to them.
void TMWPrintObject::GetPixelsPerInch(Word& X, Word& Y) const {
  FGeometry.GetPixelsPerInch(X, Y);
}

void TMWPrintObject::GetPixelsPerMM(Word& X, Word& Y) const {
  FGeometry.GetPixelsPerMM(X, Y);
}

void TMWPrintObject::GetPixelsPerPage(Word& X, Word& Y) const {
  FGeometry.GetPixelsPerPage(X, Y);
}

// The order is top, bottom, left, right, as in GetMargins and SetMargins. All four have the same
// type, so a swapped pair still compiles.
void TMWPrintObject::GetGutter(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
  FGeometry.GetGutter(Top, Bottom, Left, Right);
}

// These are Words while SetMargins takes Singles, so reading the margins and passing them back is
// no round trip: a Word cannot hold a margin of 0.75.
void TMWPrintObject::GetMargins(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
  FGeometry.GetMargins(Top, Bottom, Left, Right);
}

Single TMWPrintObject::GetScale() const {
  return FGeometry.GetScale();
}

// --- Page geometry, position and columns (TPageGeometry) -------------------------------------

void TMWPrintObject::CalculateMeasurements() {
  FGeometry.CalculateMeasurements();
}

void TMWPrintObject::SetMeasure(MeasureType meas) {
  FGeometry.SetMeasure(meas);
}

// TMWMargins keeps the same order under point-like names: X1 is the top, Y1 the bottom, X2 the
// left and Y2 the right margin. Do not read them as two corners.
void TMWPrintObject::SetMargins(Single Top, Single Bottom, Single Left, Single Right) {
  FGeometry.SetMargins(Top, Bottom, Left, Right);
}

// Both values are vertical positions, although TMWDetail returns the top from X() and the bottom
// from Y().
void TMWPrintObject::SetDetailTopBottom(Single Top, Single Bottom) {
  FGeometry.SetDetailTopBottom(Top, Bottom);
}

Word TMWPrintObject::GetLineHeightPixels() {
  return FGeometry.GetLineHeightPixels();
}

Single TMWPrintObject::GetLineHeightInches() {
  return FGeometry.GetLineHeightInches();
}

Single TMWPrintObject::GetLineHeightMM() {
  return FGeometry.GetLineHeightMM();
}

std::int32_t TMWPrintObject::LinesToPixels(std::int32_t line) {
  return FGeometry.LinesToPixels(line);
}

std::int32_t TMWPrintObject::GetLinesPerPage() {
  return FGeometry.GetLinesPerPage();
}

Word TMWPrintObject::GetLinesInDetailArea() {
  return FGeometry.GetLinesInDetailArea();
}

Word TMWPrintObject::GetLinesLeft() {
  return FGeometry.GetLinesLeft();
}

std::int32_t TMWPrintObject::GetColumnsPerLine() {
  return FGeometry.GetColumnsPerLine();
}

Single TMWPrintObject::GetYPosition() const {
  return FGeometry.GetYPosition();
}

void TMWPrintObject::SetYPosition(Single yPosition) {
  FGeometry.SetYPosition(yPosition);
}

// The position is kept by FGeometry and the font of SaveCurrentFont by FText, so the two are saved
// and restored independently of each other.
void TMWPrintObject::SaveCurrentY() {
  FGeometry.SaveCurrentY();
}

void TMWPrintObject::RestoreCurrentY() {
  FGeometry.RestoreCurrentY();
}

void TMWPrintObject::SetTopOfPage() {
  FGeometry.SetTopOfPage();
}

void TMWPrintObject::NextLine() {
  FGeometry.NextLine();
}

// The count is unsigned. A caller that computes it must keep it from going below zero, since -1
// would arrive as 65535.
void TMWPrintObject::NewLines(Word number) {
  FGeometry.NewLines(number);
}

void TMWPrintObject::SetAutoPaging(bool value) {
  FGeometry.SetAutoPaging(value);
}

// The third value is a length and not a right edge: a column running from 1.0 to 3.5 is given as
// 1.0 and 2.5.
void TMWPrintObject::CreateColumn(Word number, Single xPosition, Single length) {
  FGeometry.CreateColumn(number, xPosition, length);
}

Single TMWPrintObject::GetColumnLeft(Word number) const {
  return FGeometry.GetColumnLeft(number);
}

Single TMWPrintObject::GetColumnRight(Word number) const {
  return FGeometry.GetColumnRight(number);
}

void TMWPrintObject::SetTab(Single inches) {
  FGeometry.SetTab(inches);
}

// Leaves FTarget.PrintingOK as it is and lets the caller choose saveState; GetPrinterSpecs is the
// variant that forces the flag on and passes false.
void TMWPrintObject::ReadPrinterSpecs(bool saveState) {
  FGeometry.ReadPrinterSpecs(saveState);
}

// The counterpart of ReadPrinterSpecs, again without touching PrintingOK; SetPrinterSpecs is the
// variant that does.
void TMWPrintObject::WritePrinterSpecs(bool restoreState) {
  FGeometry.WritePrinterSpecs(restoreState);
}

// The printed pages are replayed at the scale they started with: the program's run decides.
void TMWPrintObject::SetScale(Single scaleFactor) {
  // The test stands before the setter, so when ERunUnderWay is thrown the scale in use is still
  // the old one.
  if (!RunAllows(TRunCommand::ShowPage))
    throw ERunUnderWay();
  FGeometry.SetScale(scaleFactor);
}

// Outside a run too: the paper is read and written as if one were open.
void TMWPrintObject::GetPrinterSpecs() {
  // The rollback object sets PrintingOK to true and puts the previous value back when the scope
  // ends, also when the read throws. Without that, a failed read would leave the flag on, and
  // TextColumnBox would then draw outside a run.
  const QScopedValueRollback printing(FTarget.PrintingOK, true);
  FGeometry.ReadPrinterSpecs(false);
}

void TMWPrintObject::SetPrinterSpecs() {
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement
  // and the flag restored before the write.
  const QScopedValueRollback printing(FTarget.PrintingOK, true);
  FGeometry.WritePrinterSpecs(false);
}

// --- Text (TTextWriter) ----------------------------------------------------------------------

void TMWPrintObject::WriteLine(Single X, Single Y, const QString& text) {
  // TMWText describes its X as inches or a negative marker, so a negative X must be passed on
  // unchanged and not clamped to zero here.
  FText.WriteLine(X, Y, text);
}

void TMWPrintObject::WriteLineCenter(Single Y, const QString& text) {
  FText.WriteLineCenter(Y, text);
}

void TMWPrintObject::WriteLineRight(Single Y, const QString& text) {
  FText.WriteLineRight(Y, text);
}

// The column number is a Word, so a negative number is converted before this call can see it: -1
// arrives as 65535. TextColumnBox takes a signed number and checks it instead.
void TMWPrintObject::WriteLineColumn(Word columnNumber, Single Y, const QString& text) {
  FText.WriteLineColumn(columnNumber, Y, text);
}

void TMWPrintObject::WriteLineColumnCenter(Word columnNumber, Single Y, const QString& text) {
  FText.WriteLineColumnCenter(columnNumber, Y, text);
}

void TMWPrintObject::WriteLineColumnRight(Word columnNumber, Single Y, const QString& text) {
  FText.WriteLineColumnRight(columnNumber, Y, text);
}

// FText holds the page-break callback from the constructor, so it is able to start a new page
// while this call is running. The two flags at the end are neighbours of the same type, and
// exchanging them compiles.
void TMWPrintObject::WriteLineWrap(Single XL, Single XR, Single Y, const QString& text, bool keepY,
                                   bool samePage) {
  FText.WriteLineWrap(XL, XR, Y, text, keepY, samePage);
}

void TMWPrintObject::WriteLineColumnWrap(Word columnNumber, Single Y, const QString& text,
                                         bool keepY, bool samePage) {
  FText.WriteLineColumnWrap(columnNumber, Y, text, keepY, samePage);
}

// The spans are views and own nothing, so the arrays behind them must stay alive and unchanged
// until the call returns. Each is forwarded with its own length; the lengths are not compared at
// this level.
void TMWPrintObject::WriteLineColumnArray(Single Y, std::span<const std::int32_t> cols,
                                          std::span<const std::int32_t> justif,
                                          std::span<const QString> strings, bool keepY,
                                          bool samePage) {
  FText.WriteLineColumnArray(Y, cols, justif, strings, keepY, samePage);
}

void TMWPrintObject::SetFontInformation(const QString& name, Word size,
                                        gdi::vcl::TFontStyles style) {
  FText.SetFontInformation(name, size, style);
}

void TMWPrintObject::SetFontInfo(const gdi::vcl::TFont& font) {
  FText.SetFontInfo(font);
}

void TMWPrintObject::SetFontColor(gdi::vcl::TColor color) {
  FText.SetFontColor(color);
}

gdi::vcl::TColor TMWPrintObject::GetFontColor() {
  return FText.GetFontColor();
}

void TMWPrintObject::SaveCurrentFont() {
  FText.SaveCurrentFont();
}

void TMWPrintObject::RestoreCurrentFont() {
  FText.RestoreCurrentFont();
}

QString TMWPrintObject::GetFontName() {
  return FText.GetFontName();
}

Word TMWPrintObject::GetFontSize() {
  return FText.GetFontSize();
}

gdi::vcl::TFontStyles TMWPrintObject::GetFontStyle() {
  return FText.GetFontStyle();
}

std::int32_t TMWPrintObject::GetTextWidth(const QString& text) {
  return FText.GetTextWidth(text);
}

Single TMWPrintObject::GetTextWidthInches(const QString& text) {
  return FText.GetTextWidthInches(text);
}

Single TMWPrintObject::GetTextWidthMM(const QString& text) {
  return FText.GetTextWidthMM(text);
}

// --- Headers, footers and page numbers (TPageFurniture) --------------------------------------

bool TMWPrintObject::PrintPageNumbers() const {
  return FFurniture.PrintPageNumbers();
}

void TMWPrintObject::SetPrintPageNumbers(bool value) {
  FFurniture.SetPrintPageNumbers(value);
}

bool TMWPrintObject::GetShowTotalPages() const {
  return FFurniture.GetShowTotalPages();
}

void TMWPrintObject::SetShowTotalPages(bool value) {
  FFurniture.SetShowTotalPages(value);
}

// The font is given by name, size and style, with no colour argument. SetHeaderInfo takes a
// complete TFont, which has a colour of its own.
void TMWPrintObject::SetHeaderInformation(std::int32_t Line, Single YPosition, const QString& Text,
                                          Word Alignment, const QString& FontName, Word FontSize,
                                          gdi::vcl::TFontStyles FontStyle) {
  FFurniture.SetHeaderInformation(Line, YPosition, Text, Alignment, FontName, FontSize, FontStyle);
}

void TMWPrintObject::SetFooterInformation(std::int32_t Line, Single YPosition, const QString& Text,
                                          Word Alignment, const QString& FontName, Word FontSize,
                                          gdi::vcl::TFontStyles FontStyle) {
  FFurniture.SetFooterInformation(Line, YPosition, Text, Alignment, FontName, FontSize, FontStyle);
}

void TMWPrintObject::SetHeaderInfo(std::int32_t Line, Single YPosition, const QString& Text,
                                   Word Alignment, const gdi::vcl::TFont& Font) {
  FFurniture.SetHeaderInfo(Line, YPosition, Text, Alignment, Font);
}

void TMWPrintObject::SetFooterInfo(std::int32_t Line, Single YPosition, const QString& Text,
                                   Word Alignment, const gdi::vcl::TFont& Font) {
  FFurniture.SetFooterInfo(Line, YPosition, Text, Alignment, Font);
}

// Shading is a Word and is forwarded unconverted, unlike in DrawTextBox, which calls GreyLevel
// itself. SetHeaderDim takes a TColor in the same place, the form in which TMWAreaDim stores it.
void TMWPrintObject::SetHeaderDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                         bool Boxed, Word LineWidth, Word Shading) {
  FFurniture.SetHeaderDimensions(XTop, YTop, XBottom, YBottom, Boxed, LineWidth, Shading);
}

void TMWPrintObject::SetFooterDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                         bool Boxed, Word LineWidth, Word Shading) {
  FFurniture.SetFooterDimensions(XTop, YTop, XBottom, YBottom, Boxed, LineWidth, Shading);
}

void TMWPrintObject::SetHeaderDim(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                  bool Boxed, Word LineWidth, gdi::vcl::TColor Shading) {
  FFurniture.SetHeaderDim(XTop, YTop, XBottom, YBottom, Boxed, LineWidth, Shading);
}

void TMWPrintObject::SetFooterDim(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                  bool Boxed, Word LineWidth, gdi::vcl::TColor Shading) {
  FFurniture.SetFooterDim(XTop, YTop, XBottom, YBottom, Boxed, LineWidth, Shading);
}

// IncludeTotal comes before the font here, whereas the constructor of TMWPageNumber takes it last;
// mind this when passing arguments from one to the other.
void TMWPrintObject::SetPageNumberInformation(Single YPosition, const QString& Text, Word Alignment,
                                              bool IncludeTotal, const QString& FontName,
                                              Word FontSize, gdi::vcl::TFontStyles FontStyle) {
  FFurniture.SetPageNumberInformation(YPosition, Text, Alignment, IncludeTotal, FontName, FontSize,
                                      FontStyle);
}

void TMWPrintObject::SetPageNumberInfo(Single YPosition, const QString& Text, Word Alignment,
                                       bool IncludeTotal, const gdi::vcl::TFont& Font) {
  FFurniture.SetPageNumberInfo(YPosition, Text, Alignment, IncludeTotal, Font);
}

void TMWPrintObject::WriteHeader() {
  FFurniture.WriteHeader();
}

void TMWPrintObject::WriteFooter() {
  FFurniture.WriteFooter();
}

void TMWPrintObject::WritePageNumber() {
  FFurniture.WritePageNumber();
}

std::int32_t TMWPrintObject::GetPageNumber() {
  return FFurniture.GetPageNumber();
}

// Forwards to a different method than GetPageNumber does, so the two names are not aliases and
// should not be merged on the strength of their names.
std::int32_t TMWPrintObject::CurrentPageNumber() {
  return FFurniture.CurrentPageNumber();
}

// --- Graphics (TGraphicsPainter) -------------------------------------------------------------

void TMWPrintObject::SetPenColor(gdi::vcl::TColor color) {
  FGraphics.SetPenColor(color);
}

void TMWPrintObject::SetPenStyle(gdi::vcl::TPenStyle style) {
  FGraphics.SetPenStyle(style);
}

void TMWPrintObject::SetPenMode(gdi::vcl::TPenMode mode) {
  FGraphics.SetPenMode(mode);
}

void TMWPrintObject::SetPenWidth(std::int32_t width) {
  FGraphics.SetPenWidth(width);
}

// A Word, where SetPenWidth takes a signed 32-bit number: the two setters accept different ranges
// and reach different methods of FGraphics.
void TMWPrintObject::SetLineWidth(Word width) {
  FGraphics.SetLineWidth(width);
}

void TMWPrintObject::SetBrushStyle(gdi::vcl::TBrushStyle style) {
  FGraphics.SetBrushStyle(style);
}

void TMWPrintObject::SetBrushColor(gdi::vcl::TColor color) {
  FGraphics.SetBrushColor(color);
}

gdi::vcl::TColor TMWPrintObject::GetBrushColor() {
  return FGraphics.GetBrushColor();
}

gdi::vcl::TColor TMWPrintObject::GetPenColor() {
  return FGraphics.GetPenColor();
}

gdi::vcl::TPenStyle TMWPrintObject::GetPenStyle() {
  return FGraphics.GetPenStyle();
}

gdi::vcl::TPenMode TMWPrintObject::GetPenMode() {
  return FGraphics.GetPenMode();
}

std::int32_t TMWPrintObject::GetPenWidth() {
  return FGraphics.GetPenWidth();
}

Word TMWPrintObject::GetLineWidth() {
  return FGraphics.GetLineWidth();
}

gdi::vcl::TBrushStyle TMWPrintObject::GetBrushStyle() {
  return FGraphics.GetBrushStyle();
}

void TMWPrintObject::DrawLine(Single TopX, Single TopY, Single BottomX, Single BottomY,
                              Word LineWidth) {
  FGraphics.DrawLine(TopX, TopY, BottomX, BottomY, LineWidth);
}

void TMWPrintObject::DrawBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                             Word LineWidth) {
  FGraphics.DrawBox(XTop, YTop, XBottom, YBottom, LineWidth);
}

// The Word is passed on as it is; DrawBoxShade, one letter shorter, takes a TColor instead.
void TMWPrintObject::DrawBoxShaded(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                   Word LineWidth, Word Shading) {
  FGraphics.DrawBoxShaded(XTop, YTop, XBottom, YBottom, LineWidth, Shading);
}

void TMWPrintObject::DrawBoxShade(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                  Word LineWidth, gdi::vcl::TColor Shading) {
  FGraphics.DrawBoxShade(XTop, YTop, XBottom, YBottom, LineWidth, Shading);
}

void TMWPrintObject::MoveTo(Single X1, Single Y1) {
  FGraphics.MoveTo(X1, Y1);
}

// Only the end point is given. The line starts where the pen stands, so the order of MoveTo and
// LineTo calls matters.
void TMWPrintObject::LineTo(Single X1, Single Y1) {
  FGraphics.LineTo(X1, Y1);
}

// The arguments are two opposite corners of the surrounding box, as TMWTwoPointShape keeps them,
// not a centre and radii.
void TMWPrintObject::Ellipse(Single X1, Single Y1, Single X2, Single Y2) {
  FGraphics.Ellipse(X1, Y1, X2, Y2);
}

void TMWPrintObject::FillRect(Single X1, Single Y1, Single X2, Single Y2) {
  FGraphics.FillRect(X1, Y1, X2, Y2);
}

void TMWPrintObject::FrameRect(Single X1, Single Y1, Single X2, Single Y2) {
  FGraphics.FrameRect(X1, Y1, X2, Y2);
}

// The first two points are corners of the bounding box; the third and fourth give the start and
// end rays. Exchanging the last two therefore selects a different arc, not the same one.
void TMWPrintObject::Arc(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3,
                         Single X4, Single Y4) {
  FGraphics.Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TMWPrintObject::Pie(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3,
                         Single X4, Single Y4) {
  FGraphics.Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TMWPrintObject::FloodFill(Single X, Single Y, gdi::vcl::TColor Color,
                               gdi::vcl::TFillStyle FillStyle) {
  FGraphics.FloodFill(X, Y, Color, FillStyle);
}

// The values alternate X and Y, so a point takes two of them. TMWPolygon has room for 100 values,
// that is 50 points, and is declared to raise ERangeError beyond that.
void TMWPrintObject::PolyLine(std::span<const Single> Points) {
  FGraphics.PolyLine(Points);
}

// The same flat list as for PolyLine, but for a closed figure, so the first point need not be
// repeated at the end.
void TMWPrintObject::Polygon(std::span<const Single> Points) {
  FGraphics.Polygon(Points);
}

// The width goes before the height. TMWGraphic names its constructor parameters h and w in that
// order, yet its field xHeight holds the width, so go by position and not by name when changing
// this.
void TMWPrintObject::PrintGraphic(Single X, Single Y, Single W, Single H,
                                  const TMWPicture& thePicture) {
  FGraphics.PrintGraphic(X, Y, W, H, thePicture);
}

// A text box needs both the graphics and the text part.
void TMWPrintObject::DrawTextBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                 Word LineWidth, Word Shading, const QString& Text,
                                 std::int32_t Column, Word Alignment) {
  // GreyLevel uses only the low byte: 200 gives RGB(200, 200, 200), and so does 456, which is 256
  // + 200. The test for printing and the check of the column are left to TextColumnBox.
  TextColumnBox(XTop, YTop, XBottom, YBottom, LineWidth, GreyLevel(Shading), Text, Column,
                Alignment);
}

void TMWPrintObject::TextColumnBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                   Word LineWidth, gdi::vcl::TColor Shading, const QString& Text,
                                   std::int32_t Column, Word Alignment) {
  // This comes before the column check, so outside printing even an impossible column is ignored
  // without an error. While printing, -1 or 70000 raises ERangeError in ToWord; a plain cast would
  // have turned 70000 into column 4464.
  if (!FTarget.PrintingOK)
    return;
  // A column that cannot exist fails before anything is drawn.
  const Word column = ToWord(Column);
  // The box is drawn before the text because its shading would otherwise cover the words.
  FGraphics.DrawFramedBox(XTop, YTop, XBottom, YBottom, LineWidth, Shading, true);
  // kCurrentLine stands in for a Y value, so the text's line is not taken from YTop or YBottom;
  // the caller has to set the position to match the box.
  FText.WriteInColumn(column, Alignment, TTextWriter::kCurrentLine, Text);
}

void TMWPrintObject::ClearCanvas(gdi::vcl::TColor color) {
  FGraphics.ClearCanvas(color);
}

// The corners are whole numbers, where DrawBox and FillRect take Singles. A position in inches
// would lose its fraction on the way in: 1.5 arrives as 1.
void TMWPrintObject::ClearCanvasArea(std::int32_t XTop, std::int32_t YTop, std::int32_t XBottom,
                                     std::int32_t YBottom, gdi::vcl::TColor color) {
  FGraphics.ClearCanvasArea(XTop, YTop, XBottom, YBottom, color);
}

}  // namespace quenda::print_object
