#pragma once

#include <QDialog>

#include "preview/document/page_setup.h"

class QDoubleSpinBox;
class QRadioButton;

namespace quenda::preview {

// The page-setup dialog: the paper's width and height as shown, its orientation and four margins,
// in millimetres or inches. The preview fills in the paper before it is shown and takes paper
// and margins back once it is confirmed; the margins stay as the user left them between showings.
class TPageSetupDialog : public QDialog {
 public:
  explicit TPageSetupDialog(QWidget* parent = nullptr);

  TPageMeasureUnits Units() const { return FParameters.Units; }
  void SetUnits(TPageMeasureUnits value) { FParameters.Units = value; }
  // The values in hundredths of a millimetre or thousandths of an inch, by the unit.
  TPageSetupParameters& Parameters() { return FParameters; }
  const TPageSetupParameters& Parameters() const { return FParameters; }

  // Shows the dialog modally; true, with the values taken, when it was confirmed.
  bool Execute();

 protected:
  // Fills the fields from the values, and the values from the fields.
  void ShowParameters();
  void TakeParameters();

 private:
  // Hundredths of a millimetre or thousandths of an inch per unit shown.
  double Scale() const;
  void OrientationChosen(TPrinterOrientation orientation);

  TPageSetupParameters FParameters;
  QDoubleSpinBox* FWidth;
  QDoubleSpinBox* FHeight;
  QRadioButton* FPortrait;
  QRadioButton* FLandscape;
  QDoubleSpinBox* FMarginLeft;
  QDoubleSpinBox* FMarginTop;
  QDoubleSpinBox* FMarginRight;
  QDoubleSpinBox* FMarginBottom;
};

}  // namespace quenda::preview
