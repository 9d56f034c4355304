// The print object's page geometry: units, margins, gutters, the detail area, the line position
// and its stack, automatic paging, papers and the printer's paper settings. Runs record on a
// page image at 96 dpi and print on a virtual printer at 600 dpi with an unprintable border.

#include <gtest/gtest.h>

#include "platform/printing/printer.h"
#include "print_object/print_errors.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/tests/print_rig.h"

namespace quenda::print_object {
namespace {

using namespace quenda::print_object::testing;
using printing::TDeviceMode;

// Runs TMWPrintObject through recorded pages and compares the positions, margins, stack contents
// and paper settings it reports with worked values. SetUp installs a virtual printer and hooks up
// a preview before each test. The tests then set units, paper or margins, start a run, and read
// results back through getters, the recorded commands or the printer's device mode. What is
// recorded can be read only while the run lasts, so such checks come before Quit or Abort. Paper
// settings are also checked after Quit, which puts the printer's own ones back.
class PrintObjectGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    Printer = &InstallPrinter(SixHundredDpiPrinter());
    UseReplayingPreview(Prn, Previewed);
  }
  void TearDown() override {
    // Several tests end in the middle of a run, and a failed ASSERT can leave one open too. Ending
    // it here happens before the members, including the preview images, are destroyed.
    if (Prn.PrintingStatus())
      Prn.Abort();
  }
  void StartWithFont(Word size = 10) {
    Prn.Start();
    Prn.SetFontInformation("Arial", size, {});
  }

  // Not owned: it points at the printer InstallPrinter returned, and stays null until SetUp has
  // run.
  printing::TVirtualPrinter* Printer = nullptr;
  TMWPrintObject Prn;
  std::vector<QImage> Previewed;
};

// The order top, bottom, left, right matches the arguments of GetMargins and GetGutter, and the
// expected values in the tables are brace lists that depend on it.
struct TMargins {
  Word Top, Bottom, Left, Right;
  friend bool operator==(const TMargins&, const TMargins&) = default;
};

// GoogleTest finds this operator through the namespace of TMargins and uses it to print readable
// values when a comparison fails.
std::ostream& operator<<(std::ostream& out, const TMargins& m) {
  return out << "{" << m.Top << ", " << m.Bottom << ", " << m.Left << ", " << m.Right << "}";
}

TMargins MarginsOf(const TMWPrintObject& prn) {
  TMargins m{};
  prn.GetMargins(m.Top, m.Bottom, m.Left, m.Right);
  return m;
}

TMargins GuttersOf(const TMWPrintObject& prn) {
  TMargins g{};
  prn.GetGutter(g.Top, g.Bottom, g.Left, g.Right);
  return g;
}

TEST_F(PrintObjectGeometry, TheFirstLineOfTheDetailAreaIsItsTopExactly) {
  struct Case {
    Word fontSize;
    MeasureType unit;
    Single top, bottom;
  };
  // Each row describes the same area in its own unit: 25.4 mm and 96 pixels are 1 inch, 190.5 mm
  // and 720 pixels are 7.5 inches. The font size varies because the line height must not shift the
  // first line.
  const Case cases[] = {{10, mtInches, 1.0f, 7.5f}, {8, mtInches, 1.0f, 7.5f},
                        {11, mtInches, 1.0f, 7.5f}, {16, mtInches, 1.0f, 7.5f},
                        {10, mtMM, 25.4f, 190.5f},  {10, mtPixels, 96.0f, 720.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fontSize << " pt, unit " << c.unit);
    StartWithFont(c.fontSize);
    Prn.SetMeasure(c.unit);
    Prn.SetDetailTopBottom(c.top, c.bottom);
    Prn.NextLine();
    // The position is compared in inches whatever unit the area was given in, so the unit changes
    // back before reading. This also adds a command to the page, which the index below allows for.
    Prn.SetMeasure(mtInches);
    EXPECT_EQ(Prn.GetYPosition(), 1.0f);
    // Get counts from 1, so Count() - 2 is the third command from the end. The cast is unchecked:
    // another recorded command after SetDetailTopBottom would make it read the wrong type.
    const auto& detail = static_cast<const TMWDetail&>(
        *RecordedPage(1).Get(RecordedPage(1).Count() - 2));  // detail, measure, new line
    EXPECT_EQ(detail.X(), 1.0f);
    EXPECT_EQ(detail.Y(), 7.5f);
    Prn.Abort();
  }
}

