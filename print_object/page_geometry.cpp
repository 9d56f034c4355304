// TPageGeometry: conversions, the page measured on the current canvas, margins, the detail area,
// the line position, columns and the paper exchanged with the printer.

#include "print_object/page_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdi/device_context.h"
#include "platform/printing/printer.h"
#include "print_object/print_errors.h"

namespace quenda::print_object {
namespace {

constexpr double kMillimetresPerInch = 25.4;

// Four values as Words, all or none.
void FourWords(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right,
               Word& Top, Word& Bottom, Word& Left, Word& Right) {
  const Word words[] = {ToWord(top), ToWord(bottom), ToWord(left), ToWord(right)};
  Top = words[0];
  Bottom = words[1];
  Left = words[2];
  Right = words[3];
}

// The margins of one axis: `low` a distance from the near edge, `high` the position of the far
// margin line. A pair that does not fit the page, or a value not above 0, falls back to the
// printable edges.
void FitMarginPair(Single& low, Single& high, Single page, Single lowEdge, Single highEdge,
                   bool resetWhenEqual) {
  const Single sum = low + high;
  if (resetWhenEqual ? !(sum < page) : sum > page) {
    low = lowEdge;
    high = highEdge;
  }
  if (low <= 0)
    low = lowEdge;
  if (high <= 0)
    high = highEdge;
}

}  // namespace

TPageGeometry::TPageGeometry(const TPrintTarget& target, printing::TPrinter& printer,
                             TPrintWindows& windows, std::function<void()> newPage)
    : FTarget(target), FPrinter(printer), FWindows(windows), FNewPage(std::move(newPage)) {}

// --- Unit conversions -----------------------------------------------------------------------

Single TPageGeometry::MMToInches(Single mm) const {
  return static_cast<Single>(double{mm} / kMillimetresPerInch);
}

Single TPageGeometry::InchesToMM(Single inches) const {
  return static_cast<Single>(double{inches} * kMillimetresPerInch);
}

std::int32_t TPageGeometry::InchesToPixelsHorizontal(Single inches) const {
  const Single product = static_cast<Single>(FPage.PixelsPerInchHorizontal) * inches * ScaleByValue;
  return TruncToInt32(product);
}

std::int32_t TPageGeometry::InchesToPixelsVertical(Single inches) const {
  const Single product = static_cast<Single>(FPage.PixelsPerInchVertical) * inches * ScaleByValue;
  return TruncToInt32(product);
}

std::int32_t TPageGeometry::MMToPixelsHorizontal(Single mm) const {
  return InchesToPixelsHorizontal(MMToInches(mm));
}

std::int32_t TPageGeometry::MMToPixelsVertical(Single mm) const {
  return InchesToPixelsVertical(MMToInches(mm));
}

Single TPageGeometry::PixelsToInchesHorizontal(std::int32_t pixels) const {
  if (FPage.PixelsPerInchHorizontal == 0)
    throw EDivByZero();
  return static_cast<Single>(static_cast<double>(pixels) / FPage.PixelsPerInchHorizontal);
}

Single TPageGeometry::PixelsToInchesVertical(std::int32_t pixels) const {
  if (FPage.PixelsPerInchVertical == 0)
    throw EDivByZero();
  return static_cast<Single>(static_cast<double>(pixels) / FPage.PixelsPerInchVertical);
}

Single TPageGeometry::PixelsToMMHorizontal(std::int32_t pixels) const {
  return InchesToMM(PixelsToInchesHorizontal(pixels));
}

Single TPageGeometry::PixelsToMMVertical(std::int32_t pixels) const {
  return InchesToMM(PixelsToInchesVertical(pixels));
}

void TPageGeometry::GetPixelsPerInch(Word& X, Word& Y) const {
  const Word x = ToWord(FPage.PixelsPerInchHorizontal);
  Y = ToWord(FPage.PixelsPerInchVertical);
  X = x;
}

void TPageGeometry::GetPixelsPerMM(Word& X, Word& Y) const {
  const Word x = ToWord(TruncToInt32(FPage.PixelsPerInchHorizontal / kMillimetresPerInch));
  Y = ToWord(TruncToInt32(FPage.PixelsPerInchVertical / kMillimetresPerInch));
  X = x;
}

void TPageGeometry::GetPixelsPerPage(Word& X, Word& Y) const {
  const Word x = ToWord(
      CheckedSub(CheckedSub(FPage.TotalPageWidthPixels, FPage.GutterLeft), FPage.GutterRight));
  Y = ToWord(
      CheckedSub(CheckedSub(FPage.TotalPageHeightPixels, FPage.GutterTop), FPage.GutterBottom));
  X = x;
}

void TPageGeometry::GetGutter(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
  FourWords(FPage.GutterTop, FPage.GutterBottom, FPage.GutterLeft, FPage.GutterRight, Top, Bottom,
            Left, Right);
}

void TPageGeometry::GetMargins(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
  FourWords(FPage.TopMargin, FPage.BottomMargin, FPage.LeftMargin, FPage.RightMargin, Top, Bottom,
            Left, Right);
}

void TPageGeometry::SetScale(Single scaleFactor) {
  ScaleByValue = scaleFactor;
  CalculateMeasurements();
}

Single TPageGeometry::ToInches(Single value, TAxis axis) const {
  switch (Measure) {
    case mtMM:
      return MMToInches(value);
    case mtPixels: {
      const std::int32_t pixels = TruncToInt32(value);
      return axis == TAxis::Horizontal ? PixelsToInchesHorizontal(pixels)
                                       : PixelsToInchesVertical(pixels);
    }
    case mtInches:
      break;
  }
  return value;
}

Single TPageGeometry::FromInches(Single inches, TAxis axis) const {
  switch (Measure) {
    case mtMM:
      return InchesToMM(inches);
    case mtPixels:
      return static_cast<Single>(axis == TAxis::Horizontal ? InchesToPixelsHorizontal(inches)
                                                           : InchesToPixelsVertical(inches));
    case mtInches:
      break;
  }
  return inches;
}

Single TPageGeometry::LeftMarginInches() const {
  return PixelsToInchesHorizontal(FPage.LeftMargin);
}

// --- Page geometry --------------------------------------------------------------------------

void TPageGeometry::CalculateMeasurements() {
  const gdi::TDeviceContext& dc = FTarget.Canvas().RequiredHandle();
  const std::int32_t ppiY = dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsY);
  const std::int32_t ppiX = dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsX);
  if (ppiX == 0 || ppiY == 0)
    throw EDivByZero();
  // On the preview and a caller's image the whole page is drawable; paper has its offsets.
  const bool onPaper = !(FTarget.PreviewMode || FTarget.ImagePrinting);
  const std::int32_t gutterLeft = onPaper ? dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalOffsetX) : 0;
  const std::int32_t gutterTop = onPaper ? dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalOffsetY) : 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  if (FTarget.ImagePrinting) {
    w = FPage.RightMargin;
    h = FPage.BottomMargin;
  } else if (FTarget.PreviewMode) {
    const TPreviewSurface* preview = FTarget.PreviewWindow();
    w = preview != nullptr ? preview->GetWidth() : FTarget.ThePrinter->Width();
    h = preview != nullptr ? preview->GetHeight() : FTarget.ThePrinter->Height();
  } else {
    w = dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalWidth);
    h = dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalHeight);
  }
  const std::int32_t gutterRight =
      onPaper ? CheckedSub(CheckedSub(w, gutterLeft), dc.GetDeviceCaps(gdi::TDeviceCap::HorzRes))
              : 0;
  const std::int32_t gutterBottom =
      onPaper ? CheckedSub(CheckedSub(h, gutterTop), dc.GetDeviceCaps(gdi::TDeviceCap::VertRes))
              : 0;
  const std::int32_t bottomLimit = CheckedSub(h, gutterBottom);
  const std::int32_t rightLimit = CheckedSub(w, gutterRight);

  FPage.PixelsPerInchVertical = ppiY;
  FPage.PixelsPerInchHorizontal = ppiX;
  FPage.GutterLeft = gutterLeft;
  FPage.GutterTop = gutterTop;
  FPage.GutterRight = gutterRight;
  FPage.GutterBottom = gutterBottom;
  FPage.TotalPageWidthPixels = w;
  FPage.TotalPageHeightPixels = h;
  FPage.TotalPageWidthInches = PixelsToInchesHorizontal(w);
  FPage.TotalPageHeightInches = PixelsToInchesVertical(h);
  FPage.TopMargin = std::max(FPage.TopMargin, FPage.GutterTop);
  FPage.BottomMargin = std::min(FPage.BottomMargin, bottomLimit);
  FPage.LeftMargin = std::max(FPage.LeftMargin, FPage.GutterLeft);
  FPage.RightMargin = std::min(FPage.RightMargin, rightLimit);
}

