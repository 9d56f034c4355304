// TMWPrintObject: units, page geometry, margins, the detail area, the line position and its
// stack, automatic paging, and the paper settings exchanged with the printer.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/gdi/device_context.h"
#include "platform/printing/printer.h"
#include "print_object/print_errors.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"

namespace quenda::print_object {
namespace {

constexpr double kMillimetresPerInch = 25.4;

// Runs `body` with `flag` forced to `value`, putting the flag back however `body` ends.
template <class Body>
void WithFlag(bool& flag, bool value, Body&& body) {
  // The old value is kept rather than assuming false, so a flag that was already true, as it can
  // be during a run, is still true afterwards.
  const bool saved = flag;
  flag = value;
  // The catch puts the flag back before passing the exception on; without it a failing body would
  // leave the flag forced for the calls that follow.
  try {
    body();
  } catch (...) {
    flag = saved;
    throw;
  }
  flag = saved;
}

// Four values as Words, all or none.
void FourWords(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right,
               Word& Top, Word& Bottom, Word& Left, Word& Right) {
  // All four conversions finish in the array before the first output is written, so one that
  // throws leaves the caller's variables as they were.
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
  // The two axes differ only when the sum equals the page. With page 8.5, low 1 and high 7.5 the
  // pair is kept if resetWhenEqual is false and replaced by both edges if it is true.
  if (resetWhenEqual ? !(sum < page) : sum > page) {
    low = lowEdge;
    high = highEdge;
  }
  // Each value is also tested alone, because a pair can pass the sum test with one of them at 0 or
  // below. Low 0 and high 7 on a page of 8.5 keeps the 7 and moves low to lowEdge.
  if (low <= 0)
    low = lowEdge;
  if (high <= 0)
    high = highEdge;
}

}  // namespace

// --- Unit conversions -----------------------------------------------------------------------

Single TMWPrintObject::MMToInches(Single mm) const {
  return static_cast<Single>(double{mm} / kMillimetresPerInch);
}

Single TMWPrintObject::InchesToMM(Single inches) const {
  return static_cast<Single>(double{inches} * kMillimetresPerInch);
}

// Applies the scale as well as the resolution, then cuts the fraction: 2 inches at 300 pixels per
// inch and scale 0.5 give 300 pixels. PixelsToInchesHorizontal divides by the resolution alone, so
// the two are inverses only at scale 1.
std::int32_t TMWPrintObject::InchesToPixelsHorizontal(Single inches) const {
  const Single product = static_cast<Single>(PixelsPerInchHorizontal) * inches * ScaleByValue;
  return TruncToInt32(product);
}

std::int32_t TMWPrintObject::InchesToPixelsVertical(Single inches) const {
  const Single product = static_cast<Single>(PixelsPerInchVertical) * inches * ScaleByValue;
  return TruncToInt32(product);
}

// Goes through inches so that scale and truncation are applied in one place; 25.4 mm gives the
// same pixels as 1 inch.
std::int32_t TMWPrintObject::MMToPixelsHorizontal(Single mm) const {
  return InchesToPixelsHorizontal(MMToInches(mm));
}

std::int32_t TMWPrintObject::MMToPixelsVertical(Single mm) const {
  return InchesToPixelsVertical(MMToInches(mm));
}

// Takes unscaled pixels: 450 at 300 per inch are 1.5 inches. A resolution of 0 throws instead of
// producing an infinite position.
Single TMWPrintObject::PixelsToInchesHorizontal(std::int32_t pixels) const {
  if (PixelsPerInchHorizontal == 0)
    throw EDivByZero();
  return static_cast<Single>(static_cast<double>(pixels) / PixelsPerInchHorizontal);
}

Single TMWPrintObject::PixelsToInchesVertical(std::int32_t pixels) const {
  if (PixelsPerInchVertical == 0)
    throw EDivByZero();
  return static_cast<Single>(static_cast<double>(pixels) / PixelsPerInchVertical);
}

Single TMWPrintObject::PixelsToMMHorizontal(std::int32_t pixels) const {
  return InchesToMM(PixelsToInchesHorizontal(pixels));
}

Single TMWPrintObject::PixelsToMMVertical(std::int32_t pixels) const {
  return InchesToMM(PixelsToInchesVertical(pixels));
}

// X is converted into a local first and written last, so a conversion that throws leaves both
// outputs untouched. GetPixelsPerMM and GetPixelsPerPage do the same.
void TMWPrintObject::GetPixelsPerInch(Word& X, Word& Y) const {
  const Word x = ToWord(PixelsPerInchHorizontal);
  Y = ToWord(PixelsPerInchVertical);
  X = x;
}

// Whole pixels only: 300 per inch is 11.81 per millimetre and comes back as 11. Multiplying this
// by a length adds up the loss, so lengths should go through MMToPixelsHorizontal or
// MMToPixelsVertical.
void TMWPrintObject::GetPixelsPerMM(Word& X, Word& Y) const {
  const Word x = ToWord(TruncToInt32(PixelsPerInchHorizontal / kMillimetresPerInch));
  Y = ToWord(TruncToInt32(PixelsPerInchVertical / kMillimetresPerInch));
  X = x;
}

// The drawable size, without the gutters. Where the gutters are 0, as on the preview, this is the
// whole page.
void TMWPrintObject::GetPixelsPerPage(Word& X, Word& Y) const {
  const Word x = ToWord(CheckedSub(CheckedSub(TotalPageWidthPixels, GutterLeft), GutterRight));
  Y = ToWord(CheckedSub(CheckedSub(TotalPageHeightPixels, GutterTop), GutterBottom));
  X = x;
}

void TMWPrintObject::GetGutter(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
  FourWords(GutterTop, GutterBottom, GutterLeft, GutterRight, Top, Bottom, Left, Right);
}

void TMWPrintObject::GetMargins(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
  FourWords(TopMargin, BottomMargin, LeftMargin, RightMargin, Top, Bottom, Left, Right);
}

void TMWPrintObject::SetScale(Single scaleFactor) {
  // The printed pages are replayed at the scale they started with.
  if (!RunAllows(TRunCommand::ShowPage))
    throw ERunUnderWay();
  // Margins set earlier are not worked out again for the new scale; CalculateMeasurements only
  // clamps their pixel values to the page.
  ScaleByValue = scaleFactor;
  CalculateMeasurements();
}

// Brings a value in the caller's unit to the inches that positions are kept in. Pixels lose their
// fraction first, so 150.9 at 300 per inch becomes 0.5 inch. The axis matters for pixels only,
// since the two resolutions may differ.
Single TMWPrintObject::ToInches(Single value, TAxis axis) const {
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

Single TMWPrintObject::FromInches(Single inches, TAxis axis) const {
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

Single TMWPrintObject::LeftMarginInches() const {
  return PixelsToInchesHorizontal(LeftMargin);
}

// --- Page geometry --------------------------------------------------------------------------

void TMWPrintObject::CalculateMeasurements() {
  // Everything is read and computed into locals before the first field is assigned, so a zero
  // resolution or a failed subtraction leaves the previous geometry whole.
  const gdi::TDeviceContext& dc = TheCanvas().RequiredHandle();
  const std::int32_t ppiY = dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsY);
  const std::int32_t ppiX = dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsX);
  if (ppiX == 0 || ppiY == 0)
    throw EDivByZero();
  // On the preview and a caller's image the whole page is drawable; paper has its offsets.
  const bool onPaper = !(PreviewMode || ImagePrinting);
  const std::int32_t gutterLeft = onPaper ? dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalOffsetX) : 0;
  const std::int32_t gutterTop = onPaper ? dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalOffsetY) : 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  // An image page has no size of its own: it ends at the right and bottom margins, which therefore
  // must be set before this runs. The clamping at the end then leaves those two unchanged.
  if (ImagePrinting) {
    w = RightMargin;
    h = BottomMargin;
  } else if (PreviewMode) {
    // Without a preview surface the printer's page size stands in for it.
    const TPreviewSurface* preview = PrintRun().PreviewWindow.get();
    w = preview != nullptr ? preview->GetWidth() : ThePrinter->Width();
    h = preview != nullptr ? preview->GetHeight() : ThePrinter->Height();
  } else {
    w = dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalWidth);
    h = dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalHeight);
  }
  // The far gutter is what remains of the sheet after the near offset and the printable width:
  // 2480 wide, offset 50 and 2380 printable leave 50 on the right.
  const std::int32_t gutterRight =
      onPaper ? CheckedSub(CheckedSub(w, gutterLeft), dc.GetDeviceCaps(gdi::TDeviceCap::HorzRes))
              : 0;
  const std::int32_t gutterBottom =
      onPaper ? CheckedSub(CheckedSub(h, gutterTop), dc.GetDeviceCaps(gdi::TDeviceCap::VertRes))
              : 0;
  const std::int32_t bottomLimit = CheckedSub(h, gutterBottom);
  const std::int32_t rightLimit = CheckedSub(w, gutterRight);

  PixelsPerInchVertical = ppiY;
  PixelsPerInchHorizontal = ppiX;
  GutterLeft = gutterLeft;
  GutterTop = gutterTop;
  GutterRight = gutterRight;
  GutterBottom = gutterBottom;
  TotalPageWidthPixels = w;
  TotalPageHeightPixels = h;
  // These conversions divide by the resolution fields, so they must come after those have been
  // assigned.
  TotalPageWidthInches = PixelsToInchesHorizontal(w);
  TotalPageHeightInches = PixelsToInchesVertical(h);
  // Margins are only ever moved inwards here. A top margin of 0 with a gutter of 60 becomes 60,
  // while moving to a larger page does not widen margins that were clamped before.
  TopMargin = std::max(TopMargin, GutterTop);
  BottomMargin = std::min(BottomMargin, bottomLimit);
  LeftMargin = std::max(LeftMargin, GutterLeft);
  RightMargin = std::min(RightMargin, rightLimit);
}