// Margins as the preview (96 dpi, no gutters) and the printer (600 dpi, gutters 150 top,
// 60 bottom, 120 left, 90 right, on 5100 x 6600 pixels of Letter) take them.
TEST_F(PrintObjectGeometry, MarginsAreCorrectedToThePageAndThePrintableArea) {
  // The preview column is checked during recording, the paper column during printing. For a left
  // margin of 1.25 inches that is 1.25 * 96 = 120 pixels and 1.25 * 600 = 750 pixels.
  struct Case {
    const char* name;
    Single top, bottom, left, right;
    TMargins preview;
    TMargins paper;
  };
  // Width and height differ at the limit: 1.0 + 7.5 = 8.5 inches across is kept, while 1.0 + 10.0
  // = 11 inches down is replaced. In the last row both sums stay below the page, so the preview
  // just truncates 4.8 to 4. On paper 0.05 inch is 30 pixels, inside the 150 pixel gutter, and
  // moves out to 150.
  const Case cases[] = {
      {"inside the page", 1.0f, 9.0f, 1.25f, 7.25f, {96, 864, 120, 696}, {600, 5400, 750, 4350}},
      {"left + right equal to the width are kept",
       1.0f,
       9.0f,
       1.0f,
       7.5f,
       {96, 864, 96, 720},
       {600, 5400, 600, 4500}},
      {"left + right beyond the width give the printable edges",
       1.0f,
       9.0f,
       1.5f,
       7.5f,
       {96, 864, 0, 816},
       {600, 5400, 120, 5010}},
      {"top + bottom equal to the height give the printable edges",
       1.0f,
       10.0f,
       1.0f,
       7.5f,
       {0, 1056, 96, 720},
       {150, 6540, 600, 4500}},
      {"zero is the printable area", 0, 0, 0, 0, {0, 1056, 0, 816}, {150, 6540, 120, 5010}},
      {"beyond the gutters on paper",
       0.05f,
       10.93f,
       0.05f,
       8.44f,
       {4, 1049, 4, 810},
       {150, 6540, 120, 5010}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zeros match no expected row, so the checks after Quit also fail if the callback did not run.
    TMargins onPaper{};
    TMargins paperGutters{};
    Prn.SetPreview(false);
    // The printer's margins and gutters exist only while pages are printed, so they are copied out
    // from inside Quit. The lambda refers to locals of this pass and is therefore set anew for
    // each case.
    Prn.OnLastPage = [&](TMWPrintObject& prn) {
      onPaper = MarginsOf(prn);
      paperGutters = GuttersOf(prn);
    };
    StartWithFont();
    Prn.SetMargins(c.top, c.bottom, c.left, c.right);
    EXPECT_EQ(MarginsOf(Prn), c.preview);
    EXPECT_EQ(GuttersOf(Prn), (TMargins{0, 0, 0, 0}));
    Prn.Quit();
    EXPECT_EQ(onPaper, c.paper);
    EXPECT_EQ(paperGutters, (TMargins{150, 60, 120, 90}));
  }
}

TEST_F(PrintObjectGeometry, CallerUnitsBecomeInchesAndPixelsAreTruncatedFirst) {
  struct Case {
    MeasureType unit;
    Single value;
    Single inches;
  };
  // Fractions of a pixel go before the division: 144.9 becomes 144 and 144 / 96 = 1.5, and 100.7
  // becomes 100. Millimetres are not truncated: 50.8 / 25.4 = 2.
  const Case cases[] = {{mtInches, 1.5f, 1.5f},
                        {mtMM, 50.8f, 2.0f},
                        {mtPixels, 144.9f, 1.5f},
                        {mtPixels, 100.7f, 100.0f / 96.0f}};
  StartWithFont();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.unit << " " << c.value);
    Prn.SetMeasure(c.unit);
    Prn.SetYPosition(c.value);
    // SetYPosition has to be the last command recorded here. The change to inches comes after this
    // check because it would append a command of its own.
    EXPECT_EQ(
        static_cast<const TMWSetY&>(*RecordedPage(1).Get(RecordedPage(1).Count())).yPosition(),
        c.inches);
    Prn.SetMeasure(mtInches);
    EXPECT_EQ(Prn.GetYPosition(), c.inches);
  }
}

