/*
 * Lets the user choose printer, paper and orientation for the program's global printer. Execute
 * fills the printer list, loads the selected printer's papers through ShowPrinter and runs the
 * dialog. Changing the printer box calls ShowPrinter again, which switches the global printer
 * while the dialog is still open. Confirming leads to TakeSettings, which writes the choice to the
 * device; cancelling selects the former printer again.
 */
#include "report_window/window/printer_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <algorithm>

#include "platform/app/error_handler.h"
#include "platform/printing/printer.h"

namespace quenda::report_window {

TPrinterSetupDialog::TPrinterSetupDialog(QWidget* parent)
    : QDialog(parent),
      FPrinters(new QComboBox(this)),
      FPapers(new QComboBox(this)),
      FPortrait(new QRadioButton("Portrait", this)),
      FLandscape(new QRadioButton("Landscape", this)) {
  setObjectName("PrinterSetupDialog");
  setWindowTitle("Printer Setup");
  FPrinters->setObjectName("Printers");
  FPapers->setObjectName("Papers");
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(FPortrait);
  orientation->addWidget(FLandscape);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QFormLayout(this);
  layout->addRow("Printer:", FPrinters);
  layout->addRow("Paper:", FPapers);
  layout->addRow("Orientation:", orientation);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FPrinters, &QComboBox::currentIndexChanged, this,
          [this](int index) { app::RunHandler([this, index] { ShowPrinter(index); }); });
}

bool TPrinterSetupDialog::Execute() {
  printing::TPrinter& printer = printing::TPrinter::Global();
  if (!printer.Installed()) {
    app::ShowMessage(app::TMessageKind::mkError, "There is no printer installed.");
    return false;
  }
  // Kept from before the dialog runs, because browsing through the printers changes the global
  // index.
  const int selected = printer.PrinterIndex();
  {
    // Clearing and refilling the box would signal index changes, and ShowPrinter would then select
    // those indexes on the global printer. The block ends before exec(), so the user's own choices
    // get through.
    const QSignalBlocker quiet(FPrinters);
    FPrinters->clear();
    FPrinters->addItems(printer.Printers());
    FPrinters->setCurrentIndex(printer.PrinterIndex());
  }
  // Called directly, since the signal that would have done it was blocked.
  ShowPrinter(selected);
  if (exec() != QDialog::Accepted) {
    printer.SetPrinterIndex(selected);
    return false;
  }
  TakeSettings();
  return true;
}

// Each printer brings its own papers and settings: showing another one selects it, so that its
// device answers; a cancelled dialog leaves the printer that was selected.
void TPrinterSetupDialog::ShowPrinter(int index) {
  printing::TPrinter& printer = printing::TPrinter::Global();
  const printing::TPrinterDevice* device = printer.Device();
  // After a switch the device is fetched again, as the pointer taken above belongs to the former
  // printer.
  if (index != printer.PrinterIndex()) {
    printer.SetPrinterIndex(index);
    device = printer.Device();
  }
  const printing::TDeviceMode mode = device->DeviceMode();
  FPapers->clear();
  for (const printing::TPrinterForm& form : device->Forms()) {
    FPapers->addItem(form.Name);
  }
  // The name is compared as a whole and without regard to case. A form missing from the list gives
  // -1, which max turns into the first paper.
  FPapers->setCurrentIndex(std::max(0, FPapers->findText(mode.FormName, Qt::MatchFixedString)));
  (mode.Orientation == printing::TDeviceMode::kLandscape ? FLandscape : FPortrait)
      ->setChecked(true);
}

void TPrinterSetupDialog::TakeSettings() {
  printing::TPrinter& printer = printing::TPrinter::Global();
  printer.SetPrinterIndex(FPrinters->currentIndex());
  printing::TDeviceMode mode;
  // Fields marks which members of the mode are filled in. With no paper to choose, the form name
  // is left out and only the orientation is marked.
  mode.Fields = printing::TDeviceMode::dmOrientation;
  mode.Orientation = FLandscape->isChecked() ? printing::TDeviceMode::kLandscape
                                             : printing::TDeviceMode::kPortrait;
  if (FPapers->currentIndex() >= 0) {
    mode.Fields |= printing::TDeviceMode::dmFormName;
    mode.SetFormName(FPapers->currentText());
  }
  printer.Device()->SetDeviceMode(mode);
}

}  // namespace quenda::report_window