// Changes only how later values are read and reported. Positions already kept in inches stay
// valid, so the same line is simply reported in the new unit.
void TMWPrintObject::SetMeasure(MeasureType meas) {
  if (DryRun)
    RecordedPages().StoreMeasure(meas);
  Measure = meas;
}

void TMWPrintObject::SetMargins(Single Top, Single Bottom, Single Left, Single Right) {
  if (!PrintingOK)
    return;
  // Conversion comes before recording, so the stored command holds inches. When Normalising is
  // false the values are used as inches as they stand.
  if (Normalising()) {
    Top = ToInches(Top, TAxis::Vertical);
    Bottom = ToInches(Bottom, TAxis::Vertical);
    Left = ToInches(Left, TAxis::Horizontal);
    Right = ToInches(Right, TAxis::Horizontal);
  }
  if (ImagePrinting) {
    // The caller's margins are the image page.
    TopMargin = InchesToPixelsVertical(Top);
    BottomMargin = InchesToPixelsVertical(Bottom);
    LeftMargin = InchesToPixelsHorizontal(Left);
    RightMargin = InchesToPixelsHorizontal(Right);
    // Must follow the four assignments, because the page size of an image is taken from its right
    // and bottom margins.
    CalculateMeasurements();
    return;
  }
  if (DryRun)
    RecordedPages().StoreMargins(Top, Bottom, Left, Right);
  // The printable edges in inches, in the form FitMarginPair expects: near edges as distances, far
  // edges as positions.
  const Single gutterLeft = PixelsToInchesHorizontal(GutterLeft);
  const Single rightEdge = TotalPageWidthInches - PixelsToInchesHorizontal(GutterRight);
  const Single gutterTop = PixelsToInchesVertical(GutterTop);
  const Single bottomEdge = TotalPageHeightInches - PixelsToInchesVertical(GutterBottom);
  // Left + Right equal to the width passes; Top + Bottom equal to the height already resets.
  FitMarginPair(Left, Right, TotalPageWidthInches, gutterLeft, rightEdge, false);
  FitMarginPair(Top, Bottom, TotalPageHeightInches, gutterTop, bottomEdge, true);
  const auto scaled = [this](std::int32_t pixels) {
    return TruncToInt32(static_cast<Single>(pixels) * ScaleByValue);
  };
  // Near margins take the larger value and far margins the smaller, so no margin line lies outside
  // the printable area even when the requested one does.
  const std::int32_t top = std::max(scaled(InchesToPixelsVertical(Top)), GutterTop);
  const std::int32_t bottom = std::min(scaled(InchesToPixelsVertical(Bottom)),
                                       CheckedSub(TotalPageHeightPixels, GutterBottom));
  const std::int32_t left = std::max(scaled(InchesToPixelsHorizontal(Left)), GutterLeft);
  const std::int32_t right = std::min(scaled(InchesToPixelsHorizontal(Right)),
                                      CheckedSub(TotalPageWidthPixels, GutterRight));
  // Assigned only once all four are known, so a conversion that throws cannot leave a mix of old
  // and new margins.
  TopMargin = top;
  BottomMargin = bottom;
  LeftMargin = left;
  RightMargin = right;
}

