// The print object's text output: what each write records, where the replayed text lands on the
// preview image (96 dpi) and on the printer's sheet (600 dpi), wrapping, table rows, columns,
// fonts and the colour rule of printers that print only black.

#include <gtest/gtest.h>

#include <functional>

#include "print_object/print_errors.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/tests/print_rig.h"

namespace quenda::print_object {
namespace {

using namespace quenda::print_object::testing;
using namespace quenda::gdi::vcl;

// Each test records a run against a 600 dpi virtual printer. StartWith opens the run, the test
// writes, and Quit shows the preview, which replays the pages into Previewed and then prints them,
// so both images are ready once Quit returns. Recorded commands must be read while the run is
// open.
class PrintObjectText : public ::testing::Test {
 protected:
  void SetUp() override {
    Printer = &InstallPrinter(SixHundredDpiPrinter());
    UseReplayingPreview(Prn, Previewed, true);
  }
  void TearDown() override {
    if (Prn.PrintingStatus())
      Prn.Abort();
  }
  void StartWith(const QString& font = "Arial", Word size = 10) {
    Prn.Start();
    Prn.SetFontInformation(font, size, {});
  }
  // The pages of the newest job. Call it only after a Quit that printed, since back() needs at
  // least one job.
  const std::vector<QImage>& Printed() const { return Printer->Jobs().back().Pages; }

