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
//
// The work is done by parts it owns, each with its own state: the page geometry, the text, the
// graphics, the page furniture (headers, footers, page number) and the run, over one print
// target (the current canvas and the run's mode). This class keeps the public names and forwards
// each to its part, block by block; the few that need two parts, or the program's run, it does
// itself.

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
#include "print_object/report_run.h"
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

  // --- Published settings, each kept by its part ---------------------------------------------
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
  bool Preview() const { return FRunner.Preview(); }
  void SetPreview(bool value) { FRunner.SetPreview(value); }
  QString Title() const { return FRunner.Title(); }
  void SetTitle(const QString& value) { FRunner.SetTitle(value); }
  // A caller's canvas: set before Start, the run draws on it at once and records nothing.
  gdi::vcl::TCanvas* PrinterCanvas() const { return FTarget.ImageCanvas; }
  void SetPrinterCanvas(gdi::vcl::TCanvas* canvas) { FTarget.ImageCanvas = canvas; }
  bool PrintingStatus() const { return FTarget.PrintingOK; }
  bool ShowProgress() const { return FRunner.ShowProgress(); }
  void SetShowProgress(bool value) { FRunner.SetShowProgress(value); }
  // Printing asks for the printer and the pages first.
  bool ShowPrintDialog() const { return FRunner.ShowPrintDialog(); }
  void SetShowPrintDialog(bool value) { FRunner.SetShowPrintDialog(value); }
  // The progress window shows a Cancel button while the run records.
  bool ShowCancelBtn() const { return FRunner.ShowCancelBtn(); }
  void SetShowCancelBtn(bool value) { FRunner.SetShowCancelBtn(value); }
  Word ProgressBarMax() const { return FRunner.ProgressBarMax(); }
  void SetProgressBarMax(Word value) { FRunner.SetProgressBarMax(value); }
  // The step of Increment.
  Word ProgressBarInc() const { return FRunner.ProgressBarInc(); }
  void SetProgressBarInc(Word value) { FRunner.SetProgressBarInc(value); }
  gdi::vcl::TColor ProgressFormColor() const { return FRunner.ProgressFormColor(); }
  void SetProgressFormColor(gdi::vcl::TColor value) { FRunner.SetProgressFormColor(value); }
  gdi::vcl::TColor ProgressTextColor() const { return FRunner.ProgressTextColor(); }
  void SetProgressTextColor(gdi::vcl::TColor value) { FRunner.SetProgressTextColor(value); }
  // The preview's first zoom step.
  Percentages StartPercent() const { return FRunner.StartPercent(); }
  void SetStartPercent(Percentages value) { FRunner.SetStartPercent(value); }

  // --- Print run (TReportRun) ----------------------------------------------------------------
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

  // --- Progress (TReportRun) -----------------------------------------------------------------
  // The progress window's maximum from now on; ERangeError beyond a Word.
  void SetProgressMax(std::int32_t max);
  // While the run goes on with its progress showing: the bar advances by `x`, or by
  // ProgressBarInc, or is set to `x`.
  void IncBar(std::int32_t x);
  void Increment();
  void UpdateBar(std::int32_t x);

  // --- Unit conversions (TPageGeometry) ------------------------------------------------------
  Single MMToInches(Single mm) const;
  Single InchesToMM(Single inches) const;
  std::int32_t InchesToPixelsHorizontal(Single inches) const;
  std::int32_t InchesToPixelsVertical(Single inches) const;
  std::int32_t MMToPixelsHorizontal(Single mm) const;
  std::int32_t MMToPixelsVertical(Single mm) const;
  Single PixelsToInchesHorizontal(std::int32_t pixels) const;
  Single PixelsToInchesVertical(std::int32_t pixels) const;
  Single PixelsToMMHorizontal(std::int32_t pixels) const;
  Single PixelsToMMVertical(std::int32_t pixels) const;
  void GetPixelsPerInch(Word& X, Word& Y) const;
  void GetPixelsPerMM(Word& X, Word& Y) const;
  void GetPixelsPerPage(Word& X, Word& Y) const;
  void GetGutter(Word& Top, Word& Bottom, Word& Left, Word& Right) const;
  // The margin lines in device pixels, each measured from the top-left corner of the paper.
  void GetMargins(Word& Top, Word& Bottom, Word& Left, Word& Right) const;
  Single GetScale() const;
  void SetScale(Single scaleFactor);

  // --- Page geometry, position and columns (TPageGeometry) -----------------------------------
  void CalculateMeasurements();
  void SetMeasure(MeasureType meas);
  // Top and Left are distances from the top and left edges, Bottom and Right the positions of
  // the bottom and right margin lines; all in the caller's unit.
  void SetMargins(Single Top, Single Bottom, Single Left, Single Right);
  void SetDetailTopBottom(Single Top, Single Bottom);
  Word GetLineHeightPixels();
  Single GetLineHeightInches();
  Single GetLineHeightMM();
  std::int32_t LinesToPixels(std::int32_t line);
  std::int32_t GetLinesPerPage();
  Word GetLinesInDetailArea();
  Word GetLinesLeft();
  std::int32_t GetColumnsPerLine();
  Single GetYPosition() const;
  void SetYPosition(Single yPosition);
  void SaveCurrentY();
  void RestoreCurrentY();
  void SetTopOfPage();
  void NextLine();
  void NewLines(Word number);
  void SetAutoPaging(bool value);
  void CreateColumn(Word number, Single xPosition, Single length);
  Single GetColumnLeft(Word number) const;
  Single GetColumnRight(Word number) const;
  void SetTab(Single inches);
  void ReadPrinterSpecs(bool saveState);
  void WritePrinterSpecs(bool restoreState);
  void GetPrinterSpecs();
  void SetPrinterSpecs();

  // --- Text (TTextWriter) --------------------------------------------------------------------
  // X −1 continues after the previous text, any other negative X is the left margin; Y −1 is
  // the next line and −2 the current one.
  void WriteLine(Single X, Single Y, const QString& text);
  void WriteLineCenter(Single Y, const QString& text);
  void WriteLineRight(Single Y, const QString& text);
  void WriteLineColumn(Word columnNumber, Single Y, const QString& text);
  void WriteLineColumnCenter(Word columnNumber, Single Y, const QString& text);
  void WriteLineColumnRight(Word columnNumber, Single Y, const QString& text);
  void WriteLineWrap(Single XL, Single XR, Single Y, const QString& text, bool keepY,
                     bool samePage);
  void WriteLineColumnWrap(Word columnNumber, Single Y, const QString& text, bool keepY,
                           bool samePage);
  // One table row: cell i is text `strings[i]` in column `cols[i]`, aligned by `justif[i]`
  // (0 left, 1 centre, 2 right).
  void WriteLineColumnArray(Single Y, std::span<const std::int32_t> cols,
                            std::span<const std::int32_t> justif, std::span<const QString> strings,
                            bool keepY, bool samePage);
  void SetFontInformation(const QString& name, Word size, gdi::vcl::TFontStyles style);
  void SetFontInfo(const gdi::vcl::TFont& font);
  void SetFontColor(gdi::vcl::TColor color);
  gdi::vcl::TColor GetFontColor();
  void SaveCurrentFont();
  void RestoreCurrentFont();
  QString GetFontName();
  Word GetFontSize();
  gdi::vcl::TFontStyles GetFontStyle();
  std::int32_t GetTextWidth(const QString& text);
  Single GetTextWidthInches(const QString& text);
  Single GetTextWidthMM(const QString& text);

  // --- Headers, footers and page numbers (TPageFurniture) ------------------------------------
  static constexpr int kAreaLines = TPageFurniture::kAreaLines;
  static constexpr int kMaxAreaText = TPageFurniture::kMaxAreaText;

  bool PrintPageNumbers() const;
  void SetPrintPageNumbers(bool value);
  bool GetShowTotalPages() const;
  void SetShowTotalPages(bool value);
  // Line 1..10 of the header or footer; the font takes the canvas font's colour.
  void SetHeaderInformation(std::int32_t Line, Single YPosition, const QString& Text,
                            Word Alignment, const QString& FontName, Word FontSize,
                            gdi::vcl::TFontStyles FontStyle);
  void SetFooterInformation(std::int32_t Line, Single YPosition, const QString& Text,
                            Word Alignment, const QString& FontName, Word FontSize,
                            gdi::vcl::TFontStyles FontStyle);
  void SetHeaderInfo(std::int32_t Line, Single YPosition, const QString& Text, Word Alignment,
                     const gdi::vcl::TFont& Font);
  void SetFooterInfo(std::int32_t Line, Single YPosition, const QString& Text, Word Alignment,
                     const gdi::vcl::TFont& Font);
  // `Shading` is a grey level 0..255.
  void SetHeaderDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                           Word LineWidth, Word Shading);
  void SetFooterDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                           Word LineWidth, Word Shading);
  // The same with a colour; records nothing.
  void SetHeaderDim(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                    Word LineWidth, gdi::vcl::TColor Shading);
  void SetFooterDim(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                    Word LineWidth, gdi::vcl::TColor Shading);
  void SetPageNumberInformation(Single YPosition, const QString& Text, Word Alignment,
                                bool IncludeTotal, const QString& FontName, Word FontSize,
                                gdi::vcl::TFontStyles FontStyle);
  void SetPageNumberInfo(Single YPosition, const QString& Text, Word Alignment, bool IncludeTotal,
                         const gdi::vcl::TFont& Font);
  void WriteHeader();
  void WriteFooter();
  void WritePageNumber();
  // −1 outside a run and in direct image drawing.
  std::int32_t GetPageNumber();
  std::int32_t CurrentPageNumber();

  // --- Graphics (TGraphicsPainter) -----------------------------------------------------------
  // Lines, boxes and pictures take the caller's unit; the shapes take pixels of the recording
  // surface (the screen's resolution) after conversion, scaled to the target when drawn.
  void SetPenColor(gdi::vcl::TColor color);
  void SetPenStyle(gdi::vcl::TPenStyle style);
  void SetPenMode(gdi::vcl::TPenMode mode);
  void SetPenWidth(std::int32_t width);
  // `width` in printer pixels, shrunk to the preview's scale.
  void SetLineWidth(Word width);
  void SetBrushStyle(gdi::vcl::TBrushStyle style);
  // The brush paints the background of texts that are not transparent.
  void SetBrushColor(gdi::vcl::TColor color);
  gdi::vcl::TColor GetBrushColor();
  gdi::vcl::TColor GetPenColor();
  gdi::vcl::TPenStyle GetPenStyle();
  gdi::vcl::TPenMode GetPenMode();
  std::int32_t GetPenWidth();
  Word GetLineWidth();
  gdi::vcl::TBrushStyle GetBrushStyle();
  void DrawLine(Single TopX, Single TopY, Single BottomX, Single BottomY, Word LineWidth);
  void DrawBox(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth);
  // A box filled with the grey level `Shading` (0 black .. 255 white).
  void DrawBoxShaded(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                     Word Shading);
  void DrawBoxShade(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                    gdi::vcl::TColor Shading);
  // A grey box with `Text` in report column `Column` on the current line, aligned by
  // `Alignment` (0 left, 1 centre, 2 right, anything else no text).
  void DrawTextBox(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                   Word Shading, const QString& Text, std::int32_t Column, Word Alignment);
  void TextColumnBox(Single XTop, Single YTop, Single XBottom, Single YBottom, Word LineWidth,
                     gdi::vcl::TColor Shading, const QString& Text, std::int32_t Column,
                     Word Alignment);
  void MoveTo(Single X1, Single Y1);
  void LineTo(Single X1, Single Y1);
  void Ellipse(Single X1, Single Y1, Single X2, Single Y2);
  void FillRect(Single X1, Single Y1, Single X2, Single Y2);
  void FrameRect(Single X1, Single Y1, Single X2, Single Y2);
  void Arc(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3, Single X4, Single Y4);
  void Pie(Single X1, Single Y1, Single X2, Single Y2, Single X3, Single Y3, Single X4, Single Y4);
  void FloodFill(Single X, Single Y, gdi::vcl::TColor Color, gdi::vcl::TFillStyle FillStyle);
  // X and Y alternating, at most 100 values; an odd last value is ignored.
  void PolyLine(std::span<const Single> Points);
  void Polygon(std::span<const Single> Points);
  // −1 (in inches) for X or Y centres the picture, for W or H takes its control's own size.
  void PrintGraphic(Single X, Single Y, Single W, Single H, const TMWPicture& thePicture);
  // Direct image drawing only: fills the page up to the right and bottom margins, or the
  // rectangle given in the caller's unit, with `color`, the brush keeping its own colour.
  void ClearCanvas(gdi::vcl::TColor color);
  void ClearCanvasArea(std::int32_t XTop, std::int32_t YTop, std::int32_t XBottom,
                       std::int32_t YBottom, gdi::vcl::TColor color);

 private:
  // Tells the caller what the run did, through the event of that name.
  void Fire(TRunEvent event);
  const TNotifyEvent& Handler(TRunEvent event) const;

  // The parts, each given the narrow references it needs, in the order they are built.
  TPrintTarget FTarget;
  TPageGeometry FGeometry;
  TTextWriter FText;
  TGraphicsPainter FGraphics;
  TPageFurniture FFurniture;
  TReportRun FRunner;
};

}  // namespace quenda::print_object