void TMWPrintObject::SetDetailTopBottom(Single Top, Single Bottom) {
  if (!PrintingOK)
    return;
  if (Normalising()) {
    Top = ToInches(Top, TAxis::Vertical);
    Bottom = ToInches(Bottom, TAxis::Vertical);
  }
  // Measured with the current font, before anything is recorded or changed. A font of another
  // height chosen afterwards makes the first advance miss the top of the area.
  const Single lineHeight = GetLineHeightInches();
  if (DryRun)
    RecordedPages().StoreDetailArea(Top, Bottom);
  DetailTop = Top;
  DetailBottom = Bottom;
  // One line above the area, so that the first advance lands exactly on its top.
  LastYPosition = Top - lineHeight;
}

// The measured height is divided by the scale, giving the unscaled pixels that
// PixelsToInchesVertical expects: 40 pixels measured at scale 0.5 count as 80. The height follows
// the canvas's current font, so line counts change with it.
Word TMWPrintObject::GetLineHeightPixels() {
  const std::int32_t height = TheCanvas().TextHeight(QStringLiteral("A"));
  return ToWord(TruncToInt32(static_cast<Single>(height) / ScaleByValue));
}

Single TMWPrintObject::GetLineHeightInches() {
  return PixelsToInchesVertical(GetLineHeightPixels());
}