  // Not owned: the global printer holds the device. After another printer is installed this
  // pointer must be set again, as the colour test does.
  printing::TVirtualPrinter* Printer = nullptr;
  TMWPrintObject Prn;
  std::vector<QImage> Previewed;
  // What the user would have been shown.
  const std::vector<QString>& Messages = TestWindows().Messages;
};

// The three cases name one spot. 31.75 mm / 25.4 is 1.25 inches, and 120.9 pixels lose their
// fraction first, so 120 / 96 gives the same 1.25 and 240 / 96 gives 2.5.
TEST_F(PrintObjectText, AWriteRecordsItsLineInInchesBeforeItsText) {
  struct Case {
    MeasureType unit;
    Single x, y;
  };
  for (const Case& c :
       {Case{mtInches, 1.25f, 2.5f}, Case{mtMM, 31.75f, 63.5f}, Case{mtPixels, 120.9f, 240.2f}}) {
    SCOPED_TRACE(c.unit);
    StartWith();
    Prn.SetMeasure(c.unit);
    Prn.WriteLine(c.x, c.y, "Saldo");
    const TMWPageList& page = RecordedPage(1);
    const std::vector<CommandSet> kinds = KindsOf(page);
    ASSERT_GE(kinds.size(), 4u);
    // Only the tail is compared, since the page may hold commands from before the write. Y is
    // recorded in inches, so the unit is switched for it and put back before the text.
    EXPECT_EQ(std::vector<CommandSet>(kinds.end() - 4, kinds.end()),
              (std::vector<CommandSet>{commMeasure, commSetY, commMeasure, commText}));
    const std::int32_t n = page.Count();
    EXPECT_EQ(static_cast<const TMWMeasure*>(page.Get(n - 3))->Value(), mtInches);
    EXPECT_EQ(static_cast<const TMWSetY*>(page.Get(n - 2))->yPosition(), 2.5f);
    EXPECT_EQ(static_cast<const TMWMeasure*>(page.Get(n - 1))->Value(), c.unit);
    const auto& text = static_cast<const TMWText&>(*page.Get(n));
    EXPECT_EQ(text.X(), 1.25f);
    EXPECT_EQ(text.Y(), 2.5f);
    EXPECT_EQ(Prn.Measurement(), c.unit);
    Prn.Abort();
  }
}

// Each write gets a background of its own colour; its box is found on the previewed image and on
// the printed sheet and compared in inches.
TEST_F(PrintObjectText, ReplayedTextLandsOnTheSameFractionOfAnInchOnImageAndPaper) {
  enum TEdge { eLeft, eCentre, eRight };
  struct Case {
    const char* name;
    TColor background;
    std::function<void(TMWPrintObject&)> write;
    TEdge edge;
    double inches;  // where that edge should be
    double top;
    double tolerance;  // inches; texts measured at another resolution differ in width
  };
  const double exact = 1.0 / 96;
  const Case cases[] = {
      {"at a position", clRed, [](auto& p) { p.WriteLine(1.25f, 2.5f, "Fecha"); }, eLeft, 1.25, 2.5,
       exact},
      {"after a tab", clLime,
       [](auto& p) {
         // The tab is added to x, 0.25 + 0.5 = 0.75, and set back to 0 so that the later cases
         // aren't shifted.
         p.SetTab(0.25f);
         p.WriteLine(0.5f, 3.0f, "Tab");
         p.SetTab(0);
       },
       eLeft, 0.75, 3.0, exact},
      {"at the left margin", clBlue, [](auto& p) { p.WriteLine(-5.0f, 3.5f, "Margen"); }, eLeft,
       1.0, 3.5, exact},
      {"centred", clYellow, [](auto& p) { p.WriteLineCenter(4.0f, "Centro"); }, eCentre, 4.25, 4.0,
       0.04},
      {"right-aligned", clAqua, [](auto& p) { p.WriteLineRight(4.5f, "Derecha"); }, eRight, 7.5,
       4.5, 0.04},
      {"in a column", clFuchsia, [](auto& p) { p.WriteLineColumn(2, 5.0f, "Col"); }, eLeft, 4.02,
       5.0, exact},
      {"right in a column", 0x0080FF,  // orange; blends with black make no other colour here
       [](auto& p) { p.WriteLineColumnRight(2, 5.5f, "Derecha"); }, eRight, 6.48, 5.5, 0.04},
      {"centred in a column", 0xFF0080,  // violet
       [](auto& p) { p.WriteLineColumnCenter(1, 6.0f, "Centro"); }, eCentre, 2.0, 6.0, 0.04},
  };
  StartWith();
  // The expected edges follow from these numbers: the centre is (1.0 + 7.5) / 2 = 4.25, and x =
  // -5.0 is pulled in to the left margin at 1.0. Column 2 runs from 4.0 to 6.5 and its text keeps
  // 0.02 inch from either side, hence 4.02 and 6.48.
  Prn.SetMargins(1.0f, 9.5f, 1.0f, 7.5f);
  Prn.CreateColumn(1, 1.0f, 2.0f);
  Prn.CreateColumn(2, 4.0f, 2.5f);
  for (const Case& c : cases) {
    Prn.SetBrushColor(c.background);
    c.write(Prn);
  }
  Prn.Quit();
  ASSERT_EQ(Previewed.size(), 1u);
  ASSERT_EQ(Printed().size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A TColor holds red in its lowest byte, so 0x0080FF is red 255, green 128, blue 0.
    const QColor colour(c.background & 0xFF, (c.background >> 8) & 0xFF,
                        (c.background >> 16) & 0xFF);
    struct Surface {
      const QImage& image;
      double dpi;
    };
    // The sheet image covers the whole paper, unprintable border included, so both surfaces
    // measure from the paper's corner and differ just in resolution.
    for (const Surface s : {Surface{Previewed[0], 96}, Surface{Printed()[0], 600}}) {
      SCOPED_TRACE(s.dpi);
      const QRect box = BoxOf(s.image, colour);
      ASSERT_FALSE(box.isEmpty());
      const double left = box.left() / s.dpi;
      // QRect::right() is the last pixel inside the box, so the edge lies one further: pixels 96
      // to 191 end at 192 / 96 = 2 inches.
      const double right = (box.right() + 1) / s.dpi;
      const double edge = c.edge == eLeft ? left : c.edge == eRight ? right : (left + right) / 2;
      EXPECT_NEAR(edge, c.inches, c.tolerance);
      EXPECT_NEAR(box.top() / s.dpi, c.top, exact);
    }
  }
}

// As y, -1 asks for the next line and -2 stays on the current one; as x, -1 goes on where the
// previous text ended. Right after the detail area is set, the next line is its top line, not the
// one below it.
TEST_F(PrintObjectText, MinusOneContinuesAfterThePreviousTextOnTheSameLine) {
  StartWith();
  Prn.SetDetailTopBottom(1.0f, 7.5f);
  Prn.SetBrushColor(clRed);
  Prn.WriteLine(1.0f, -1, "Primero");
  Prn.SetBrushColor(clLime);
  Prn.WriteLine(-1, -2, "segundo");
  Prn.Quit();
  for (const QImage& image : {Previewed[0], Printed()[0]}) {
    const QRect first = BoxOf(image, Qt::red);
    const QRect second = BoxOf(image, QColor(0, 255, 0));
    EXPECT_EQ(second.left(), first.right() + 1);
    EXPECT_EQ(second.top(), first.top());
  }
  EXPECT_EQ(BoxOf(Previewed[0], Qt::red).top(), 96);  // the first line of the detail area
}

TEST_F(PrintObjectText, TheNextLineBelowTheDetailAreaGoesOnTheNextPagesFirstLine) {
  StartWith();
  Prn.SetAutomaticPaging(true);
  Prn.SetDetailTopBottom(1.0f, 2.0f);
  // Half a line above the bottom at 2.0, so the next line would begin half a line below it and
  // automatic paging opens page 2.
  Prn.SetYPosition(2.0f - 0.5f * Prn.GetLineHeightInches());
  Prn.WriteLine(1.0f, -1, "siguiente");
  EXPECT_EQ(PrintRun().TotalPages, 2);
  EXPECT_EQ(TextsOf(RecordedPage(1)), std::vector<QString>{});
  EXPECT_EQ(LastText(RecordedPage(2)).Y(), 1.0f);
  EXPECT_EQ(Prn.GetYPosition(), 1.0f);
}

TEST_F(PrintObjectText, TheBackgroundIsTheBrushOfTheWriteUnlessTransparent) {
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    Previewed.clear();
    Prn.SetTransparent(transparent);
    StartWith();
    Prn.SetBrushColor(clYellow);
    Prn.WriteLine(1.0f, 1.0f, "Fondo");
    // Changed after the write but before the replay: cyan on either surface would mean that the
    // text took the brush current at replay instead of its own.
    Prn.SetBrushColor(clAqua);
    Prn.Quit();
    for (const QImage& image : {Previewed[0], Printed()[0]}) {
      EXPECT_EQ(BoxOf(image, Qt::yellow).isEmpty(), transparent);
      EXPECT_TRUE(BoxOf(image, Qt::cyan).isEmpty());
    }
  }
}

TEST_F(PrintObjectText, CentredTextPutsTheTabAsideAndBack) {
  StartWith();
  Prn.SetTab(0.25f);
  Prn.WriteLineCenter(2.0f, "Centro");
  const TMWPageList& page = RecordedPage(1);
  const std::vector<CommandSet> kinds = KindsOf(page);
  // The first tab is the SetTab call; the second, of 0, keeps the centred text from being shifted
  // by 0.25, and the last puts 0.25 back. They sit at Count() - 6, Count() - 5 and Count().
  EXPECT_EQ(std::vector<CommandSet>(kinds.end() - 7, kinds.end()),
            (std::vector<CommandSet>{commTab, commTab, commMeasure, commSetY, commMeasure, commText,
                                     commTab}));
  EXPECT_EQ(static_cast<const TMWTab*>(page.Get(page.Count() - 5))->Tab(), 0.0f);
  EXPECT_EQ(static_cast<const TMWTab*>(page.Get(page.Count()))->Tab(), 0.25f);
}

// A word of nine characters is not split at a width of three: it is written whole, after two empty
// lines, and runs past the right edge.
TEST_F(PrintObjectText, WrappingBreaksAtTheLatestSpace) {
  struct Case {
    const char* text;
    std::vector<QString> lines;
  };
  const Case cases[] = {
      {"aaa", {"aaa"}},
      {"aaa bbb", {"aaa", "bbb"}},
      {"aaa bbb    ", {"aaa", "bbb"}},                // blank last lines are dropped
      {"xx yyyyyyyyy", {"xx", "", "", "yyyyyyyyy"}},  // a word wider than the width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartWith("Courier New");
    const Single width = Prn.GetTextWidthInches("abc");  // three characters fit, four do not
    Prn.SetYPosition(1.5f);
    Prn.WriteLineWrap(1.0f, 1.0f + width, 2.0f, c.text, true, false);
    EXPECT_EQ(Prn.GetYPosition(), 1.5f);  // kept
    EXPECT_EQ(TextsOf(RecordedPage(1)), c.lines);
    // One line under the other, from the given position.
    const Single lineHeight = Prn.GetLineHeightInches();
    // Summed step by step because the comparison is exact, and a product with lineHeight could
    // round differently in the last bit.
    Single y = 2.0f;
    for (std::int32_t i = 1; i <= RecordedPage(1).Count(); ++i) {
      if (RecordedPage(1).Get(i)->Command() != commText)
        continue;
      const auto& text = static_cast<const TMWText&>(*RecordedPage(1).Get(i));
      EXPECT_EQ(text.Y(), y) << text.Text().toStdString();
      EXPECT_EQ(text.X(), 1.0f);
      y += lineHeight;
    }
    Prn.Abort();
  }
}

// Cells are written in the order of the arrays, not by column number, and further lines of a
// wrapped cell follow. The tallest cell sets the row's height, so three lines beside one move Y
// down from 2.0 by three line heights.
TEST_F(PrintObjectText, ATableRowWritesEveryCellLineByLine) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> cols, justif;
    std::vector<QString> strings;
    std::vector<QString> written;
    int lines;
  };
  const Case cases[] = {
      {"one-line cells", {1, 2}, {0, 2}, {"uno", "dos"}, {"uno", "dos"}, 1},
      {"cells of three and one lines",
       {2, 1},
       {1, 0},
       {"x", "aaa bbb ccc"},
       {"x", "aaa", "bbb", "ccc"},
       3},
      {"an unknown alignment writes nothing", {1, 2}, {0, 7}, {"uno", "dos"}, {"uno"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith("Courier New");
    Prn.SetDetailTopBottom(1.0f, 9.0f);
    // Column text keeps 0.02 inch from each side, so the extra 0.04 leaves room for exactly three
    // characters.
    Prn.CreateColumn(1, 1.0f, Prn.GetTextWidthInches("abc") + 0.04f);
    Prn.CreateColumn(2, 3.0f, 2.0f);
    const Single lineHeight = Prn.GetLineHeightInches();
    Prn.WriteLineColumnArray(2.0f, c.cols, c.justif, c.strings, false, false);
    EXPECT_EQ(TextsOf(RecordedPage(1)), c.written);
    Single y = 2.0f;
    for (int i = 0; i < c.lines; ++i)
      y += lineHeight;
    EXPECT_EQ(Prn.GetYPosition(), y);
    // The first line of every cell is on the row's line.
    for (std::int32_t i = 1; i <= RecordedPage(1).Count(); ++i) {
      // A text counts here when it equals a whole cell, as x does; wrapped pieces such as aaa
      // don't equal their cell and are passed over.
      const TMWPrintCommand& command = *RecordedPage(1).Get(i);
      if (command.Command() == commText &&
          std::find(c.strings.begin(), c.strings.end(),
                    static_cast<const TMWText&>(command).Text()) != c.strings.end()) {
        EXPECT_EQ(static_cast<const TMWText&>(command).Y(), 2.0f);
      }
    }
    // The last line of the row is the row's last text.
    EXPECT_EQ(LastText(RecordedPage(1)).Y(), y - lineHeight);
    const std::vector<CommandSet> kinds = KindsOf(RecordedPage(1));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), commNewLine), c.lines);
    Prn.Abort();
  }
}

