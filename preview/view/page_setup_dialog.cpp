/*
 * Shows paper size, orientation and margins as decimal lengths while keeping them as whole
 * hundredths of a millimetre or thousandths of an inch. Execute fills the fields from the stored
 * parameters, runs the dialog, and copies the fields back only after OK, so Cancel leaves the
 * parameters as they were. The orientation buttons work on the fields alone until then.
 */
#include "preview/view/page_setup_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <cmath>

#include "preview/document/preview_document.h"

namespace quenda::preview {

namespace {

// The range has to be widened: a QDoubleSpinBox stops at 99.99 by default and would cut a 210 mm
// width.
QDoubleSpinBox* LengthField(QWidget* parent) {
  auto* field = new QDoubleSpinBox(parent);
  field->setDecimals(2);
  field->setRange(0, 10000);
  return field;
}

// Rounds because the product may fall just short of the whole number: 0.29 * 100 gives 28.999...,
// which a plain cast would turn into 28.
std::int32_t Rounded(double value) {
  return static_cast<std::int32_t>(std::lround(value));
}

}  // namespace

TPageSetupDialog::TPageSetupDialog(QWidget* parent)
    : QDialog(parent),
      FWidth(LengthField(this)),
      FHeight(LengthField(this)),
      FPortrait(new QRadioButton(tr("Portrait"), this)),
      FLandscape(new QRadioButton(tr("Landscape"), this)),
      FMarginLeft(LengthField(this)),
      FMarginTop(LengthField(this)),
      FMarginRight(LengthField(this)),
      FMarginBottom(LengthField(this)) {
  setWindowTitle(tr("Page Setup"));
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(FPortrait);
  orientation->addWidget(FLandscape);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Turning the paper exchanges its sides, as the sheet in the printer turns.
  connect(FPortrait, &QRadioButton::clicked, this, [this] { OrientationChosen(poPortrait); });
  // The clicked signal is not sent by setChecked, so ShowParameters can mark a button without
  // exchanging the sides.
  connect(FLandscape, &QRadioButton::clicked, this, [this] { OrientationChosen(poLandscape); });
  auto* form = new QFormLayout(this);
  form->addRow(tr("Paper width"), FWidth);
  form->addRow(tr("Paper height"), FHeight);
  form->addRow(tr("Orientation"), orientation);
  form->addRow(tr("Left margin"), FMarginLeft);
  form->addRow(tr("Top margin"), FMarginTop);
  form->addRow(tr("Right margin"), FMarginRight);
  form->addRow(tr("Bottom margin"), FMarginBottom);
  form->addRow(buttons);
  ShowParameters();
}

double TPageSetupDialog::Scale() const {
  return TPreviewDocument::PageSetupUnits(FParameters.Units) == mmHiEnglish ? 1000.0 : 100.0;
}

void TPageSetupDialog::ShowParameters() {
  const double scale = Scale();
  const QString suffix = scale == 1000.0 ? tr(" in") : tr(" mm");
  const std::pair<QDoubleSpinBox*, std::int32_t> fields[] = {
      {FWidth, FParameters.PageWidth},         {FHeight, FParameters.PageHeight},
      {FMarginLeft, FParameters.MarginLeft},   {FMarginTop, FParameters.MarginTop},
      {FMarginRight, FParameters.MarginRight}, {FMarginBottom, FParameters.MarginBottom}};
  for (const auto& [field, value] : fields) {
    field->setSuffix(suffix);
    // Must come before setValue, which rounds to the decimals in force: 8268 is 8.268 in, and with
    // two decimals it would come back as 8270.
    field->setDecimals(scale == 1000.0 ? 3 : 2);
    field->setValue(value / scale);
  }
  (FParameters.Orientation == poLandscape ? FLandscape : FPortrait)->setChecked(true);
}

void TPageSetupDialog::TakeParameters() {
  const double scale = Scale();
  FParameters.PageWidth = Rounded(FWidth->value() * scale);
  FParameters.PageHeight = Rounded(FHeight->value() * scale);
  // Taken from the button, not from the sides: typing a width larger than the height does not
  // change the orientation.
  FParameters.Orientation = FLandscape->isChecked() ? poLandscape : poPortrait;
  FParameters.MarginLeft = Rounded(FMarginLeft->value() * scale);
  FParameters.MarginTop = Rounded(FMarginTop->value() * scale);
  FParameters.MarginRight = Rounded(FMarginRight->value() * scale);
  FParameters.MarginBottom = Rounded(FMarginBottom->value() * scale);
}

void TPageSetupDialog::OrientationChosen(TPrinterOrientation orientation) {
  // The sides are exchanged only if they disagree with the choice. Landscape on 210 x 297 gives
  // 297 x 210; clicking it again changes nothing.
  const bool wide = FWidth->value() > FHeight->value();
  if (wide != (orientation == poLandscape)) {
    const double width = FWidth->value();
    FWidth->setValue(FHeight->value());
    FHeight->setValue(width);
  }
}

bool TPageSetupDialog::Execute() {
  // Refilling discards whatever was typed in an earlier showing that was cancelled.
  ShowParameters();
  if (exec() != QDialog::Accepted) {
    return false;
  }
  TakeParameters();
  return true;
}

}  // namespace quenda::preview