Single TMWPrintObject::GetLineHeightMM() {
  return PixelsToMMVertical(GetLineHeightPixels());
}

std::int32_t TMWPrintObject::LinesToPixels(std::int32_t line) {
  if (line <= 0)
    return 0;
  return TruncToInt32(static_cast<double>(GetLineHeightPixels()) * (std::int64_t{line} - 1));
}

// Counts whole lines over the printable height, not the detail area: 3380 pixels with lines of 50
// give 67.
std::int32_t TMWPrintObject::GetLinesPerPage() {
  const std::int32_t height =
      CheckedSub(CheckedSub(TotalPageHeightPixels, GutterTop), GutterBottom);
  return CheckedDiv(height, GetLineHeightPixels());
}

Word TMWPrintObject::GetLinesInDetailArea() {
  return ToWord(
      CheckedDiv(InchesToPixelsVertical(DetailBottom - DetailTop), GetLineHeightPixels()));
}

Word TMWPrintObject::GetLinesLeft() {
  // Returning here keeps a negative count from reaching ToWord.
  if (LastYPosition > DetailBottom)
    return 0;
  const Single lineHeight = GetLineHeightInches();
  if (lineHeight == 0)
    throw EDivByZero();
  // Counts the line at the current position too: at 9.5 with the bottom at 10 and lines of 0.25
  // the answer is 2, and a partial line is dropped.
  return ToWord(TruncToInt32((DetailBottom - LastYPosition) / lineHeight));
}