TEST_F(PrintObjectText, ATableRowRefusesArraysOfDifferentSizesAndMoreThanTwentyCells) {
  StartWith();
  Prn.CreateColumn(1, 1.0f, 1.0f);
  const std::int32_t cols[] = {1, 1, 1};
  const std::int32_t justif[] = {0, 0, 0};
  const QString strings[] = {"a", "b"};
  Prn.WriteLineColumnArray(2.0f, cols, justif, std::span<const QString>(strings, 2), false, false);
  EXPECT_EQ(Messages, std::vector<QString>{"TMWPrintObject Error: array sizes different."});
  EXPECT_TRUE(TextsOf(RecordedPage(1)).empty());

  // Every column number is 1, which exists, so the count of 21 is what gets the row refused, this
  // time by an exception instead of a message.
  const std::vector<std::int32_t> many(21, 1);
  const std::vector<QString> texts(21, "t");
  EXPECT_THROW(Prn.WriteLineColumnArray(2.0f, many, many, texts, false, false), ERangeError);
  EXPECT_TRUE(TextsOf(RecordedPage(1)).empty());
}

TEST_F(PrintObjectText, ColumnsOutsideOneToTwentyAreRefused) {
  StartWith();
  const std::int32_t commands = RecordedPage(1).Count();
  // The nearest numbers outside the range. CreateColumn reports each with a message, while the
  // reader and the writers throw without one, so two numbers leave two messages.
  for (const Word number : {Word{0}, Word{21}}) {
    Prn.CreateColumn(number, 1.0f, 1.0f);
    EXPECT_THROW(Prn.GetColumnLeft(number), ERangeError);
    EXPECT_THROW(Prn.WriteLineColumnCenter(number, 1.0f, "x"), ERangeError);
    EXPECT_THROW(Prn.WriteLineColumnWrap(number, 1.0f, "x", false, false), ERangeError);
  }
  EXPECT_EQ(Messages, std::vector<QString>(2, "Column value must be between 1 and 20."));
  EXPECT_EQ(RecordedPage(1).Count(), commands);
  // 20 is the last valid number. Edges are read back in inches whatever the unit: 25.4 mm is 1.0,
  // and adding the 50.8 mm width gives 3.0.
  Prn.SetMeasure(mtMM);
  Prn.CreateColumn(20, 25.4f, 50.8f);
  EXPECT_EQ(Prn.GetColumnLeft(20), 1.0f);
  EXPECT_EQ(Prn.GetColumnRight(20), 3.0f);
}

