#pragma once

// TMWPrintObject: the line-based report engine. A caller lays a report out line by line in
// inches, millimetres or pixels; while a run records, every step becomes a page command
// (recorded_pages.h), and the recorded pages are later replayed onto the preview image or the
// printer's sheets. Positions are kept in single precision, in inches from the top-left corner
// of the paper, and converted to the pixels of whatever canvas the run draws on.
//
// It prints on the printer object it is given and opens its windows through the print windows it
// is given; by default the program's of both.
//
// Three modes: recording (DryRun, onto the preview surface's page image), replay (the recorded
// commands executed again onto the page image or the printer) and direct image drawing (a
// caller's canvas given in PrinterCanvas receives every operation at once).

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/printing/printer.h"
#include "print_object/graphics_painter.h"
#include "print_object/page_furniture.h"
#include "print_object/page_geometry.h"
#include "print_object/paper_size_table.h"
#include "print_object/preview_surface.h"
#include "print_object/print_target.h"
#include "print_object/print_types.h"
#include "print_object/print_windows.h"
#include "print_object/progress_display.h"
#include "print_object/recorded_pages.h"
#include "print_object/text_writer.h"

namespace quenda::print_object {

class TMWPrintObject {
 public:
  using TNotifyEvent = std::function<void(TMWPrintObject& sender)>;

  static constexpr int kColumnCount = TPageGeometry::kColumnCount;
  static constexpr int kStackDepth = TPageGeometry::kStackDepth;

  // Fired on the page being closed, and once more for the last page.
  TNotifyEvent OnNewPage;
  // Fired on the new page after a page break, one line above the detail area.
  TNotifyEvent AfterNewPage;
  TNotifyEvent OnFirstPage;
  TNotifyEvent OnLastPage;
  TNotifyEvent BeforePrint;
  TNotifyEvent AfterPrint;
  // Fired when the user cancels a run while it records; not while its pages are printed.
  TNotifyEvent OnCancel;

  explicit TMWPrintObject(printing::TPrinter& printer = printing::TPrinter::Global(),
                          TPrintWindows& windows = PrintWindows());
  TMWPrintObject(const TMWPrintObject&) = delete;
  TMWPrintObject& operator=(const TMWPrintObject&) = delete;
  ~TMWPrintObject();

  // --- Published settings -----------------------------------------------------------------
  bool AutomaticPaging() const { return FGeometry.AutomaticPaging(); }
  void SetAutomaticPaging(bool value) { FGeometry.SetAutomaticPaging(value); }
  MeasureType Measurement() const { return FGeometry.Measurement(); }
  void SetMeasurement(MeasureType value) { FGeometry.SetMeasurement(value); }
  TPrinterOrientation Orientation() const { return FGeometry.Orientation(); }
  void SetOrientation(TPrinterOrientation orient) { FGeometry.SetOrientation(orient); }
  PaperSizes PaperSize() const { return FGeometry.PaperSize(); }
  void SetPaperSize(PaperSizes size) { FGeometry.SetPaperSize(size); }
  bool Transparent() const { return FText.Transparent(); }
  void SetTransparent(bool value) { FText.SetTransparent(value); }
  bool Preview() const { return ActualPreview; }
  void SetPreview(bool value) { ActualPreview = value; }
  QString Title() const { return DocumentTitle; }
  void SetTitle(const QString& value) { DocumentTitle = value; }
  // A caller's canvas: set before Start, the run draws on it at once and records nothing.
  gdi::vcl::TCanvas* PrinterCanvas() const { return FTarget.ImageCanvas; }
  void SetPrinterCanvas(gdi::vcl::TCanvas* canvas) { FTarget.ImageCanvas = canvas; }
  bool PrintingStatus() const { return FTarget.PrintingOK; }
  bool ShowProgress() const { return UseProgress; }
  void SetShowProgress(bool value) { UseProgress = value; }
  // Printing asks for the printer and the pages first.
  bool ShowPrintDialog() const { return ShowDialog; }
  void SetShowPrintDialog(bool value) { ShowDialog = value; }
  // The progress window shows a Cancel button while the run records.
  bool ShowCancelBtn() const { return ShowCancel; }
  void SetShowCancelBtn(bool value) { ShowCancel = value; }
  Word ProgressBarMax() const { return ProgressMax; }
  void SetProgressBarMax(Word value) { ProgressMax = value; }
  // The step of Increment.
  Word ProgressBarInc() const { return ProgressInc; }
  void SetProgressBarInc(Word value) { ProgressInc = value; }
  gdi::vcl::TColor ProgressFormColor() const { return BarFormColor; }
  void SetProgressFormColor(gdi::vcl::TColor value) { BarFormColor = value; }
  gdi::vcl::TColor ProgressTextColor() const { return BarTextColor; }
  void SetProgressTextColor(gdi::vcl::TColor value) { BarTextColor = value; }
  // The preview's first zoom step.
  Percentages StartPercent() const { return PreviewPercent; }
  void SetStartPercent(Percentages value) { PreviewPercent = value; }

