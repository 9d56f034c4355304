#pragma once

#include <QDialog>

#include "platform/printing/printer.h"
#include "print_object/print_windows.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace quenda::print_object::windows {

// The print dialog of the recorded pages: the printer, its orientation and the pages to print.
// The choices go to the printer object it is given when the dialog is confirmed.
class TPrintDialog : public QDialog {
 public:
  explicit TPrintDialog(printing::TPrinter& printer, QWidget* parent = nullptr);

  // Shows the dialog modally over the pages of `range`; true, with the printer set and the
  // chosen pages in `range`, when it is confirmed.
  bool Execute(TPageRange& range);

 private:
  void TakePrinterSettings();

  printing::TPrinter& FPrinterObject;
  QComboBox* FPrinter;
  QRadioButton* FPortrait;
  QRadioButton* FLandscape;
  QRadioButton* FAllPages;
  QRadioButton* FSomePages;
  QSpinBox* FFromPage;
  QSpinBox* FToPage;
};

}  // namespace quenda::print_object::windows
