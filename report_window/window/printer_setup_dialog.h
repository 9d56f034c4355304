#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;

namespace quenda::report_window {

// The printer setup: which of the program's printers prints, on which of its papers and which
// way round. It works on the program's printer object (printing::TPrinter::Global()): the dialog
// shows its settings and, once confirmed, writes the choice back.
class TPrinterSetupDialog : public QDialog {
 public:
  explicit TPrinterSetupDialog(QWidget* parent = nullptr);

  // Shows the dialog modally; true, with the printer set, when it was confirmed. False at once,
  // with the reason shown, when no printer is installed.
  bool Execute();

 private:
  void ShowPrinter(int index);
  void TakeSettings();

  QComboBox* FPrinters;
  QComboBox* FPapers;
  QRadioButton* FPortrait;
  QRadioButton* FLandscape;
};

}  // namespace quenda::report_window