void TPageGeometry::MeasurePrintableArea() {
  CalculateMeasurements();
  // The printable area, in inches whatever unit the caller has chosen.
  const MeasureType callerMeasure = Measure;
  Measure = mtInches;
  SetMargins(PixelsToInchesVertical(FPage.GutterTop),
             FPage.TotalPageHeightInches - PixelsToInchesVertical(FPage.GutterBottom),
             PixelsToInchesHorizontal(FPage.GutterLeft),
             FPage.TotalPageWidthInches - PixelsToInchesHorizontal(FPage.GutterRight));
  Measure = callerMeasure;
}

void TPageGeometry::SetMeasure(MeasureType meas) {
  if (FTarget.DryRun)
    FTarget.Pages().StoreMeasure(meas);
  Measure = meas;
}

void TPageGeometry::SetMargins(Single Top, Single Bottom, Single Left, Single Right) {
  if (!FTarget.PrintingOK)
    return;
  if (FTarget.Normalising()) {
    Top = ToInches(Top, TAxis::Vertical);
    Bottom = ToInches(Bottom, TAxis::Vertical);
    Left = ToInches(Left, TAxis::Horizontal);
    Right = ToInches(Right, TAxis::Horizontal);
  }
  if (FTarget.ImagePrinting) {
    // The caller's margins are the image page.
    FPage.TopMargin = InchesToPixelsVertical(Top);
    FPage.BottomMargin = InchesToPixelsVertical(Bottom);
    FPage.LeftMargin = InchesToPixelsHorizontal(Left);
    FPage.RightMargin = InchesToPixelsHorizontal(Right);
    CalculateMeasurements();
    return;
  }
  if (FTarget.DryRun)
    FTarget.Pages().StoreMargins(Top, Bottom, Left, Right);
  const Single gutterLeft = PixelsToInchesHorizontal(FPage.GutterLeft);
  const Single rightEdge = FPage.TotalPageWidthInches - PixelsToInchesHorizontal(FPage.GutterRight);
  const Single gutterTop = PixelsToInchesVertical(FPage.GutterTop);
  const Single bottomEdge =
      FPage.TotalPageHeightInches - PixelsToInchesVertical(FPage.GutterBottom);
  // Left + Right equal to the width passes; Top + Bottom equal to the height already resets.
  FitMarginPair(Left, Right, FPage.TotalPageWidthInches, gutterLeft, rightEdge, false);
  FitMarginPair(Top, Bottom, FPage.TotalPageHeightInches, gutterTop, bottomEdge, true);
  const auto scaled = [this](std::int32_t pixels) {
    return TruncToInt32(static_cast<Single>(pixels) * ScaleByValue);
  };
  const std::int32_t top = std::max(scaled(InchesToPixelsVertical(Top)), FPage.GutterTop);
  const std::int32_t bottom = std::min(scaled(InchesToPixelsVertical(Bottom)),
                                       CheckedSub(FPage.TotalPageHeightPixels, FPage.GutterBottom));
  const std::int32_t left = std::max(scaled(InchesToPixelsHorizontal(Left)), FPage.GutterLeft);
  const std::int32_t right = std::min(scaled(InchesToPixelsHorizontal(Right)),
                                      CheckedSub(FPage.TotalPageWidthPixels, FPage.GutterRight));
  FPage.TopMargin = top;
  FPage.BottomMargin = bottom;
  FPage.LeftMargin = left;
  FPage.RightMargin = right;
}

