#pragma once

// TPageGeometry: where on the paper a report stands. It owns the caller's unit and the scale,
// the paper and its exchange with the printer, the page's pixels, gutters and margins, the
// detail area, the line position with its stack, the tab, automatic paging and the report
// columns. Everything that turns a caller's coordinate into a device pixel goes through it, so
// text, graphics and the page furniture agree on one page.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/printing/printer.h"
#include "print_object/paper_size_table.h"
#include "print_object/print_target.h"
#include "print_object/print_types.h"
#include "print_object/print_windows.h"

namespace quenda::print_object {

enum class TAxis { Horizontal, Vertical };

// A report column: left edge and width, inches.
struct TColumnRecord {
  Single Position = 0;
  Single Length = 0;
};

// The page on the current canvas, in its device pixels; the margins are the margin lines
// measured from the top-left corner of the paper.
struct TPageMetrics {
  std::int32_t PixelsPerInchVertical = 0;
  std::int32_t PixelsPerInchHorizontal = 0;
  std::int32_t TotalPageWidthPixels = 0;
  std::int32_t TotalPageHeightPixels = 0;
  Single TotalPageHeightInches = 0;
  Single TotalPageWidthInches = 0;
  std::int32_t GutterLeft = 0;
  std::int32_t GutterRight = 0;
  std::int32_t GutterTop = 0;
  std::int32_t GutterBottom = 0;
  std::int32_t TopMargin = 0;
  std::int32_t BottomMargin = 0;
  std::int32_t LeftMargin = 0;
  std::int32_t RightMargin = 0;
};

class TPageGeometry {
 public:
  static constexpr int kColumnCount = 20;
  static constexpr int kStackDepth = 10;

  // `newPage` breaks the page when automatic paging runs past the detail area.
  TPageGeometry(const TPrintTarget& target, printing::TPrinter& printer, TPrintWindows& windows,
                std::function<void()> newPage);
  TPageGeometry(const TPageGeometry&) = delete;
  TPageGeometry& operator=(const TPageGeometry&) = delete;

  // --- Settings, as set: nothing recorded -------------------------------------------------
  bool AutomaticPaging() const { return AutoPaging; }
  void SetAutomaticPaging(bool value) { AutoPaging = value; }
  MeasureType Measurement() const { return Measure; }
  void SetMeasurement(MeasureType value) { Measure = value; }
  TPrinterOrientation Orientation() const { return PageOrientation; }
  void SetOrientation(TPrinterOrientation orient) { PageOrientation = orient; }
  PaperSizes PaperSize() const { return PaperDimension; }
  void SetPaperSize(PaperSizes size) { PaperDimension = size; }
  Single GetScale() const { return ScaleByValue; }
  // A run starts at the scale of 1.
  void ResetScale() { ScaleByValue = 1.0f; }
  void SetScale(Single scaleFactor);
  // The printer prints colour (as read with the paper).
  bool IsColor() const { return PrinterColor; }
  const TPageMetrics& Page() const { return FPage; }

  // --- Unit conversions ---------------------------------------------------------------------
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
  void GetMargins(Word& Top, Word& Bottom, Word& Left, Word& Right) const;
  // A value in the caller's unit as inches, and back.
  Single ToInches(Single value, TAxis axis) const;
  Single FromInches(Single inches, TAxis axis) const;
  Single LeftMarginInches() const;

  // --- Page and detail area -----------------------------------------------------------------
  void CalculateMeasurements();
  // The measurements of a new run's canvas, with the margins on its printable area.
  void MeasurePrintableArea();
  void SetMeasure(MeasureType meas);
  void SetMargins(Single Top, Single Bottom, Single Left, Single Right);
  void SetDetailTopBottom(Single Top, Single Bottom);
  Single DetailBottomInches() const { return DetailBottom; }
  Word GetLineHeightPixels();
  Single GetLineHeightInches();
  Single GetLineHeightMM();
  std::int32_t LinesToPixels(std::int32_t line);
  std::int32_t GetLinesPerPage();
  Word GetLinesInDetailArea();
  Word GetLinesLeft();
  std::int32_t GetColumnsPerLine();

  // --- Line position ------------------------------------------------------------------------
  Single GetYPosition() const;
  void SetYPosition(Single yPosition);
  // The position in inches, as text moves it: nothing recorded.
  Single LineY() const { return LastYPosition; }
  void MoveLineY(Single inches) { LastYPosition = inches; }
  Single LineX() const { return LastXPosition; }
  void MoveLineX(Single inches) { LastXPosition = inches; }
  void SaveCurrentY();
  void RestoreCurrentY();
  void SetTopOfPage();
  // The position a new page starts from: one line above the detail area, at the left margin.
  void PlaceAboveDetailArea();
  // No tab and the position at the corner, as a run starts.
  void ClearPosition();
  // A line ending at `position` (inches) would leave the detail area of a page being recorded
  // with automatic paging.
  bool BelowDetailArea(Single position) const;
  void NextLine();
  void NewLines(Word number);
  void SetAutoPaging(bool value);
  Single Tab() const { return CurrentTab; }
  void SetTab(Single inches);

  // --- Columns ------------------------------------------------------------------------------
  void CreateColumn(Word number, Single xPosition, Single length);
  // ERangeError outside 1..kColumnCount.
  const TColumnRecord& Column(Word number) const;
  Single GetColumnLeft(Word number) const;
  Single GetColumnRight(Word number) const;
  void ClearColumns() { ColumnInformation.fill({}); }

  // --- Printer settings -----------------------------------------------------------------------
  void ReadPrinterSpecs(bool saveState);
  void WritePrinterSpecs(bool restoreState);

 private:
  const TPrintTarget& FTarget;
  printing::TPrinter& FPrinter;
  TPrintWindows& FWindows;
  std::function<void()> FNewPage;

  TPageMetrics FPage;
  Single LastYPosition = 0;
  Single LastXPosition = 0;
  bool AutoPaging = false;
  Single CurrentTab = 0;
  std::array<Single, kStackDepth> CurrentYPosition{};
  std::int32_t CurrentYRecord = 0;
  Single DetailTop = 0;
  Single DetailBottom = 0;
  Single ScaleByValue = 1.0f;
  MeasureType Measure = mtInches;
  TPrinterOrientation PageOrientation = poPortrait;
  PaperSizes PaperDimension = PAPER_LETTER;
  std::array<TColumnRecord, kColumnCount> ColumnInformation{};
  // The printer's own paper, put back when the run ends; a user-defined paper keeps its size.
  std::int32_t OrigPaperSize = 0;
  std::int32_t OrigPaperOrient = 0;
  std::int16_t OrigPaperWidth = 0;
  std::int16_t OrigPaperLength = 0;
  bool PrinterColor = false;
};

}  // namespace quenda::print_object
