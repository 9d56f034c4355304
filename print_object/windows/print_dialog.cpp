/*
 * Lets the user choose printer, orientation and pages, and hands the choice back on OK. The
 * constructor builds and connects the widgets; Execute fills them from the printer object and the
 * range, runs the dialog and reads them out. Picking a printer switches the printer object at
 * once, so that the orientation buttons can follow its device, and cancelling puts the former
 * index back. Orientation and page range are written after confirmation. Signals are blocked
 * during filling, as the handlers would take it for the user's input.
 */
#include "print_object/windows/print_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/printing/printer.h"

namespace quenda::print_object::windows {

TPrintDialog::TPrintDialog(printing::TPrinter& printer, QWidget* parent)
    : QDialog(parent), FPrinterObject(printer) {
  setWindowTitle(tr("Print"));
  FPrinter = new QComboBox;
  FPrinter->setObjectName(QStringLiteral("Printer"));
  FPortrait = new QRadioButton(tr("Portrait"));
  FLandscape = new QRadioButton(tr("Landscape"));
  FAllPages = new QRadioButton(tr("&All pages"));
  FSomePages = new QRadioButton(tr("Pa&ges"));
  FFromPage = new QSpinBox;
  FFromPage->setObjectName(QStringLiteral("FromPage"));
  FToPage = new QSpinBox;
  FToPage->setObjectName(QStringLiteral("ToPage"));

  auto* printerRow = new QFormLayout;
  printerRow->addRow(tr("&Printer:"), FPrinter);
  auto* orientation = new QGroupBox(tr("Orientation"));
  // Radio buttons exclude one another within one parent, so the two group boxes keep the
  // orientation pair and the page range pair independent.
  auto* orientationLayout = new QHBoxLayout(orientation);
  orientationLayout->addWidget(FPortrait);
  orientationLayout->addWidget(FLandscape);
  auto* pages = new QGroupBox(tr("Print range"));
  auto* pagesLayout = new QVBoxLayout(pages);
  pagesLayout->addWidget(FAllPages);
  auto* someRow = new QHBoxLayout;
  someRow->addWidget(FSomePages);
  someRow->addWidget(FFromPage);
  someRow->addWidget(new QLabel(tr("to")));
  someRow->addWidget(FToPage);
  pagesLayout->addLayout(someRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(printerRow);
  layout->addWidget(orientation);
  layout->addWidget(pages);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Typing a page chooses the range; the last page is never before the first.
  const auto someChosen = [this] { FSomePages->setChecked(true); };
  // With To at 3, raising From to 5 lifts To's minimum and with it To's value to 5; going back to
  // From 2 leaves To at 5.
  connect(FFromPage, &QSpinBox::valueChanged, this, [this, someChosen](int from) {
    someChosen();
    FToPage->setMinimum(from);
  });
  connect(FToPage, &QSpinBox::valueChanged, this, someChosen);
  connect(FPrinter, &QComboBox::currentIndexChanged, this, [this](int index) {
    FPrinterObject.SetPrinterIndex(index);
    TakePrinterSettings();
  });
}

void TPrintDialog::TakePrinterSettings() {
  // Without a device the choice falls to portrait.
  const printing::TPrinterDevice* device = FPrinterObject.Device();
  const bool landscape =
      device != nullptr && device->DeviceMode().Orientation == printing::TDeviceMode::kLandscape;
  (landscape ? FLandscape : FPortrait)->setChecked(true);
}

bool TPrintDialog::Execute(TPageRange& range) {
  printing::TPrinter& printer = FPrinterObject;
  const int chosenPrinter = printer.PrinterIndex();
  {
    // Unblocked, refilling the list would send index -1 from clear() and then 0 from addItems() to
    // the printer object.
    const QSignalBlocker blocker(FPrinter);
    FPrinter->clear();
    FPrinter->addItems(printer.Printers());
    FPrinter->setCurrentIndex(chosenPrinter);
  }
  TakePrinterSettings();
  // The limits go in before the values because setValue clamps: a new spin box ends at 99 and
  // would turn page 150 into 99.
  for (QSpinBox* box : {FFromPage, FToPage}) {
    const QSignalBlocker blocker(box);
    box->setRange(range.MinPage, range.MaxPage);
  }
  {
    const QSignalBlocker fromBlocker(FFromPage);
    const QSignalBlocker toBlocker(FToPage);
    FFromPage->setValue(range.FromPage);
    FToPage->setValue(range.ToPage);
  }
  // The boxes show the pages handed in, yet the dialog opens on all pages until a box is changed
  // or Pages is picked.
  FAllPages->setChecked(true);
  if (exec() != QDialog::Accepted) {
    printer.SetPrinterIndex(chosenPrinter);
    return false;
  }
  if (printing::TPrinterDevice* device = printer.Device()) {
    printing::TDeviceMode mode;
    mode.Fields = printing::TDeviceMode::dmOrientation;
    mode.Orientation = FLandscape->isChecked() ? printing::TDeviceMode::kLandscape
                                               : printing::TDeviceMode::kPortrait;
    device->SetDeviceMode(mode);
  }
  // For a report of pages 1 to 4 with 2 and 3 in the boxes, Pages gives 2 to 3, while All pages
  // gives 1 to 4 whatever the boxes hold.
  range.FromPage = FSomePages->isChecked() ? FFromPage->value() : range.MinPage;
  range.ToPage = FSomePages->isChecked() ? FToPage->value() : range.MaxPage;
  return true;
}

}  // namespace quenda::print_object::windows