  // --- Print run ----------------------------------------------------------------------------
  void Start();
  void NewPage();
  // Finishes the last page, shows the recorded pages (Preview) or prints them, then ends the
  // run and gives the printer its own paper back.
  void Quit();
  void Abort();
  // The Cancel button of the run's progress: on Yes the run stops at its next layout step, or
  // printing after the current page.
  void OnCancelPrint();
  // Prints pages FromPage..ToPage of the recorded document on the selected printer.
  void PrintFromPreview();
  // Replays the commands of `page` onto the current canvas as page number `pageNumber`.
  void PrintPage(const TMWPageList& page, std::int32_t pageNumber);
  // Replays onto `current` (the preview's page image).
  void SetPrnPrinter(gdi::vcl::TBitmap& current);

  // --- Progress and the caller's canvas ----------------------------------------------------
  // The progress window's maximum from now on; ERangeError beyond a Word.
  void SetProgressMax(std::int32_t max);
  // While the run goes on with its progress showing: the bar advances by `x`, or by
  // ProgressBarInc, or is set to `x`.
  void IncBar(std::int32_t x);
  void Increment();
  void UpdateBar(std::int32_t x);
  // Direct image drawing only: fills the page up to the right and bottom margins, or the
  // rectangle given in the caller's unit, with `color`, the brush keeping its own colour.
  void ClearCanvas(gdi::vcl::TColor color);
  void ClearCanvasArea(std::int32_t XTop, std::int32_t YTop, std::int32_t XBottom,
                       std::int32_t YBottom, gdi::vcl::TColor color);

  // --- Unit conversions ---------------------------------------------------------------------
  Single MMToInches(Single mm) const { return FGeometry.MMToInches(mm); }
  Single InchesToMM(Single inches) const { return FGeometry.InchesToMM(inches); }
  std::int32_t InchesToPixelsHorizontal(Single inches) const {
    return FGeometry.InchesToPixelsHorizontal(inches);
  }
  std::int32_t InchesToPixelsVertical(Single inches) const {
    return FGeometry.InchesToPixelsVertical(inches);
  }
  std::int32_t MMToPixelsHorizontal(Single mm) const { return FGeometry.MMToPixelsHorizontal(mm); }
  std::int32_t MMToPixelsVertical(Single mm) const { return FGeometry.MMToPixelsVertical(mm); }
  Single PixelsToInchesHorizontal(std::int32_t pixels) const {
    return FGeometry.PixelsToInchesHorizontal(pixels);
  }
  Single PixelsToInchesVertical(std::int32_t pixels) const {
    return FGeometry.PixelsToInchesVertical(pixels);
  }
  Single PixelsToMMHorizontal(std::int32_t pixels) const {
    return FGeometry.PixelsToMMHorizontal(pixels);
  }
  Single PixelsToMMVertical(std::int32_t pixels) const {
    return FGeometry.PixelsToMMVertical(pixels);
  }
  void GetPixelsPerInch(Word& X, Word& Y) const { FGeometry.GetPixelsPerInch(X, Y); }
  void GetPixelsPerMM(Word& X, Word& Y) const { FGeometry.GetPixelsPerMM(X, Y); }
  void GetPixelsPerPage(Word& X, Word& Y) const { FGeometry.GetPixelsPerPage(X, Y); }
  void GetGutter(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
    FGeometry.GetGutter(Top, Bottom, Left, Right);
  }
  // The margin lines in device pixels, each measured from the top-left corner of the paper.
  void GetMargins(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
    FGeometry.GetMargins(Top, Bottom, Left, Right);
  }
  Single GetScale() const { return FGeometry.GetScale(); }
  void SetScale(Single scaleFactor);