// Takes a predicate, not one colour, since the edges of drawn glyphs blend into the paper and thin
// strokes may hold no pixel of the pure colour.
bool HasInk(const QImage& image, const std::function<bool(QColor)>& wanted) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (wanted(image.pixelColor(x, y)))
        return true;
    }
  }
  return false;
}

// SetFontColor and SetFontInfo both fall under the rule. It touches paper alone: the preview shows
// blue for either printer, while the monochrome sheet gets black.
TEST_F(PrintObjectText, APrinterWithoutColourPrintsFontColoursInItsDefault) {
  const auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 90 && c.green() < 90; };
  const auto black = [](QColor c) { return c.blue() < 60 && c.red() < 60 && c.green() < 60; };
  struct Case {
    std::int16_t printerColour;
    bool blueOnPaper;
  };
  for (const Case c : {Case{printing::TDeviceMode::kColor, true},
                       Case{printing::TDeviceMode::kMonochrome, false}}) {
    SCOPED_TRACE(c.printerColour);
    Printer = &InstallPrinter(SixHundredDpiPrinter(c.printerColour));
    Previewed.clear();
    Prn.SetTransparent(true);
    StartWith("Arial", 24);
    Prn.SetFontColor(clBlue);
    Prn.WriteLine(1.0f, 1.0f, "Azul");
    TFont red;
    red.SetName("Arial");
    red.SetSize(24);
    red.SetColor(clRed);
    Prn.SetFontInfo(red);
    Prn.WriteLine(1.0f, 2.0f, "Rojo");
    Prn.Quit();
    const QImage preview = Previewed[0];
    const QImage paper = Printed()[0];
    // The lines start at 1 and 2 inches, so 2 * 600 = 1200 rows, or 2 * 96 = 192 on the preview,
    // hold just the first; the strip from 1200 to 1800 holds the second.
    const QRect firstLine(0, 0, paper.width(), 1200);
    EXPECT_TRUE(HasInk(preview.copy(0, 0, preview.width(), 192), blue));
    EXPECT_EQ(HasInk(paper.copy(firstLine), blue), c.blueOnPaper);
    EXPECT_EQ(HasInk(paper.copy(firstLine), black), !c.blueOnPaper);
    const auto red_ = [](QColor col) {
      return col.red() > 150 && col.blue() < 90 && col.green() < 90;
    };
    EXPECT_EQ(HasInk(paper.copy(0, 1200, paper.width(), 600), red_), c.blueOnPaper);
  }
}