// An estimate based on the width of one letter; with a proportional font the number of characters
// that fit depends on the text.
std::int32_t TMWPrintObject::GetColumnsPerLine() {
  const std::int32_t width = CheckedSub(CheckedSub(TotalPageWidthPixels, GutterLeft), GutterRight);
  return CheckedDiv(width, TheCanvas().TextWidth(QStringLiteral("B")));
}

// --- Line position ----------------------------------------------------------------------------

Single TMWPrintObject::GetYPosition() const {
  return FromInches(LastYPosition, TAxis::Vertical);
}

// Does not compare the position with the detail area, so it never breaks the page itself; the next
// NextLine does that. The horizontal position is left alone.
void TMWPrintObject::SetYPosition(Single yPosition) {
  if (!PrintingOK)
    return;
  if (Normalising())
    yPosition = ToInches(yPosition, TAxis::Vertical);
  if (DryRun)
    RecordedPages().StoreSetY(yPosition);
  LastYPosition = yPosition;
}

void TMWPrintObject::SaveCurrentY() {
  // The counter goes up even when the stack is full and nothing can be stored, so that each later
  // restore still pairs with its own save.
  ++CurrentYRecord;
  if (CurrentYRecord >= 1 && CurrentYRecord <= kStackDepth)
    CurrentYPosition[static_cast<std::size_t>(CurrentYRecord - 1)] = LastYPosition;
  if (DryRun)
    RecordedPages().StoreGeneral(commSaveY);
}

void TMWPrintObject::RestoreCurrentY() {
  // Beyond kStackDepth the position stays where it is and only the counter goes down, after which
  // the stored levels are restored correctly. With nothing saved the position is also kept, and
  // the counter never falls below 0.
  if (CurrentYRecord >= 1 && CurrentYRecord <= kStackDepth)
    LastYPosition = CurrentYPosition[static_cast<std::size_t>(CurrentYRecord - 1)];
  if (DryRun)
    RecordedPages().StoreGeneral(commRestoreY);
  if (CurrentYRecord >= 1)
    --CurrentYRecord;
}

void TMWPrintObject::SetTopOfPage() {
  if (!PrintingOK)
    return;
  if (DryRun)
    RecordedPages().StoreGeneral(commTopOfPage);
  // This is the top line itself, not one line above it as after SetDetailTopBottom, so a NextLine
  // from here goes to the second line.
  LastYPosition = DetailTop;
  LastXPosition = LeftMarginInches();
}

// Breaks are decided only while recording; a replay must not add its own. Positions are unscaled,
// so the bottom is divided by the scale: 10 inches at scale 0.5 allows positions up to 20, which
// land at 10 once converted to pixels.
bool TMWPrintObject::BelowDetailArea(Single position) {
  return DryRun && AutoPaging && position > DetailBottom / ScaleByValue;
}

void TMWPrintObject::NextLine() {
  if (!PrintingOK)
    return;
  const Single lineHeight = GetLineHeightInches();
  // With the bottom at 10, scale 1 and lines of 0.25, an advance from 9.5 to 9.75 stays because
  // the line ends exactly at 10. The next advance reaches 10, would end at 10.25 and breaks the
  // page.
  LastYPosition += lineHeight;
  // A break when the new line would not end above the bottom of the detail area.
  if (BelowDetailArea(LastYPosition + lineHeight)) {
    // NewPage takes over the position here, so no new-line command is recorded for this advance.
    NewPage();
  } else if (DryRun) {
    RecordedPages().StoreGeneral(commNewLine);
  }
  LastXPosition = LeftMarginInches();
}