  // --- Page geometry and position -------------------------------------------------------------
  void CalculateMeasurements() { FGeometry.CalculateMeasurements(); }
  void SetMeasure(MeasureType meas) { FGeometry.SetMeasure(meas); }
  // Top and Left are distances from the top and left edges, Bottom and Right the positions of
  // the bottom and right margin lines; all in the caller's unit.
  void SetMargins(Single Top, Single Bottom, Single Left, Single Right) {
    FGeometry.SetMargins(Top, Bottom, Left, Right);
  }
  void SetDetailTopBottom(Single Top, Single Bottom) { FGeometry.SetDetailTopBottom(Top, Bottom); }
  Word GetLineHeightPixels() { return FGeometry.GetLineHeightPixels(); }
  Single GetLineHeightInches() { return FGeometry.GetLineHeightInches(); }
  Single GetLineHeightMM() { return FGeometry.GetLineHeightMM(); }
  std::int32_t LinesToPixels(std::int32_t line) { return FGeometry.LinesToPixels(line); }
  std::int32_t GetLinesPerPage() { return FGeometry.GetLinesPerPage(); }
  Word GetLinesInDetailArea() { return FGeometry.GetLinesInDetailArea(); }
  Word GetLinesLeft() { return FGeometry.GetLinesLeft(); }
  std::int32_t GetColumnsPerLine() { return FGeometry.GetColumnsPerLine(); }
  Single GetYPosition() const { return FGeometry.GetYPosition(); }
  void SetYPosition(Single yPosition) { FGeometry.SetYPosition(yPosition); }
  void SaveCurrentY() { FGeometry.SaveCurrentY(); }
  void RestoreCurrentY() { FGeometry.RestoreCurrentY(); }
  void SetTopOfPage() { FGeometry.SetTopOfPage(); }
  void NextLine() { FGeometry.NextLine(); }
  void NewLines(Word number) { FGeometry.NewLines(number); }
  void SetAutoPaging(bool value) { FGeometry.SetAutoPaging(value); }
  void ReadPrinterSpecs(bool saveState) { FGeometry.ReadPrinterSpecs(saveState); }
  void WritePrinterSpecs(bool restoreState) { FGeometry.WritePrinterSpecs(restoreState); }
  void GetPrinterSpecs();
  void SetPrinterSpecs();