TEST_F(PrintObjectText, TheFontStackRestoresAndRecordsTheSavedFont) {
  StartWith("Arial", 10);
  Prn.SaveCurrentFont();
  Prn.SetFontInformation("Courier New", 14, {fsBold});
  EXPECT_EQ(Prn.GetFontName(), "Courier New");
  Prn.RestoreCurrentFont();
  EXPECT_EQ(Prn.GetFontName(), "Arial");
  EXPECT_EQ(Prn.GetFontSize(), 10);
  // Restoring records the font as the page's last command; without it the replay would go on in
  // Courier New.
  const auto& font = static_cast<const TMWFont&>(*RecordedPage(1).Get(RecordedPage(1).Count()));
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Size(), 10);

  // Beyond ten the saves are counted but not kept, and restores do nothing.
  for (int i = 0; i < 11; ++i)
    Prn.SaveCurrentFont();
  // The stack was empty after the restore above, so the eleventh save is the first past ten.
  // Another font is set here so that a wrongly restored Arial would show.
  Prn.SetFontInformation("Courier New", 12, {});
  const std::int32_t commands = RecordedPage(1).Count();
  Prn.RestoreCurrentFont();
  EXPECT_EQ(Prn.GetFontName(), "Courier New");
  EXPECT_EQ(RecordedPage(1).Count(), commands);
}

}  // namespace
}  // namespace quenda::print_object
