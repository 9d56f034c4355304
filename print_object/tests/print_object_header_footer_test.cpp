// Headers, footers and page numbers of the print object: their boxes and lines written as each
// page closes, and the page number's format, switch and recorded marker.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "print_object/page_number_format.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/tests/print_rig.h"

namespace quenda::print_object {
namespace {

using namespace quenda::print_object::testing;

TEST(PrintObjectHeaderFooter, BoxesAreShadedGreyOrLeftPlainAndLinesCentredInTheirArea) {
  InstallPrinter(SixHundredDpiPrinter());
  std::vector<QImage> previewed;
  TMWPrintObject prn;
  UseReplayingPreview(prn, previewed);
  prn.Start();  // Letter, 816 x 1056 on the preview
  prn.SetHeaderDimensions(0.5f, 0.5f, 7.5f, 1.0f, true, 1, 230);
  // Black is no shade: a plain frame.
  prn.SetFooterDim(0.5f, 9.5f, 7.5f, 10.0f, true, 1, gdi::vcl::clBlack);
  prn.SetHeaderInformation(1, 0.6f, "Schedule", 1, "Arial", 12, {});
  prn.SetFooterInformation(2, 9.6f, "footer", 0, "Arial", 10, {});
  prn.SetFontInformation("Arial", 12, {});
  const std::int32_t width = prn.GetTextWidth("Schedule");
  prn.Quit();

  ASSERT_EQ(previewed.size(), 1u);
  const QImage& page = previewed[0];
  EXPECT_EQ(page.pixelColor(60, 90), QColor(230, 230, 230));
  EXPECT_EQ(page.pixelColor(48, 90), QColor(Qt::black));
  EXPECT_EQ(page.pixelColor(700, 940), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(48, 940), QColor(Qt::black));
  // The centred line: its middle on 4 inches (384 pixels), within a pixel.
  const QRect header = BoxOf(page.copy(0, 50, 816, 40), Qt::black);
  EXPECT_NEAR(header.center().x(), 384, 2 + width % 2);
}

TEST(PrintObjectHeaderFooter, PageNumbersAreRecordedOnlyWhenAskedAndWithAUsableFormat) {
  InstallPrinter(SixHundredDpiPrinter());
  std::vector<QString>& messages = TestWindows().Messages;
  struct Case {
    bool numbering;
    const char* format;
    std::vector<QString> texts;  // of page 2, as recorded
    const char* message;
  };
  const Case cases[] = {
      // Recorded with the page the preview stands on and the count so far; replay renumbers.
      {true, "Page %d", {"Page 1 of 2"}, nullptr},
      {true, "%s of them", {}, "Error in page number formatting."},
      {false, "Page %d", {}, nullptr},
  };
  for (const Case& c : cases) {
    messages.clear();
    TMWPrintObject prn;
    prn.SetPrintPageNumbers(c.numbering);
    prn.Start();
    prn.SetPageNumberInformation(10.0f, c.format, 1, true, "Arial", 10, {});
    prn.NewPage();
    prn.NewPage();
    const std::vector<CommandSet> kinds = KindsOf(RecordedPage(2));
    EXPECT_EQ(TextsOf(RecordedPage(2)), c.texts) << c.format;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), commWritePage), c.texts.empty() ? 0 : 1);
    EXPECT_EQ(messages.empty() ? QString() : messages.front(), QString(c.message ? c.message : ""));
    prn.Abort();
  }
}

// Every C format of one int, written as printf writes it; a format one int cannot fill has none.
TEST(PrintObjectHeaderFooter, PageNumberFormatsTakeEveryCFormatOfOneInteger) {
  struct Case {
    const char* format;
    std::int32_t page;
    std::optional<QString> text;
  };
  const Case cases[] = {
      {"Page %d", 7, "Page 7"},
      {"Page %3d", 7, "Page   7"},
      {"Page %u", 7, "Page 7"},
      {"Page %x", 255, "Page ff"},
      {"%X", 255, "FF"},
      {"Seite %.2d", 7, "Seite 07"},
      {"%i of them", 3, "3 of them"},
      {"%o", 8, "10"},
      {"%#o", 8, "010"},
      {"%#.0o", 0, "0"},
      {"%#x", 255, "0xff"},
      {"%#x", 0, "0"},
      {"%#08X", 255, "0X0000FF"},
      {"%-4d|", 7, "7   |"},
      {"%+-6i|", 42, "+42   |"},
      {"% d", 7, " 7"},
      {"%05d", -7, "-0007"},
      {"%08.3d", 7, "     007"},
      {"%.0d", 0, ""},
      {"%u", -1, "4294967295"},
      {"%x", -1, "ffffffff"},
      {"%d", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {"100%% read, page %d", 2, "100% read, page 2"},
      {"No number", 2, "No number"},
      {"%s of them", 1, std::nullopt},
      {"%d of %d", 1, std::nullopt},
      {"%*d", 1, std::nullopt},
      {"%ld", 1, std::nullopt},
      {"%f", 1, std::nullopt},
      {"%n", 1, std::nullopt},
      {"%5%", 1, std::nullopt},
      {"Page %", 1, std::nullopt},
      {"%99999999999999999999d", 1, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatWithInteger(c.format, c.page), c.text) << c.format;
}

}  // namespace
}  // namespace quenda::print_object
