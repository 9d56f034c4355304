/*
 * Checks what a preview control hands to the printer and what it reads back about the sheet.
 * SetPrinterOptions writes the control's paper to the device mode, which the tests then read from
 * the printer object they kept. In the other direction, the printer's resolution and margins
 * become page bounds. The tests run on a virtual printer, on none, or on a CUPS queue where one
 * exists.
 */
#include <gtest/gtest.h>

#include <QPrinterInfo>

#include "platform/printing/system_printer.h"
#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using printing::TDeviceMode;
using testing::Form;
using testing::TPrinterScope;

// 100 × 200 pixels per inch, so that a mixed-up axis shows; an unprintable border of 10, 20, 30
// and 40 pixels (left, top, right, bottom); Letter landscape until told otherwise.
std::shared_ptr<printing::TVirtualPrinter> PrinterWithMargins(
    std::vector<printing::TPrinterForm> forms = {}) {
  printing::TVirtualPrinterSetup setup;
  setup.PixelsPerInchX = 100;
  setup.PixelsPerInchY = 200;
  setup.UnprintableMargins = QMargins(10, 20, 30, 40);
  setup.Forms = std::move(forms);
  // Starting from Letter landscape makes a paper or an orientation that was not pushed stand out
  // against A4 or portrait.
  setup.InitialMode.Fields = TDeviceMode::dmPaperSize | TDeviceMode::dmOrientation;
  setup.InitialMode.PaperSize = 1;
  setup.InitialMode.Orientation = TDeviceMode::kLandscape;
  return std::make_shared<printing::TVirtualPrinter>(setup);
}

TEST(PreviewPrinter, PaperAndOrientationReachTheDeviceMode) {
  struct Case {
    const char* name;
    TPaperType paperType;  // pCustom: the size below, as shown
    gdi::TPoint size;      // tenths of a millimetre
    TPrinterOrientation orientation;
    std::int16_t code, width, length, deviceOrientation;
  };
  // Custom landscape paper, 1500 x 1000 as shown, reaches the device upright as 1000 x 1500 with
  // the orientation beside it. A4 travels by its code, so its zeros for width and length are not
  // compared.
  for (const Case& c :
       {Case{"A4 landscape", pA4, {}, poLandscape, 9, 0, 0, TDeviceMode::kLandscape},
        Case{"custom portrait",
             pCustom,
             {1000, 1500},
             poPortrait,
             256,
             1000,
             1500,
             TDeviceMode::kPortrait},
        Case{"custom landscape",
             pCustom,
             {1500, 1000},
             poLandscape,
             256,
             1000,
             1500,
             TDeviceMode::kLandscape}}) {
    SCOPED_TRACE(c.name);
    auto printer = PrinterWithMargins();
    TPrinterScope scope({printer});
    TPreviewControl control;
    testing::SetPaper(control, c.paperType, c.size, c.orientation);
    // A custom size matched to a standard paper would make the custom cases test something else.
    ASSERT_EQ(control.PaperType(), c.paperType);
    control.SetPrinterOptions();
    const TDeviceMode mode = printer->DeviceMode();
    EXPECT_EQ(mode.PaperSize, c.code);
    EXPECT_EQ(mode.Orientation, c.deviceOrientation);
    if (c.code == TDeviceMode::kUserDefinedPaper) {
      EXPECT_EQ(mode.PaperWidth, c.width);
      EXPECT_EQ(mode.PaperLength, c.length);
    }
  }
}

TEST(PreviewPrinter, ARealFormOfThePapersSizeIsNamedInTheDeviceMode) {
  auto printer = PrinterWithMargins({Form("Office Sheet", 210, 297)});
  TPrinterScope scope({printer});
  TPreviewControl control;
  // A new control is portrait A4, which fits the 210 x 297 form, so the form's own name applies.
  ASSERT_FALSE(control.IsDummyFormName());
  control.SetPrinterOptions();
  const TDeviceMode mode = printer->DeviceMode();
  EXPECT_TRUE(mode.Has(TDeviceMode::dmFormName));
  EXPECT_EQ(mode.FormName, "Office Sheet");
  EXPECT_EQ(mode.Orientation, TDeviceMode::kPortrait);
}