  // --- Text ---------------------------------------------------------------------------------
  // X −1 continues after the previous text, any other negative X is the left margin; Y −1 is
  // the next line and −2 the current one.
  void WriteLine(Single X, Single Y, const QString& text) { FText.WriteLine(X, Y, text); }
  void WriteLineCenter(Single Y, const QString& text) { FText.WriteLineCenter(Y, text); }
  void WriteLineRight(Single Y, const QString& text) { FText.WriteLineRight(Y, text); }
  void WriteLineColumn(Word columnNumber, Single Y, const QString& text) {
    FText.WriteLineColumn(columnNumber, Y, text);
  }
  void WriteLineColumnCenter(Word columnNumber, Single Y, const QString& text) {
    FText.WriteLineColumnCenter(columnNumber, Y, text);
  }
  void WriteLineColumnRight(Word columnNumber, Single Y, const QString& text) {
    FText.WriteLineColumnRight(columnNumber, Y, text);
  }
  void WriteLineWrap(Single XL, Single XR, Single Y, const QString& text, bool keepY,
                     bool samePage) {
    FText.WriteLineWrap(XL, XR, Y, text, keepY, samePage);
  }
  void WriteLineColumnWrap(Word columnNumber, Single Y, const QString& text, bool keepY,
                           bool samePage) {
    FText.WriteLineColumnWrap(columnNumber, Y, text, keepY, samePage);
  }
  // One table row: cell i is text `strings[i]` in column `cols[i]`, aligned by `justif[i]`
  // (0 left, 1 centre, 2 right).
  void WriteLineColumnArray(Single Y, std::span<const std::int32_t> cols,
                            std::span<const std::int32_t> justif, std::span<const QString> strings,
                            bool keepY, bool samePage) {
    FText.WriteLineColumnArray(Y, cols, justif, strings, keepY, samePage);
  }
  void CreateColumn(Word number, Single xPosition, Single length) {
    FGeometry.CreateColumn(number, xPosition, length);
  }
  Single GetColumnLeft(Word number) const { return FGeometry.GetColumnLeft(number); }
  Single GetColumnRight(Word number) const { return FGeometry.GetColumnRight(number); }
  void SetTab(Single inches) { FGeometry.SetTab(inches); }
  void SetFontInformation(const QString& name, Word size, gdi::vcl::TFontStyles style) {
    FText.SetFontInformation(name, size, style);
  }
  void SetFontInfo(const gdi::vcl::TFont& font) { FText.SetFontInfo(font); }
  void SetFontColor(gdi::vcl::TColor color) { FText.SetFontColor(color); }
  gdi::vcl::TColor GetFontColor() { return FText.GetFontColor(); }
  void SaveCurrentFont() { FText.SaveCurrentFont(); }
  void RestoreCurrentFont() { FText.RestoreCurrentFont(); }
  // The brush paints the background of texts that are not transparent.
  void SetBrushColor(gdi::vcl::TColor color) { FGraphics.SetBrushColor(color); }
  gdi::vcl::TColor GetBrushColor() { return FGraphics.GetBrushColor(); }
  QString GetFontName() { return FText.GetFontName(); }
  Word GetFontSize() { return FText.GetFontSize(); }
  gdi::vcl::TFontStyles GetFontStyle() { return FText.GetFontStyle(); }
  std::int32_t GetTextWidth(const QString& text) { return FText.GetTextWidth(text); }
  Single GetTextWidthInches(const QString& text) { return FText.GetTextWidthInches(text); }
  Single GetTextWidthMM(const QString& text) { return FText.GetTextWidthMM(text); }

  // --- Headers, footers and page numbers -----------------------------------------------------
  static constexpr int kAreaLines = TPageFurniture::kAreaLines;
  static constexpr int kMaxAreaText = TPageFurniture::kMaxAreaText;