void TPageGeometry::SetDetailTopBottom(Single Top, Single Bottom) {
  if (!FTarget.PrintingOK)
    return;
  if (FTarget.Normalising()) {
    Top = ToInches(Top, TAxis::Vertical);
    Bottom = ToInches(Bottom, TAxis::Vertical);
  }
  const Single lineHeight = GetLineHeightInches();
  if (FTarget.DryRun)
    FTarget.Pages().StoreDetailArea(Top, Bottom);
  DetailTop = Top;
  DetailBottom = Bottom;
  // One line above the area, so that the first advance lands exactly on its top.
  LastYPosition = Top - lineHeight;
}

Word TPageGeometry::GetLineHeightPixels() {
  const std::int32_t height = FTarget.Canvas().TextHeight(QStringLiteral("A"));
  return ToWord(TruncToInt32(static_cast<Single>(height) / ScaleByValue));
}

Single TPageGeometry::GetLineHeightInches() {
  return PixelsToInchesVertical(GetLineHeightPixels());
}

Single TPageGeometry::GetLineHeightMM() {
  return PixelsToMMVertical(GetLineHeightPixels());
}

std::int32_t TPageGeometry::LinesToPixels(std::int32_t line) {
  if (line <= 0)
    return 0;
  return TruncToInt32(static_cast<double>(GetLineHeightPixels()) * (std::int64_t{line} - 1));
}

