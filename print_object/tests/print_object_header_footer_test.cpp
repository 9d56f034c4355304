// Headers, footers and page numbers of the print object: their boxes and lines written as each
// page closes, and the page number's format, switch and recorded marker.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <vector>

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

}  // namespace
}  // namespace quenda::print_object
