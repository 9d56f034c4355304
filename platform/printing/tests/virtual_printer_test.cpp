/*
 * Checks the virtual printer's sheet sizes, settings, forms and kept pages, some directly and some
 * through TPrinter, and finally a TPrinter with no device at all. The tests share a 100 dpi setup,
 * so expected pixels can be worked out by hand as millimetres / 25.4 * 100.
 */
#include "platform/printing/virtual_printer.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "platform/printing/printer.h"
#include "platform/printing/printer_error.h"

namespace quenda::printing {
namespace {

// The side margins differ from those above and below, so mixing up x and y would show. Form sizes
// are in thousandths of a millimetre: 210000 is 210 mm.
TVirtualPrinterSetup HundredDpiWithMargins() {
  TVirtualPrinterSetup setup;
  setup.PixelsPerInchX = 100;
  setup.PixelsPerInchY = 100;
  setup.UnprintableMargins = QMargins(20, 30, 20, 30);
  setup.Forms = {{"A4", QSize(210000, 297000), QRect(0, 0, 210000, 297000)}};
  return setup;
}

// Width and length, in tenths of a millimetre, are used only with kUserDefinedPaper; for other
// codes they are ignored and stay unflagged.
TDeviceMode Paper(std::int16_t code, std::int16_t orientation, std::int16_t width = 0,
                  std::int16_t length = 0) {
  TDeviceMode mode;
  mode.Fields = TDeviceMode::dmPaperSize | TDeviceMode::dmOrientation;
  mode.PaperSize = code;
  mode.Orientation = orientation;
  if (code == TDeviceMode::kUserDefinedPaper) {
    mode.Fields |= TDeviceMode::dmPaperWidth | TDeviceMode::dmPaperLength;
    mode.PaperWidth = width;
    mode.PaperLength = length;
  }
  return mode;
}

TEST(VirtualPrinter, PaperCodesOrientationAndCustomSizesGiveTheSheet) {
  TVirtualPrinter printer(HundredDpiWithMargins());
  struct Case {
    TDeviceMode mode;
    QSize sheet;
  };
  // A4 is 210 x 297 mm, which gives 826.8 x 1169.3 and rounds to 827 x 1169. The custom sheet of
  // 1000 x 1500 tenths is 100 x 150 mm, or 393.7 x 590.6, rounded to 394 x 591.
  const Case cases[] = {
      {Paper(9, TDeviceMode::kPortrait), QSize(827, 1169)},  // A4
      {Paper(9, TDeviceMode::kLandscape), QSize(1169, 827)},
      {Paper(1, TDeviceMode::kPortrait), QSize(850, 1100)},  // Letter
      {Paper(TDeviceMode::kUserDefinedPaper, TDeviceMode::kPortrait, 1000, 1500), QSize(394, 591)},
  };
  for (const Case& c : cases) {
    printer.SetDeviceMode(c.mode);
    const TPrinterMetrics m = printer.Metrics();
    EXPECT_EQ(m.PhysicalSize, c.sheet) << c.mode.PaperSize << "/" << c.mode.Orientation;
    // The margins belong to the edges of the sheet as it is drawn and do not turn with it, so the
    // offset is the same in landscape.
    EXPECT_EQ(m.PhysicalOffset, QPoint(20, 30));
    // Both margins of each direction come off: 20 + 20 across and 30 + 30 down, leaving 787 x 1109
    // of portrait A4.
    EXPECT_EQ(m.PrintableSize, c.sheet - QSize(40, 60));
    EXPECT_EQ(printer.DeviceMode().PaperSize, c.mode.PaperSize);
    EXPECT_EQ(printer.DeviceMode().Orientation, c.mode.Orientation);
  }
  // Relies on the custom size being the last case, since the printer still holds the mode set
  // last.
  const TDeviceMode custom = printer.DeviceMode();
  EXPECT_EQ(custom.PaperWidth, 1000);
  EXPECT_EQ(custom.PaperLength, 1500);
}

TEST(VirtualPrinter, ReportsWhetherItPrintsColourAndKeepsPaperWhenOnlyColourChanges) {
  TVirtualPrinterSetup monochrome = HundredDpiWithMargins();
  monochrome.InitialMode.Fields = TDeviceMode::dmColor;
  monochrome.InitialMode.Color = TDeviceMode::kMonochrome;
  struct Case {
    TVirtualPrinterSetup setup;
    std::int16_t color;
  };
  for (const Case& c : {Case{HundredDpiWithMargins(), TDeviceMode::kColor},
                        Case{monochrome, TDeviceMode::kMonochrome}}) {
    TVirtualPrinter printer(c.setup);
    EXPECT_TRUE(printer.DeviceMode().Has(TDeviceMode::dmColor));
    EXPECT_EQ(printer.DeviceMode().Color, c.color);
    EXPECT_EQ(printer.DeviceMode().PaperSize, 9);  // A4 by default
  }
  // Starts from Letter landscape, not the default A4 portrait, so that a colour change resetting
  // the paper or orientation would be noticed.
  TVirtualPrinter printer(HundredDpiWithMargins());
  printer.SetDeviceMode(Paper(1, TDeviceMode::kLandscape));
  TDeviceMode colourOnly;
  colourOnly.Fields = TDeviceMode::dmColor;
  colourOnly.Color = TDeviceMode::kMonochrome;
  printer.SetDeviceMode(colourOnly);
  EXPECT_EQ(printer.DeviceMode().Color, TDeviceMode::kMonochrome);
  EXPECT_EQ(printer.DeviceMode().PaperSize, 1);
  EXPECT_EQ(printer.DeviceMode().Orientation, TDeviceMode::kLandscape);
}

TEST(VirtualPrinter, FormsAreFoundAddedAndRemovedByName) {
  TVirtualPrinter printer(HundredDpiWithMargins());
  TPrinterForm form;
  EXPECT_TRUE(printer.GetForm("a4", form));
  EXPECT_EQ(form.Size, QSize(210000, 297000));
  EXPECT_TRUE(printer.AddForm({"Pagaré", QSize(100000, 150000), QRect(0, 0, 100000, 150000)}));
  // Refused for its name, which differs only in case, accented letter included; the size of 1 x 1
  // is not empty and would pass.
  EXPECT_FALSE(printer.AddForm({"PAGARÉ", QSize(1, 1), QRect()}));
  TDeviceMode byName;
  byName.Fields = TDeviceMode::dmFormName;
  byName.SetFormName("Pagaré");
  printer.SetDeviceMode(byName);
  // The form is 100 x 150 mm, the same sheet as the custom size above, this time chosen by name.
  EXPECT_EQ(printer.Metrics().PhysicalSize, QSize(394, 591));
  EXPECT_TRUE(printer.DeleteForm("pagaré"));
  EXPECT_FALSE(printer.DeleteForm("pagaré"));
}

TEST(VirtualPrinter, KeepsEachPageDrawnFromThePrintableCorner) {
  auto device = std::make_shared<TVirtualPrinter>(HundredDpiWithMargins());
  TPrinter printer({device}, 0);
  printer.SetTitle("Master Report");
  printer.BeginDoc();
  printer.Job().Painter().fillRect(QRect(0, 0, 10, 10), Qt::black);
  printer.NewPage();
  EXPECT_EQ(printer.PageNumber(), 2);
  // In the job's coordinates (-20, -30) is the corner of the sheet, so this fill tries to cover
  // the border too.
  printer.Job().Painter().fillRect(QRect(-20, -30, 2000, 2000), Qt::red);  // clipped
  printer.EndDoc();

  ASSERT_EQ(device->Jobs().size(), 1u);
  const auto& job = device->Jobs().front();
  EXPECT_EQ(job.Title, "Master Report");
  EXPECT_TRUE(job.Ended);
  ASSERT_EQ(job.Pages.size(), 2u);
  // The black square covers sheet pixels 20 to 29 across and 30 to 39 down, so (25, 35) lies
  // inside it. (19, 29) is the last border pixel before the printable corner and must stay white
  // on both pages.
  EXPECT_EQ(job.Pages[0].pixelColor(25, 35), QColor(Qt::black));
  EXPECT_EQ(job.Pages[0].pixelColor(19, 29), QColor(Qt::white));
  EXPECT_EQ(job.Pages[1].pixelColor(19, 29), QColor(Qt::white));
  EXPECT_EQ(job.Pages[1].pixelColor(20, 30), QColor(Qt::red));
}

TEST(VirtualPrinter, AbortDiscardsTheJobsPages) {
  auto device = std::make_shared<TVirtualPrinter>(HundredDpiWithMargins());
  TPrinter printer({device}, 0);
  printer.BeginDoc();
  // Finishes one page first, so the abort has a kept page to remove. The job's record itself stays
  // in Jobs, marked as aborted.
  printer.NewPage();
  printer.Abort();
  EXPECT_TRUE(printer.Aborted());
  EXPECT_FALSE(printer.Printing());
  EXPECT_TRUE(device->Jobs().front().Aborted);
  EXPECT_TRUE(device->Jobs().front().Pages.empty());

  // A refused job must leave the TPrinter not printing, as if BeginDoc had not been called.
  device->SetRefuseJobs(true);
  EXPECT_THROW(printer.BeginDoc(), EPrinterError);
  EXPECT_FALSE(printer.Printing());
}

// With an empty device list the index asked for, 0, becomes -1, and starting a job or a page
// throws.
TEST(NoPrinter, IsARealState) {
  TPrinter printer({}, 0);
  EXPECT_FALSE(printer.Installed());
  EXPECT_EQ(printer.PrinterIndex(), -1);
  EXPECT_EQ(printer.Device(), nullptr);
  EXPECT_TRUE(printer.Printers().isEmpty());
  EXPECT_THROW(printer.BeginDoc(), EPrinterError);
  EXPECT_THROW(printer.NewPage(), EPrinterError);
}

}  // namespace
}  // namespace quenda::printing
