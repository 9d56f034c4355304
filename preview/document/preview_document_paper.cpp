// The paper of the preview document: type, size and orientation kept consistent, and the
// printer forms that name it.
#include <QLocale>
#include <algorithm>
#include <utility>

#include "platform/printing/printer_device.h"
#include "preview/document/form_naming.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

gdi::TPoint TPreviewDocument::OrientedPaperSize(TPaperType paperType, TUnits units) const {
  gdi::TPoint size;
  GetPaperTypeSize(paperType, size.X, size.Y, units);
  if (FOrientation == poLandscape) {
    std::swap(size.X, size.Y);
  }
  return size;
}

gdi::TPoint TPreviewDocument::PortraitSize() const {
  return FOrientation == poLandscape ? gdi::TPoint{FPageExt.Y, FPageExt.X} : FPageExt;
}

TPaperType TPreviewDocument::FindPaperTypeBySize(std::int32_t width, std::int32_t height) const {
  const gdi::TPoint size = ConvertXY(width, height, FUnits, mmHiMetric);
  return preview::FindPaperTypeBySize(size.X, size.Y, mmHiMetric);
}

bool TPreviewDocument::GetPaperTypeSize(TPaperType paperType, std::int32_t& width,
                                        std::int32_t& height, TUnits outUnits) const {
  if (paperType == pCustom) {
    return false;
  }
  const TPaperSizeInfo& row = PaperSizes[paperType];
  width = ConvertX(row.Width, row.Units, outUnits);
  height = ConvertY(row.Height, row.Units, outUnits);
  return true;
}

void TPreviewDocument::PaperChanged() {
  FFormName.clear();
  FVirtualFormName.clear();
  UpdateExtends();
  DoPaperChange();
}

void TPreviewDocument::SetPaperType(TPaperType value) {
  if (FState != psReady || value == FPaperType) {
    return;
  }
  FPaperType = value;
  if (value == pCustom) {
    return;  // the size stays as it is
  }
  FPageExt = OrientedPaperSize(value, FUnits);
  PaperChanged();
}

void TPreviewDocument::SetPaperSize(std::int32_t width, std::int32_t height) {
  if (FState != psReady) {
    return;
  }
  const gdi::TPoint size{std::max(width, 1), std::max(height, 1)};
  if (size == FPageExt) {
    return;
  }
  FPageExt = size;
  const gdi::TPoint portrait = PortraitSize();
  FPaperType = FindPaperTypeBySize(portrait.X, portrait.Y);
  PaperChanged();
}

void TPreviewDocument::SetOrientation(TPrinterOrientation value) {
  if (FState != psReady || value == FOrientation) {
    return;
  }
  FOrientation = value;
  std::swap(FPageExt.X, FPageExt.Y);
  PaperChanged();
}

void TPreviewDocument::SetPaperSizeOrientation(std::int32_t width, std::int32_t height,
                                               TPrinterOrientation orientation) {
  const gdi::TPoint size{std::max(width, 1), std::max(height, 1)};
  if (orientation == FOrientation && size == FPageExt) {
    return;
  }
  FPageExt = size;
  FOrientation = orientation;
  const gdi::TPoint portrait = PortraitSize();
  FPaperType = FindPaperTypeBySize(portrait.X, portrait.Y);
  PaperChanged();
}

// --- Form names

QString TPreviewDocument::MatchForms() const {
  const printing::TPrinterDevice* printer = SelectedPrinter();
  bool rotated = FOrientation == poLandscape;
  gdi::TPoint portrait;
  if (FPaperType == pCustom) {
    const gdi::TPoint size = PortraitSize();
    portrait = ConvertXY(size.X, size.Y, FUnits, mmHiMetric);
  } else {
    GetPaperTypeSize(FPaperType, portrait.X, portrait.Y, mmHiMetric);
  }
  const std::int32_t paperWidth = RoundHalfEvenDiv(portrait.X, 100);
  const std::int32_t paperHeight = RoundHalfEvenDiv(portrait.Y, 100);
  for (const printing::TPrinterForm& form : printer->Forms()) {
    const std::int32_t formWidth = RoundHalfEvenDiv(form.Size.width(), 1000);
    const std::int32_t formHeight = RoundHalfEvenDiv(form.Size.height(), 1000);
    if (formWidth == paperWidth && formHeight == paperHeight) {
      FFormName = form.Name;
      FVirtualFormName.clear();
      return FFormName;
    }
    if (formWidth == paperHeight && formHeight == paperWidth) {
      FVirtualFormName = form.Name;  // a later turned form replaces it
    }
  }
  if (!FVirtualFormName.isEmpty()) {
    rotated = !rotated;
  } else {
    const bool englishUnits = FUnits == mmLoEnglish || FUnits == mmHiEnglish;
    const bool metricUnits = FUnits == mmLoMetric || FUnits == mmHiMetric;
    const bool metric = metricUnits || (!englishUnits && UserDefaultUnits() != mmHiEnglish);
    FVirtualFormName = MadeUpFormName(portrait.X, portrait.Y, rotated, metric);
  }
  if (rotated) {
    FVirtualFormName += QLatin1Char(' ') + QStringLiteral("Rotated");
  }
  return FVirtualFormName;
}

QString TPreviewDocument::FormName() const {
  if (!FFormName.isEmpty()) {
    return FFormName;
  }
  if (FVirtualFormName.isEmpty() && SelectedPrinter() != nullptr) {
    return MatchForms();
  }
  return FVirtualFormName;
}

bool TPreviewDocument::IsDummyFormName() const {
  return SameName(FormName(), FVirtualFormName);
}

void TPreviewDocument::SetFormName(const QString& value) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (SameName(value, FFormName) || FState != psReady || !GetFormSize(value, width, height) ||
      width == 0 || height == 0) {
    return;
  }
  if (FOrientation == poLandscape) {
    std::swap(width, height);
  }
  SetPaperSize(width, height);
  FFormName = value;
  FVirtualFormName.clear();
}

bool TPreviewDocument::GetFormSize(const QString& formName, std::int32_t& formWidth,
                                   std::int32_t& formHeight) const {
  const printing::TPrinterDevice* printer = SelectedPrinter();
  printing::TPrinterForm form;
  if (printer == nullptr || !printer->GetForm(formName, form)) {
    return false;
  }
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
  if (!printer->AddForm({formName, size, QRect(QPoint(0, 0), size)})) {
    return false;
  }
  if (SameName(formName, FVirtualFormName)) {
    FVirtualFormName.clear();  // the next read finds the new real form
  }
  return true;
}

bool TPreviewDocument::RemoveForm(const QString& formName) {
  printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr || !printer->DeleteForm(formName)) {
    return false;
  }
  if (SameName(formName, FFormName)) {
    FVirtualFormName = FFormName;  // the name lives on as a made-up one
    FFormName.clear();
  }
  return true;
}

bool TPreviewDocument::FetchFormNames(QStringList& formNames) const {
  formNames.clear();
  const printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr) {
    return false;
  }
  for (const printing::TPrinterForm& form : printer->Forms()) {
    if (form.Size.width() > 10 && form.Size.height() > 10) {
      formNames.append(form.Name);
    }
  }
  return true;
}

TUnits TPreviewDocument::SystemDefaultUnits() {
  return DefaultUnitsOf(QLocale::system());
}

TUnits TPreviewDocument::UserDefaultUnits() {
  return DefaultUnitsOf(QLocale());
}

}  // namespace quenda::preview