TEST(PreviewPrinter, BoundsOfThePrintableAreaAndTheSheet) {
  TPrinterScope scope({PrinterWithMargins()});
  TPreviewControl control;
  // In tenths of a millimetre the printable area is 1060 / 100 * 254 = 2692 wide and 1640 / 200 *
  // 254 = 2083 high after rounding, and the margin of 25.4 becomes 25.
  control.SetUnits(mmLoMetric);  // A4 portrait: 2100 × 2970
  ASSERT_TRUE(control.PrinterInstalled());
  // 10 px at 100 dpi and 20 px at 200 dpi are 2.54 mm; the printable area of the Letter
  // landscape sheet (1100 × 1700 px) is 1060 × 1640 px.
  EXPECT_EQ(control.GetPrinterPageBounds(), (gdi::TRect{25, 25, 25 + 2692, 25 + 2083}));
  EXPECT_EQ(control.PrinterPageBounds(), control.GetPrinterPageBounds());
  struct Case {
    bool usePrinterOptions;
    gdi::TRect sheet;
  };
  // The printer's own Letter landscape sheet, or the document's A4 at the printer's resolution.
  for (const Case& c : {Case{true, {-10, -20, 1090, 1680}}, Case{false, {-10, -20, 817, 2319}}}) {
    SCOPED_TRACE(c.usePrinterOptions);
    // The origin is the corner of the printable area, so the sheet starts at minus the margins,
    // (-10, -20). A4 is 210 / 25.4 * 100 = 827 pixels wide and 297 / 25.4 * 200 = 2339 high, which
    // puts its far corner at (817, 2319).
    control.SetUsePrinterOptions(c.usePrinterOptions);
    gdi::TRect sheet;
    EXPECT_TRUE(control.GetPrinterPhysicalPageBounds(sheet));
    EXPECT_EQ(sheet, c.sheet);
    EXPECT_EQ(control.PrinterPhysicalPageBounds(), c.sheet);
  }
}

TEST(PreviewPrinter, WithoutAPrinterNothingIsPushedAndTheWholePageIsPrintable) {
  TPrinterScope scope({});
  TPreviewControl control;
  control.SetUnits(mmLoMetric);
  EXPECT_FALSE(control.PrinterInstalled());
  // With no printer to write to, both calls have to return without failing.
  control.SetPrinterOptions();
  control.ResetPrinterDC();
  EXPECT_EQ(control.GetPrinterPageBounds(), (gdi::TRect{0, 0, 2100, 2970}));
  // Filled with other values to show that a failed call resets the rectangle.
  gdi::TRect sheet{1, 2, 3, 4};
  EXPECT_FALSE(control.GetPrinterPhysicalPageBounds(sheet));
  EXPECT_EQ(sheet, gdi::TRect{});
  EXPECT_EQ(control.PrinterPhysicalPageBounds(), gdi::TRect{});
}

// The queue scripts/test-services.sh adds on the CUPS PDF back end.
TEST(PreviewPrinter, LandscapeA4ReachesARealCupsQueue) {
  const QPrinterInfo info = QPrinterInfo::printerInfo("QuendaPDF");
  // The skip also leaves the test, so a machine without the queue reports it as skipped, not
  // failed.
  if (info.isNull()) {
    GTEST_SKIP() << "no CUPS queue \"QuendaPDF\" (scripts/test-services.sh adds it where CUPS "
                    "can run)";
  }
  auto printer = std::make_shared<printing::TSystemPrinter>(info);
  TPrinterScope scope({printer});
  TPreviewControl control;
  control.SetOrientation(poLandscape);
  control.SetPrinterOptions();
  const TDeviceMode mode = printer->DeviceMode();
  // 9 is the device code of A4, the paper a new control starts with.
  EXPECT_EQ(mode.PaperSize, 9);
  EXPECT_EQ(mode.Orientation, TDeviceMode::kLandscape);
}

}  // namespace
}  // namespace quenda::preview