  bool PrintPageNumbers() const { return FFurniture.PrintPageNumbers(); }
  void SetPrintPageNumbers(bool value) { FFurniture.SetPrintPageNumbers(value); }
  bool GetShowTotalPages() const { return FFurniture.GetShowTotalPages(); }
  void SetShowTotalPages(bool value) { FFurniture.SetShowTotalPages(value); }
  // Line 1..10 of the header or footer; the font takes the canvas font's colour.
  void SetHeaderInformation(std::int32_t Line, Single YPosition, const QString& Text,
                            Word Alignment, const QString& FontName, Word FontSize,
                            gdi::vcl::TFontStyles FontStyle) {
    FFurniture.SetHeaderInformation(Line, YPosition, Text, Alignment, FontName, FontSize,
                                    FontStyle);
  }
  void SetFooterInformation(std::int32_t Line, Single YPosition, const QString& Text,
                            Word Alignment, const QString& FontName, Word FontSize,
                            gdi::vcl::TFontStyles FontStyle) {
    FFurniture.SetFooterInformation(Line, YPosition, Text, Alignment, FontName, FontSize,
                                    FontStyle);
  }
  void SetHeaderInfo(std::int32_t Line, Single YPosition, const QString& Text, Word Alignment,
                     const gdi::vcl::TFont& Font) {
    FFurniture.SetHeaderInfo(Line, YPosition, Text, Alignment, Font);
  }
  void SetFooterInfo(std::int32_t Line, Single YPosition, const QString& Text, Word Alignment,
                     const gdi::vcl::TFont& Font) {
    FFurniture.SetFooterInfo(Line, YPosition, Text, Alignment, Font);
  }
  // `Shading` is a grey level 0..255.
  void SetHeaderDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                           Word LineWidth, Word Shading) {
    FFurniture.SetHeaderDimensions(XTop, YTop, XBottom, YBottom, Boxed, LineWidth, Shading);
  }
  void SetFooterDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                           Word LineWidth, Word Shading) {
    FFurniture.SetFooterDimensions(XTop, YTop, XBottom, YBottom, Boxed, LineWidth, Shading);
  }
  // The same with a colour; records nothing.
  void SetHeaderDim(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                    Word LineWidth, gdi::vcl::TColor Shading) {
    FFurniture.SetHeaderDim(XTop, YTop, XBottom, YBottom, Boxed, LineWidth, Shading);
  }
  void SetFooterDim(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                    Word LineWidth, gdi::vcl::TColor Shading) {
    FFurniture.SetFooterDim(XTop, YTop, XBottom, YBottom, Boxed, LineWidth, Shading);
  }
  void SetPageNumberInformation(Single YPosition, const QString& Text, Word Alignment,
                                bool IncludeTotal, const QString& FontName, Word FontSize,
                                gdi::vcl::TFontStyles FontStyle) {
    FFurniture.SetPageNumberInformation(YPosition, Text, Alignment, IncludeTotal, FontName,
                                        FontSize, FontStyle);
  }
  void SetPageNumberInfo(Single YPosition, const QString& Text, Word Alignment, bool IncludeTotal,
                         const gdi::vcl::TFont& Font) {
    FFurniture.SetPageNumberInfo(YPosition, Text, Alignment, IncludeTotal, Font);
  }
  void WriteHeader() { FFurniture.WriteHeader(); }
  void WriteFooter() { FFurniture.WriteFooter(); }
  void WritePageNumber() { FFurniture.WritePageNumber(); }
  // −1 outside a run and in direct image drawing.
  std::int32_t GetPageNumber() { return FFurniture.GetPageNumber(); }
  std::int32_t CurrentPageNumber() { return FFurniture.CurrentPageNumber(); }

  // --- Graphics -----------------------------------------------------------------------------
  // Lines, boxes and pictures take the caller's unit; the shapes take pixels of the recording
  // surface (the screen's resolution) after conversion, scaled to the target when drawn.
  void SetPenColor(gdi::vcl::TColor color) { FGraphics.SetPenColor(color); }
  void SetPenStyle(gdi::vcl::TPenStyle style) { FGraphics.SetPenStyle(style); }
  void SetPenMode(gdi::vcl::TPenMode mode) { FGraphics.SetPenMode(mode); }
  void SetPenWidth(std::int32_t width) { FGraphics.SetPenWidth(width); }
  // `width` in printer pixels, shrunk to the preview's scale.
  void SetLineWidth(Word width) { FGraphics.SetLineWidth(width); }
  void SetBrushStyle(gdi::vcl::TBrushStyle style) { FGraphics.SetBrushStyle(style); }
  gdi::vcl::TColor GetPenColor() { return FGraphics.GetPenColor(); }
  gdi::vcl::TPenStyle GetPenStyle() { return FGraphics.GetPenStyle(); }
  gdi::vcl::TPenMode GetPenMode() { return FGraphics.GetPenMode(); }
  std::int32_t GetPenWidth() { return FGraphics.GetPenWidth(); }
  Word GetLineWidth() { return FGraphics.GetLineWidth(); }
  gdi::vcl::TBrushStyle GetBrushStyle() { return FGraphics.GetBrushStyle(); }
  void DrawLine(Single TopX, Single TopY, Single BottomX, Single BottomY, Word LineWidth) {
    FGraphics.DrawLine(TopX, TopY, BottomX, BottomY, LineWidth);
  }
  void DrawBox(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth) {
    FGraphics.DrawBox(XTop, YTop, XBottom, YBottom, LineWidth);
  }
  // A box filled with the grey level `Shading` (0 black .. 255 white).
  void DrawBoxShaded(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                     Word Shading) {
    FGraphics.DrawBoxShaded(XTop, YTop, XBottom, YBottom, LineWidth, Shading);
  }
  void DrawBoxShade(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                    gdi::vcl::TColor Shading) {
    FGraphics.DrawBoxShade(XTop, YTop, XBottom, YBottom, LineWidth, Shading);
  }
  // A grey box with `Text` in report column `Column` on the current line, aligned by
  // `Alignment` (0 left, 1 centre, 2 right, anything else no text).
  void DrawTextBox(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                   Word Shading, const QString& Text, std::int32_t Column, Word Alignment);
  void TextColumnBox(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                     gdi::vcl::TColor Shading, const QString& Text, std::int32_t Column,
                     Word Alignment);
  void MoveTo(Single X1, Single Y1) { FGraphics.MoveTo(X1, Y1); }
  void LineTo(Single X1, Single Y1) { FGraphics.LineTo(X1, Y1); }
  void Ellipse(Single X1, Single Y1, Single X2, Single Y2) { FGraphics.Ellipse(X1, Y1, X2, Y2); }
  void FillRect(Single X1, Single Y1, Single X2, Single Y2) { FGraphics.FillRect(X1, Y1, X2, Y2); }
  void FrameRect(Single X1, Single Y1, Single X2, Single Y2) {
    FGraphics.FrameRect(X1, Y1, X2, Y2);
  }
  void Arc(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3, Single X4, Single Y4) {
    FGraphics.Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  }
  void Pie(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3, Single X4, Single Y4) {
    FGraphics.Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  }
  void FloodFill(Single X, Single Y, gdi::vcl::TColor Color, gdi::vcl::TFillStyle FillStyle) {
    FGraphics.FloodFill(X, Y, Color, FillStyle);
  }
  // X and Y alternating, at most 100 values; an odd last value is ignored.
  void PolyLine(std::span<const Single> Points) { FGraphics.PolyLine(Points); }
  void Polygon(std::span<const Single> Points) { FGraphics.Polygon(Points); }
  // −1 (in inches) for X or Y centres the picture, for W or H takes its control's own size.
  void PrintGraphic(Single X, Single Y, Single W, Single H, const TMWPicture& thePicture) {
    FGraphics.PrintGraphic(X, Y, W, H, thePicture);
  }

 private:
  gdi::vcl::TCanvas& TheCanvas() { return FTarget.Canvas(); }
  bool Normalising() const { return FTarget.Normalising(); }
  void ClearReportSettings();
  // Ends a run of direct image drawing; false for a run of another kind.
  bool EndImageDrawing();
  // What ending any recorded run leaves: no document, no preview, the printer's own paper.
  void EndRun();
  // Start's work once the run is this object's.
  void OpenRun();
  // Gives the run up: another may start.
  void LeaveRun();
  void SetPreviewMode(bool value);
  // The print dialog: the pages to print and the printer's settings; false when cancelled.
  bool SetPrintOptions();
  // Opens the progress window; `printing` for printing the recorded pages, else recording.
  void OpenProgress(bool printing);
  void CloseProgress();
  bool ProgressShowing() const { return FTarget.PrintingOK && BarShowing; }
  void FillCanvasRect(const gdi::TRect& rect, gdi::vcl::TColor color);
  void ReplayCommand(const TMWPrintCommand& command);

  // Collaborators.
  printing::TPrinter& FPrinter;
  TPrintWindows& FWindows;

  TPrintTarget FTarget;
  TPageGeometry FGeometry;
  TTextWriter FText;
  TGraphicsPainter FGraphics;
  TPageFurniture FFurniture;

  // Run.
  bool ActualPreview = false;
  // The recorded pages are being printed: cancelling then fires no OnCancel.
  bool PrintingInternal = false;
  QString DocumentTitle;
  bool ShowDialog = true;
  Percentages PreviewPercent = P6_Full;

  // Progress.
  std::unique_ptr<TProgressDisplay> ProgressBar;
  bool UseProgress = true;
  bool ShowCancel = false;
  bool BarShowing = false;
  Word ProgressMax = 100;
  Word ProgressInc = 1;
  gdi::vcl::TColor BarFormColor = gdi::vcl::clInfoBk;
  gdi::vcl::TColor BarTextColor = gdi::vcl::clBlack;
};

}  // namespace quenda::print_object