TEST_F(PrintObjectGeometry, NewLinesStopsAtThePageBreakItCauses) {
  StartWithFont();
  Prn.SetAutomaticPaging(true);
  Prn.SetDetailTopBottom(1.0f, 7.5f);
  const Single lineHeight = Prn.GetLineHeightInches();
  // Two more lines fit below this one; the third advance would end below the area.
  Prn.SetYPosition(7.5f - 3.5f * lineHeight);
  // With line height h the position goes from 7.5 - 3.5h to 7.5 - 1.5h in two advances. A third
  // line would reach from 7.5 - 0.5h to 7.5 + 0.5h, so it opens page 2 instead, and the two
  // advances left over are dropped.
  Prn.NewLines(5);
  EXPECT_EQ(PrintRun().TotalPages, 2);
  EXPECT_EQ(Prn.GetYPosition(), 1.0f);
  const std::vector<CommandSet> kinds = KindsOf(RecordedPage(1));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), commNewLine), 2);
  // No commNewLine among these commands: the new page begins at the top of the area and only takes
  // over paging and font.
  EXPECT_EQ(KindsOf(RecordedPage(2)), (std::vector<CommandSet>{commAutoPageFalse, commAutoPageTrue,
                                                               commTopOfPage, commFont}));
  // Without automatic paging the position runs on below the area.
  Prn.SetAutomaticPaging(false);
  // Five advances from the same place end at 7.5 + 1.5h, with no new page. The lines left are then
  // reported as 0 and not as a negative number.
  Prn.SetYPosition(7.5f - 3.5f * lineHeight);
  Prn.NewLines(5);
  EXPECT_EQ(PrintRun().TotalPages, 2);
  EXPECT_GT(Prn.GetYPosition(), 7.5f);
  EXPECT_EQ(Prn.GetLinesLeft(), 0);
}

TEST_F(PrintObjectGeometry, TheLineStackKeepsTenPositions) {
  StartWithFont();
  for (int i = 1; i <= 11; ++i) {
    Prn.SetYPosition(static_cast<Single>(i));
    Prn.SaveCurrentY();
  }
  // A position that was not saved, so that a restore which changes nothing can be told from one
  // that brings back 10 or 11. The save beyond the tenth still counts as a level: the first
  // restore pairs with it and leaves 20, the second returns 10.
  Prn.SetYPosition(20.0f);
  Prn.RestoreCurrentY();  // the eleventh was not kept
  EXPECT_EQ(Prn.GetYPosition(), 20.0f);
  Prn.RestoreCurrentY();
  EXPECT_EQ(Prn.GetYPosition(), 10.0f);
  for (int i = 9; i >= 1; --i) {
    Prn.RestoreCurrentY();
    EXPECT_EQ(Prn.GetYPosition(), static_cast<Single>(i));
  }
  Prn.RestoreCurrentY();  // empty: nothing changes
  EXPECT_EQ(Prn.GetYPosition(), 1.0f);
}

