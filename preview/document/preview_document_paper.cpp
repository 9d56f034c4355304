// The document's paper (paper.h holds its rules), and the selected printer's forms.
#include <QLocale>
#include <algorithm>
#include <utility>

#include "platform/printing/printer_device.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

// Built anew on each call, so paper rules work with the units in force at that moment.
TMeasure TPreviewDocument::Measure() const {
  return {FUnits, {HorzPixelsPerInch(), VertPixelsPerInch()}};
}

TPaperType TPreviewDocument::FindPaperTypeBySize(std::int32_t width, std::int32_t height) const {
  return TPaper::TypeOfSize({width, height}, Measure());
}

bool TPreviewDocument::GetPaperTypeSize(TPaperType paperType, std::int32_t& width,
                                        std::int32_t& height, TUnits outUnits) const {
  return TPaper::TypeSize(paperType, Measure(), outUnits, width, height);
}

void TPreviewDocument::PaperChangedIf(bool changed) {
  if (changed) {
    // The extents are brought up to date before the announcement, so handlers that ask for them
    // see the new paper.
    UpdateExtends();
    Announce(OnPaperChange, &TPreviewDocumentObserver::PaperChanged);
  }
}

void TPreviewDocument::SetPaperType(TPaperType value) {
  // Outside psReady the request is dropped silently, as it is for size and orientation below.
  if (FState == psReady) {
    PaperChangedIf(FPaper.SetType(value, Measure()));
  }
}

void TPreviewDocument::SetPaperSize(std::int32_t width, std::int32_t height) {
  if (FState == psReady) {
    PaperChangedIf(FPaper.SetSize({width, height}, Measure()));
  }
}

void TPreviewDocument::SetOrientation(TPrinterOrientation value) {
  if (FState == psReady) {
    PaperChangedIf(FPaper.SetOrientation(value));
  }
}

// Has no psReady test, unlike the setters above: BeginDirectDoc reaches it through
// GetPrinterOptions when the state is already psPrinting.
void TPreviewDocument::SetPaperSizeOrientation(std::int32_t width, std::int32_t height,
                                               TPrinterOrientation orientation) {
  PaperChangedIf(FPaper.SetSizeOrientation({width, height}, orientation, Measure()));
}

// --- Form names

QString TPreviewDocument::FormName() const {
  return FPaper.FormName(SelectedPrinter(), Measure());
}

bool TPreviewDocument::IsDummyFormName() const {
  return FPaper.IsDummyFormName(SelectedPrinter(), Measure());
}

void TPreviewDocument::SetFormName(const QString& value) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The order matters: GetFormSize fills width and height, so the zero tests must follow it. A
  // name the paper already has, an unknown form or an empty size leaves the paper as it is.
  if (FPaper.IsFormName(value) || FState != psReady || !GetFormSize(value, width, height) ||
      width == 0 || height == 0) {
    return;
  }
  // The form's size is taken as that of the upright sheet, so a landscape document swaps it: 21000
  // by 29700 becomes 29700 by 21000.
  if (Orientation() == poLandscape) {
    std::swap(width, height);
  }
  SetPaperSize(width, height);
  FPaper.TakeFormName(value);
}

bool TPreviewDocument::GetFormSize(const QString& formName, std::int32_t& formWidth,
                                   std::int32_t& formHeight) const {
  const printing::TPrinterDevice* printer = SelectedPrinter();
  printing::TPrinterForm form;
  if (printer == nullptr || !printer->GetForm(formName, form)) {
    return false;
  }
  // Forms are measured in thousandths of a millimetre and mmHiMetric in hundredths, hence the 10:
  // a width of 210000 becomes 21000 before conversion to the document's units. AddNewForm
  // multiplies by 10 for the way back.
  formWidth = ConvertX(form.Size.width() / 10, mmHiMetric, FUnits);
  formHeight = ConvertY(form.Size.height() / 10, mmHiMetric, FUnits);
  return true;
}

bool TPreviewDocument::AddNewForm(const QString& formName, std::int32_t formWidth,
                                  std::int32_t formHeight) {
  printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr || formWidth <= 0 || formHeight <= 0) {
    return false;
  }
  const QSize size(ConvertX(formWidth, FUnits, mmHiMetric) * 10,
                   ConvertY(formHeight, FUnits, mmHiMetric) * 10);
  // The rectangle passed along starts at the corner and spans the whole sheet. FPaper hears of the
  // form only once the printer has accepted it, and RemoveForm keeps the same order.
  if (!printer->AddForm({formName, size, QRect(QPoint(0, 0), size)})) {
    return false;
  }
  FPaper.FormAdded(formName);
  return true;
}

bool TPreviewDocument::RemoveForm(const QString& formName) {
  printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr || !printer->DeleteForm(formName)) {
    return false;
  }
  FPaper.FormRemoved(formName);
  return true;
}

bool TPreviewDocument::FetchFormNames(QStringList& formNames) const {
  // Cleared before the printer is looked up, so a false result comes with an empty list and not
  // with old names.
  formNames.clear();
  const printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr) {
    return false;
  }
  for (const printing::TPrinterForm& form : printer->Forms()) {
    // Leaves out forms of 0.01 mm or less in either direction, which have no usable size.
    if (form.Size.width() > 10 && form.Size.height() > 10) {
      formNames.append(form.Name);
    }
  }
  return true;
}

TUnits TPreviewDocument::SystemDefaultUnits() {
  return DefaultUnitsOf(QLocale::system());
}

// QLocale() is the program's default locale, which can be set apart from the system's; without
// such a setting both functions agree.
TUnits TPreviewDocument::UserDefaultUnits() {
  return DefaultUnitsOf(QLocale());
}

}  // namespace quenda::preview
