#include <gtest/gtest.h>

#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

TEST(PreviewUnits, ConversionsTruncateOrRoundAsTheirPairDoes) {
  TPreviewControl control;
  EXPECT_EQ(control.ConvertX(15, mmHiMetric, mmLoMetric), 1);
  EXPECT_EQ(control.ConvertX(-15, mmHiMetric, mmLoMetric), -1);
  EXPECT_EQ(control.ConvertX(25, mmHiMetric, mmHiEnglish), 10);
  EXPECT_EQ(control.ConvertX(5, mmLoMetric, mmLoMetric), 5);
  control.SetUnits(mmLoMetric);
  EXPECT_EQ(control.BoundsFrom(mmLoMetric, 10, 20, 30, 40),
            control.RectFrom(mmLoMetric, 10, 20, 40, 60));
  EXPECT_EQ(control.RectFrom(mmHiMetric, 100, 200, 300, 400), (gdi::TRect{10, 20, 30, 40}));
  EXPECT_EQ(control.XFrom(mmLoEnglish, 100), 254);

  // One inch of the document is one inch of the screen, and back.
  const std::int32_t screenInch = control.HorzPixelsPerInch();
  EXPECT_EQ(control.PreviewToScreen(254, 254).X, screenInch);
  EXPECT_EQ(control.ScreenToPreview(screenInch, 0), (gdi::TPoint{254, 0}));
}

TEST(PreviewUnits, ChangingUnitsKeepsThePhysicalPaper) {
  TPreviewControl control;
  const gdi::TPoint devicePixels = control.PageDevicePixels();
  control.SetUnits(mmLoMetric);
  EXPECT_EQ(control.PageSize(), (gdi::TPoint{2100, 2970}));
  EXPECT_EQ(control.PageDevicePixels(), devicePixels);

  control.SetPaperWidth(1234);  // custom paper converts its own size
  ASSERT_EQ(control.PaperType(), pCustom);
  control.SetUnits(mmHiMetric);
  EXPECT_EQ(control.PageSize(), (gdi::TPoint{12340, 29700}));
}

// The same square drawn in tenths of a millimetre, in reference pixels, and half in each (units
// switched in the middle of the page), lands on the same place of the sheet.
TEST(PreviewUnits, DrawingInAnyUnitsLandsOnTheSamePlace) {
  const auto record = [](TUnits firstUnits, TUnits secondUnits) {
    TPreviewControl control;
    control.SetUnits(firstUnits);
    control.BeginDoc();
    gdi::vcl::TCanvas& canvas = *control.Canvas();
    canvas.Brush().SetColor(gdi::vcl::clBlack);
    canvas.Rectangle(control.BoundsFrom(mmLoMetric, 500, 800, 400, 300));
    control.SetUnits(secondUnits);
    canvas.Rectangle(control.BoundsFrom(mmLoMetric, 1500, 2000, 200, 200));
    control.EndDoc();
    const QSize size(control.PageDevicePixels().X, control.PageDevicePixels().Y);
    return testing::InkBounds(testing::Render(*control.Pages(1), size));
  };
  const QRect expected = record(mmLoMetric, mmLoMetric);
  // 50 mm to 175 mm across, 80 mm to 220 mm down, in screen pixels.
  const double pixelsPerMm = TPreviewControl().HorzPixelsPerInch() / 25.4;
  EXPECT_NEAR(expected.left(), 50 * pixelsPerMm, 1.5);
  EXPECT_NEAR(expected.bottom(), 220 * pixelsPerMm, 1.5);
  for (const auto& [first, second] : {std::pair{mmPixel, mmPixel}, std::pair{mmLoMetric, mmPixel},
                                      std::pair{mmHiEnglish, mmTWIPS}}) {
    SCOPED_TRACE(std::to_string(first) + " " + std::to_string(second));
    const QRect bounds = record(first, second);
    EXPECT_NEAR(bounds.left(), expected.left(), 1);
    EXPECT_NEAR(bounds.top(), expected.top(), 1);
    EXPECT_NEAR(bounds.right(), expected.right(), 1);
    EXPECT_NEAR(bounds.bottom(), expected.bottom(), 1);
  }
}

// A point size is the same physical size in every unit.
TEST(PreviewUnits, FontPointsKeepTheirSizeOnTheScaledCanvas) {
  const auto textHeightInPixels = [](TUnits units) {
    TPreviewControl control;
    control.SetUnits(units);
    gdi::vcl::TFont font = control.Font();
    font.SetSize(24);
    control.SetFont(font);
    control.BeginDoc();
    const std::int32_t height = control.Canvas()->TextHeight(QStringLiteral("Xg"));
    EXPECT_EQ(control.Canvas()->Font().Size(), 24);
    control.EndDoc();
    return control.ConvertY(height, units, mmPixel);
  };
  const std::int32_t pixels = textHeightInPixels(mmPixel);
  EXPECT_GT(pixels, 24 * TPreviewControl().VertPixelsPerInch() / 72 / 2);
  for (TUnits units : {mmLoMetric, mmHiEnglish, mmPoints}) {
    EXPECT_NEAR(textHeightInPixels(units), pixels, 2) << units;
  }
}

}  // namespace
}  // namespace quenda::preview