TEST_F(PrintObjectGeometry, ThePaperGoesToThePrinterAndSizesThePreviewPage) {
  struct Case {
    PaperSizes paper;
    TPrinterOrientation orientation;
    std::int16_t code;
    Word width, height;  // preview pixels at 96 dpi
  };
  // Sizes are inches times 96, truncated: C5 is 6.4 x 9.0 inches, so 614.4 becomes 614 and 9.0
  // gives 864. Landscape swaps the two but keeps the code. A paper without a size gives a page of
  // 0 x 0 and must still start.
  const Case cases[] = {
      {PAPER_LETTER, poPortrait, 1, 816, 1056},   {PAPER_A4, poPortrait, 9, 796, 1123},
      {PAPER_ENV_C5, poPortrait, 28, 614, 864},   {PAPER_ENV_C5, poLandscape, 28, 864, 614},
      {PAPER_ENV_C3, poPortrait, 29, 1228, 1728}, {PAPER_LEGAL, poLandscape, 5, 1344, 816},
      {PAPER_ENV_9, poPortrait, 19, 372, 854},    {TBA1, poPortrait, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "paper " << int{c.paper} << " orientation " << int{c.orientation});
    Prn.SetPaperSize(c.paper);
    Prn.SetOrientation(c.orientation);
    Prn.Start();
    EXPECT_EQ(Printer->DeviceMode().PaperSize, c.code);
    EXPECT_EQ(Printer->DeviceMode().Orientation,
              c.orientation == poLandscape ? TDeviceMode::kLandscape : TDeviceMode::kPortrait);
    Word width = 0;
    Word height = 0;
    Prn.GetPixelsPerPage(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    Prn.Quit();
    // The printer has its own paper back.
    EXPECT_EQ(Printer->DeviceMode().PaperSize, 1);
    EXPECT_EQ(Printer->DeviceMode().Orientation, TDeviceMode::kPortrait);
  }
}

TEST_F(PrintObjectGeometry, EveryPaperCodeIsOnOneRowOnly) {
  // With 38 rows and each code from 1 to 38 found, no code can stand on two rows.
  EXPECT_EQ(PaperSizeTable.size(), 38u);
  for (std::int16_t code = 1; code <= 38; ++code)
    ASSERT_TRUE(PaperSizeOfCode(code).has_value()) << code;
  EXPECT_EQ(PaperSizeOfCode(28), PAPER_ENV_C5);
  EXPECT_EQ(PaperSizeRow(PAPER_ENV_C5).Width, 6.4f);
  EXPECT_EQ(PaperSizeRow(PAPER_ENV_C5).Height, 9.0f);
  EXPECT_EQ(PaperSizeOfCode(TDeviceMode::kUserDefinedPaper), std::nullopt);
}

TEST_F(PrintObjectGeometry, ThePrintersPaperIsReadAndAUserDefinedPaperIsPutBackWhole) {
  struct Case {
    TDeviceMode mode;
    PaperSizes read;
    TPrinterOrientation orientation;
  };
  // Fields says which members of the mode are set, so the custom mode, a copy of this one, has to
  // add the width and length flags to its own.
  TDeviceMode c5;
  c5.Fields = TDeviceMode::dmPaperSize | TDeviceMode::dmOrientation;
  c5.PaperSize = 28;
  c5.Orientation = TDeviceMode::kLandscape;
  TDeviceMode custom = c5;
  custom.Fields |= TDeviceMode::dmPaperWidth | TDeviceMode::dmPaperLength;
  custom.PaperSize = TDeviceMode::kUserDefinedPaper;
  custom.Orientation = TDeviceMode::kPortrait;
  custom.PaperWidth = 1000;
  custom.PaperLength = 1500;
  for (const Case& c :
       {Case{c5, PAPER_ENV_C5, poLandscape}, Case{custom, PAPER_LEGAL, poPortrait}}) {
    SCOPED_TRACE(c.mode.PaperSize);
    Printer->SetDeviceMode(c.mode);
    // Values that differ from what should be read: the first case must replace Legal, the second
    // must turn landscape into portrait while Legal stays.
    Prn.SetPaperSize(PAPER_LEGAL);
    Prn.SetOrientation(poLandscape);
    Prn.GetPrinterSpecs();
    EXPECT_EQ(Prn.PaperSize(), c.read);  // a code of no row leaves the paper as it was
    EXPECT_EQ(Prn.Orientation(), c.orientation);

    Prn.SetPaperSize(PAPER_A4);
    Prn.Start();
    EXPECT_EQ(Printer->DeviceMode().PaperSize, 9);
    Prn.Quit();
    // Width and length matter for the custom case, where the code alone does not describe the
    // paper: A4 was in force during the run, and 1000 x 1500 must be back after it.
    EXPECT_EQ(Printer->DeviceMode().PaperSize, c.mode.PaperSize);
    EXPECT_EQ(Printer->DeviceMode().Orientation, c.mode.Orientation);
    EXPECT_EQ(Printer->DeviceMode().PaperWidth, c.mode.PaperWidth);
    EXPECT_EQ(Printer->DeviceMode().PaperLength, c.mode.PaperLength);
  }
}

TEST_F(PrintObjectGeometry, ValuesThatDoNotFitTheirTypeAreRangeErrors) {
  StartWithFont();
  Word x = 0;
  Word y = 0;
  Prn.GetPixelsPerMM(x, y);
  EXPECT_EQ(x, 3);  // 96 / 25.4, truncated
  // Taken before the failing calls, to show at the end that none of them left a command behind.
  const std::int32_t commands = RecordedPage(1).Count();
  EXPECT_THROW(Prn.InchesToPixelsHorizontal(1e10f), ERangeError);
  EXPECT_THROW(Prn.InchesToPixelsVertical(-1e10f), ERangeError);
  Prn.CreateColumn(1, 0, 0);
  EXPECT_THROW(Prn.WriteLineColumn(21, 1.0f, "x"), ERangeError);
  EXPECT_THROW(Prn.GetColumnRight(0), ERangeError);
  // Right-aligned at a margin left of the text's width.
  Prn.SetMargins(0, 0, 0.02f, 0.05f);
  EXPECT_THROW(Prn.WriteLineRight(1.0f, "a text wider than the margin"), ERangeError);
  EXPECT_EQ(KindsOf(RecordedPage(1)).back(), commMargins);
  EXPECT_EQ(RecordedPage(1).Count(), commands + 2);  // the column and the margins only
}

}  // namespace
}  // namespace quenda::print_object
