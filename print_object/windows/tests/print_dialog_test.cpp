// The print dialog: the printer, its orientation and the pages chosen go to the program's
// printer object; a cancelled dialog leaves the printer as it was.

#include "print_object/windows/print_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/printing/printer.h"
#include "platform/printing/virtual_printer.h"
#include "print_object/windows/tests/modal_answer.h"

namespace quenda::print_object::windows {
namespace {

using testing::WhenShown;

TEST(PrintDialog, TheChosenPrinterOrientationAndPagesAreTakenOnlyWhenConfirmed) {
  std::vector<std::shared_ptr<printing::TPrinterDevice>> devices;
  for (const char* name : {"first", "second"}) {
    printing::TVirtualPrinterSetup setup;
    setup.Name = name;
    devices.push_back(std::make_shared<printing::TVirtualPrinter>(setup));
  }
  printing::TPrinter printer(devices, 0);

  // The first five fields are what the user does in the dialog, the last three what must hold
  // afterwards. Only FromPage and ToPage of `rangeAfter` are compared, its last two numbers.
  struct Case {
    bool confirm;
    int pickedPrinter;
    bool landscape;
    int from, to;  // 0: all pages
    int printerAfter;
    TPageRange rangeAfter;
    std::int16_t orientationAfter;
  };
  // The third case picks the second printer, landscape and page 3, then cancels: the index must
  // still be 0, the orientation portrait and the pages 1 to 5.
  const Case cases[] = {
      {true, 1, true, 2, 4, 1, {1, 5, 2, 4}, printing::TDeviceMode::kLandscape},
      {true, 0, false, 0, 0, 0, {1, 5, 1, 5}, printing::TDeviceMode::kPortrait},
      {false, 1, true, 3, 3, 0, {1, 5, 1, 5}, printing::TDeviceMode::kPortrait},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pickedPrinter);
    // The printer object is shared by the cases and the first one leaves index 1 behind, so each
    // case starts again from index 0.
    printer.SetPrinterIndex(0);
    TPageRange range{1, 5, 1, 5};
    // Registered before Execute, which returns only once the dialog has been answered.
    WhenShown<TPrintDialog>([&c](TPrintDialog& dialog) {
      dialog.findChild<QComboBox*>("Printer")->setCurrentIndex(c.pickedPrinter);
      const auto radios = dialog.findChildren<QRadioButton*>();
      const auto radio = [&radios](const QString& text) {
        for (QRadioButton* button : radios) {
          // The '&' that marks a keyboard shortcut is stripped before comparing; text() returns a
          // copy, so the button keeps its label.
          if (button->text().remove('&') == text)
            return button;
        }
        // A relabelled button fails here with a clear message instead of a click through a null
        // pointer.
        throw std::logic_error("no such choice");
      };
      radio(c.landscape ? "Landscape" : "Portrait")->click();
      // With 0 the page boxes stay untouched, so the range passed in has to come back as 1 to 5.
      if (c.from != 0) {
        dialog.findChild<QSpinBox*>("FromPage")->setValue(c.from);
        dialog.findChild<QSpinBox*>("ToPage")->setValue(c.to);
      }
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      buttons->button(c.confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    TPrintDialog dialog(printer);
    EXPECT_EQ(dialog.Execute(range), c.confirm);
    EXPECT_EQ(printer.PrinterIndex(), c.printerAfter);
    EXPECT_EQ(std::tuple(range.FromPage, range.ToPage),
              std::tuple(c.rangeAfter.FromPage, c.rangeAfter.ToPage));
    EXPECT_EQ(printer.Device()->DeviceMode().Orientation, c.orientationAfter);
  }
}

}  // namespace
}  // namespace quenda::print_object::windows