std::int32_t TPageGeometry::GetLinesPerPage() {
  const std::int32_t height =
      CheckedSub(CheckedSub(FPage.TotalPageHeightPixels, FPage.GutterTop), FPage.GutterBottom);
  return CheckedDiv(height, GetLineHeightPixels());
}

Word TPageGeometry::GetLinesInDetailArea() {
  return ToWord(
      CheckedDiv(InchesToPixelsVertical(DetailBottom - DetailTop), GetLineHeightPixels()));
}

Word TPageGeometry::GetLinesLeft() {
  if (LastYPosition > DetailBottom)
    return 0;
  const Single lineHeight = GetLineHeightInches();
  if (lineHeight == 0)
    throw EDivByZero();
  return ToWord(TruncToInt32((DetailBottom - LastYPosition) / lineHeight));
}

std::int32_t TPageGeometry::GetColumnsPerLine() {
  const std::int32_t width =
      CheckedSub(CheckedSub(FPage.TotalPageWidthPixels, FPage.GutterLeft), FPage.GutterRight);
  return CheckedDiv(width, FTarget.Canvas().TextWidth(QStringLiteral("B")));
}

// --- Line position ----------------------------------------------------------------------------

Single TPageGeometry::GetYPosition() const {
  return FromInches(LastYPosition, TAxis::Vertical);
}

void TPageGeometry::SetYPosition(Single yPosition) {
  if (!FTarget.PrintingOK)
    return;
  if (FTarget.Normalising())
    yPosition = ToInches(yPosition, TAxis::Vertical);
  if (FTarget.DryRun)
    FTarget.Pages().StoreSetY(yPosition);
  LastYPosition = yPosition;
}

void TPageGeometry::SaveCurrentY() {
  ++CurrentYRecord;
  if (CurrentYRecord >= 1 && CurrentYRecord <= kStackDepth)
    CurrentYPosition[static_cast<std::size_t>(CurrentYRecord - 1)] = LastYPosition;
  if (FTarget.DryRun)
    FTarget.Pages().StoreGeneral(commSaveY);
}

void TPageGeometry::RestoreCurrentY() {
  if (CurrentYRecord >= 1 && CurrentYRecord <= kStackDepth)
    LastYPosition = CurrentYPosition[static_cast<std::size_t>(CurrentYRecord - 1)];
  if (FTarget.DryRun)
    FTarget.Pages().StoreGeneral(commRestoreY);
  if (CurrentYRecord >= 1)
    --CurrentYRecord;
}

void TPageGeometry::SetTopOfPage() {
  if (!FTarget.PrintingOK)
    return;
  if (FTarget.DryRun)
    FTarget.Pages().StoreGeneral(commTopOfPage);
  LastYPosition = DetailTop;
  LastXPosition = LeftMarginInches();
}

void TPageGeometry::PlaceAboveDetailArea() {
  LastYPosition = DetailTop - GetLineHeightInches();
  LastXPosition = LeftMarginInches();
}

void TPageGeometry::ClearPosition() {
  CurrentTab = 0;
  LastYPosition = 0;
  LastXPosition = 0;
}

bool TPageGeometry::BelowDetailArea(Single position) const {
  return FTarget.DryRun && AutoPaging && position > DetailBottom / ScaleByValue;
}

void TPageGeometry::NextLine() {
  if (!FTarget.PrintingOK)
    return;
  const Single lineHeight = GetLineHeightInches();
  LastYPosition += lineHeight;
  // A break when the new line would not end above the bottom of the detail area.
  if (BelowDetailArea(LastYPosition + lineHeight)) {
    FNewPage();
  } else if (FTarget.DryRun) {
    FTarget.Pages().StoreGeneral(commNewLine);
  }
  LastXPosition = LeftMarginInches();
}

