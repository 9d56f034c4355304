/*
 * Pins the exact wording of the texts for progress, page, zoom and units, and checks that the
 * window's image list gives a different icon at each index.
 */
#include "report_window/window/status_texts.h"

#include <gtest/gtest.h>

#include "report_window/window/image_list.h"

namespace quenda::report_window {
namespace {

TEST(StatusTexts, ProgressUsesTheLocalesSeparatorsWithOneDecimal) {
  struct Case {
    int Done;
    int Total;
    QLocale::Language Language;
    QLocale::Territory Territory;
    const char* Expected;
  };
  // The share is rounded to one decimal, so 2 of 3 gives 66.7%. 12345 of 10 is not capped at 100
  // and brings out the grouping sign, and 0 of 0 counts as finished.
  const Case cases[] = {{1, 8, QLocale::English, QLocale::UnitedStates, "12.5%"},
                        {0, 3, QLocale::English, QLocale::UnitedStates, "0.0%"},
                        {2, 3, QLocale::English, QLocale::UnitedStates, "66.7%"},
                        {12345, 10, QLocale::English, QLocale::UnitedStates, "123,450.0%"},
                        {12345, 10, QLocale::German, QLocale::Germany, "123.450,0%"},
                        {1, 8, QLocale::Spanish, QLocale::Mexico, "12.5%"},
                        {0, 0, QLocale::English, QLocale::UnitedStates, "100.0%"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText(c.Done, c.Total, QLocale(c.Language, c.Territory)), c.Expected)
        << c.Done << "/" << c.Total;
  }
}

TEST(StatusTexts, PageZoomAndUnitTexts) {
  EXPECT_EQ(PageText(3, 14), "Page 3 of 14");
  EXPECT_EQ(ZoomText(100), "%100");
  EXPECT_EQ(ZoomText(35), "%35");
  // Indexed by the numeric value of TUnits, so the order must follow the enum and there must be
  // kUnitCount names.
  const char* names[] = {"Pixels",   "1/10 mm",          "1/100 mm",       "1/100\"",
                         "1/1000\"", "TWIPS (1/1440\")", "Points (1/72\")"};
  for (int units = 0; units < kUnitCount; ++units) {
    EXPECT_EQ(UnitName(static_cast<preview::TUnits>(units)), names[units]);
  }
}

TEST(ImageList, EveryPlaceHasAnIconOfItsOwn) {
  std::vector<QImage> seen;
  for (int index = 0; index < kImageListCount; ++index) {
    const QImage image = ImageList(index).pixmap(24).toImage();
    ASSERT_FALSE(image.isNull()) << index;
    // Compared before it joins the list, or it would match itself.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), image), 0) << index << " repeats an icon";
    seen.push_back(image);
  }
  EXPECT_TRUE(ImageList(kImageListCount).isNull());
}

}  // namespace
}  // namespace quenda::report_window