// Lines left over after a page break are dropped, so the new page does not begin with blank ones.
// The test compares positions with a tolerance, because repeated additions in single precision
// need not be exact; a first advance from just above the area therefore ends the loop too.
void TMWPrintObject::NewLines(Word number) {
  if (!PrintingOK)
    return;
  for (Word line = 0; line < number; ++line) {
    NextLine();
    // A page break has just put the position on top of the detail area.
    if (std::fabs(LastYPosition - DetailTop) < 0.001f)
      break;
  }
}

// Works without a run in progress, so paging can be chosen beforehand. While recording, the change
// is stored as a command as well.
void TMWPrintObject::SetAutoPaging(bool value) {
  if (DryRun)
    RecordedPages().StoreGeneral(value ? commAutoPageTrue : commAutoPageFalse);
  AutoPaging = value;
}

// --- Printer settings -------------------------------------------------------------------------

void TMWPrintObject::ReadPrinterSpecs(bool saveState) {
  const printing::TPrinterDevice* device = FPrinter.Device();
  if (!PrintingOK || device == nullptr)
    return;
  const printing::TDeviceMode mode = device->DeviceMode();
  // The colour value counts only when the device marks that field as present.
  IsColor = mode.Has(printing::TDeviceMode::dmColor) && mode.Color == printing::TDeviceMode::kColor;
  // Saving keeps the printer's raw values for WritePrinterSpecs to restore and returns early, so
  // the paper and orientation chosen for the report are not overwritten.
  if (saveState) {
    OrigPaperSize = mode.PaperSize;
    OrigPaperOrient = mode.Orientation;
    OrigPaperWidth = mode.PaperWidth;
    OrigPaperLength = mode.PaperLength;
    return;
  }
  // A paper code the table does not know leaves PaperDimension as it was; any orientation other
  // than landscape is read as portrait.
  if (const std::optional<PaperSizes> size = PaperSizeOfCode(mode.PaperSize))
    PaperDimension = *size;
  PageOrientation =
      mode.Orientation == printing::TDeviceMode::kLandscape ? poLandscape : poPortrait;
}

void TMWPrintObject::WritePrinterSpecs(bool restoreState) {
  printing::TPrinterDevice* device = FPrinter.Device();
  // Restoring is allowed after PrintingOK has been cleared, so the printer can get its paper back
  // once the run is over.
  if (!(PrintingOK || restoreState) || device == nullptr)
    return;
  printing::TDeviceMode mode;
  // Fields names the members that carry a value; the width and length have to be added to it below
  // when they are set.
  mode.Fields = printing::TDeviceMode::dmOrientation | printing::TDeviceMode::dmPaperSize;
  if (restoreState) {
    // Nothing was saved when no run read the printer.
    if (OrigPaperSize == 0)
      return;
    mode.PaperSize = static_cast<std::int16_t>(OrigPaperSize);
    mode.Orientation = static_cast<std::int16_t>(OrigPaperOrient);
    // The code for user-defined paper says nothing about its size, so the saved width and length
    // must go with it.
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

// ReadPrinterSpecs does nothing unless PrintingOK is set, so the flag is raised for this one call
// to make it work outside a run. Passing false loads the settings into the report instead of
// saving them for a restore.
void TMWPrintObject::GetPrinterSpecs() {
  WithFlag(PrintingOK, true, [this] { ReadPrinterSpecs(false); });
}

// Writes the report's own paper and orientation, raising the flag in the same way. It does not
// save the printer's previous settings first.
void TMWPrintObject::SetPrinterSpecs() {
  WithFlag(PrintingOK, true, [this] { WritePrinterSpecs(false); });
}

}  // namespace quenda::print_object