void TPageGeometry::NewLines(Word number) {
  if (!FTarget.PrintingOK)
    return;
  for (Word line = 0; line < number; ++line) {
    NextLine();
    // A page break has just put the position on top of the detail area.
    if (std::fabs(LastYPosition - DetailTop) < 0.001f)
      break;
  }
}

void TPageGeometry::SetAutoPaging(bool value) {
  if (FTarget.DryRun)
    FTarget.Pages().StoreGeneral(value ? commAutoPageTrue : commAutoPageFalse);
  AutoPaging = value;
}

void TPageGeometry::SetTab(Single inches) {
  if (!FTarget.PrintingOK)
    return;
  if (FTarget.DryRun)
    FTarget.Pages().StoreTab(inches);
  CurrentTab = inches;
}

// --- Columns ----------------------------------------------------------------------------------

const TColumnRecord& TPageGeometry::Column(Word number) const {
  if (number < 1 || number > kColumnCount)
    throw ERangeError();
  return ColumnInformation[number - 1u];
}

void TPageGeometry::CreateColumn(Word number, Single xPosition, Single length) {
  if (!FTarget.PrintingOK)
    return;
  if (number < 1 || number > kColumnCount) {
    FWindows.ShowError(QStringLiteral("Column value must be between 1 and %1.").arg(kColumnCount));
    return;
  }
  if (FTarget.Normalising()) {
    xPosition = ToInches(xPosition, TAxis::Horizontal);
    length = ToInches(length, TAxis::Horizontal);
  }
  ColumnInformation[number - 1u] = {xPosition, length};
  if (FTarget.DryRun)
    FTarget.Pages().StoreColumn(number, xPosition, length);
}

Single TPageGeometry::GetColumnLeft(Word number) const {
  return Column(number).Position;
}

Single TPageGeometry::GetColumnRight(Word number) const {
  const TColumnRecord& column = Column(number);
  return column.Position + column.Length;
}

// --- Printer settings -------------------------------------------------------------------------

void TPageGeometry::ReadPrinterSpecs(bool saveState) {
  const printing::TPrinterDevice* device = FPrinter.Device();
  if (!FTarget.PrintingOK || device == nullptr)
    return;
  const printing::TDeviceMode mode = device->DeviceMode();
  PrinterColor =
      mode.Has(printing::TDeviceMode::dmColor) && mode.Color == printing::TDeviceMode::kColor;
  if (saveState) {
    OrigPaperSize = mode.PaperSize;
    OrigPaperOrient = mode.Orientation;
    OrigPaperWidth = mode.PaperWidth;
    OrigPaperLength = mode.PaperLength;
    return;
  }
  if (const std::optional<PaperSizes> size = PaperSizeOfCode(mode.PaperSize))
    PaperDimension = *size;
  PageOrientation =
      mode.Orientation == printing::TDeviceMode::kLandscape ? poLandscape : poPortrait;
}

void TPageGeometry::WritePrinterSpecs(bool restoreState) {
  printing::TPrinterDevice* device = FPrinter.Device();
  if (!(FTarget.PrintingOK || restoreState) || device == nullptr)
    return;
  printing::TDeviceMode mode;
  mode.Fields = printing::TDeviceMode::dmOrientation | printing::TDeviceMode::dmPaperSize;
  if (restoreState) {
    // Nothing was saved when no run read the printer.
    if (OrigPaperSize == 0)
      return;
    mode.PaperSize = static_cast<std::int16_t>(OrigPaperSize);
    mode.Orientation = static_cast<std::int16_t>(OrigPaperOrient);
    if (mode.PaperSize == printing::TDeviceMode::kUserDefinedPaper) {
      mode.Fields |= printing::TDeviceMode::dmPaperWidth | printing::TDeviceMode::dmPaperLength;
      mode.PaperWidth = OrigPaperWidth;
      mode.PaperLength = OrigPaperLength;
    }
  } else {
    mode.PaperSize = PaperSizeRow(PaperDimension).Code;
    mode.Orientation = PageOrientation == poLandscape ? printing::TDeviceMode::kLandscape
                                                      : printing::TDeviceMode::kPortrait;
  }
  device->SetDeviceMode(mode);
}

}  // namespace quenda::print_object
