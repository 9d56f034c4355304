// The sheet's consistency rules, and the printer form names looked for to name it: forms match
// on whole millimetres, a turned form names the sheet "Rotated", and a sheet no form has is given
// a readable made-up name.
#include "preview/document/paper.h"

#include <QLocale>
#include <algorithm>
#include <utility>

#include "platform/app/rounding.h"

namespace quenda::preview {

namespace {

// Form names are compared without regard to case.
bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Raises a zero or negative side to 1 and leaves the other alone: {0, 500} becomes {1, 500}.
gdi::TPoint AtLeastOne(gdi::TPoint size) {
  return {std::max(size.X, 1), std::max(size.Y, 1)};
}

// value / divisor to the nearest integer, halves to even: how sizes are brought to whole
// millimetres (or tenths of an inch) before they are compared or named.
std::int32_t RoundHalfEvenDiv(std::int32_t value, std::int32_t divisor) {
  return app::RoundHalfEvenToInt(static_cast<double>(value) / static_cast<double>(divisor));
}

// A readable name for a paper no printer form has, from its portrait size in hundredths of a
// millimetre: "297mm x 210mm" (metric, turned when `rotated`) or 8.5" x 11" (inches, always
// portrait, to a tenth of an inch).
QString MadeUpFormName(std::int32_t portraitWidth, std::int32_t portraitHeight, bool rotated,
                       bool metric) {
  if (metric) {
    std::int32_t width = RoundHalfEvenDiv(portraitWidth, 100);
    std::int32_t height = RoundHalfEvenDiv(portraitHeight, 100);
    if (rotated) {
      std::swap(width, height);
    }
    return QStringLiteral("%1mm x %2mm").arg(width).arg(height);
  }
  const auto tenthsOfInch = [](std::int32_t hundredthsOfMm) {
    // The resolution of 0 is harmless because neither unit is a pixel. Example: 21590 becomes 8500
    // thousandths of an inch, then 85 tenths, then 8.5.
    const std::int32_t thousandthsOfInch = ConvertUnits(hundredthsOfMm, 0, mmHiMetric, mmHiEnglish);
    return static_cast<double>(RoundHalfEvenDiv(thousandthsOfInch, 100)) / 10.0;
  };
  // The 'g' format drops a needless decimal, so 11.0 is written as 11.
  return QStringLiteral("%1\" x %2\"")
      .arg(tenthsOfInch(portraitWidth), 0, 'g')
      .arg(tenthsOfInch(portraitHeight), 0, 'g');
}

}  // namespace

TUnits DefaultUnitsOf(const QLocale& locale) {
  return locale.measurementSystem() == QLocale::MetricSystem ? mmHiMetric : mmHiEnglish;
}

// Sizes in the paper table are portrait, so a landscape sheet exchanges the two sides.
gdi::TPoint TPaper::Oriented(gdi::TPoint portrait) const {
  return FOrientation == poLandscape ? gdi::TPoint{portrait.Y, portrait.X} : portrait;
}

gdi::TPoint TPaper::PortraitSize() const {
  return Oriented(FSize);  // turning is its own inverse
}

bool TPaper::TypeSize(TPaperType type, const TMeasure& measure, TUnits outUnits,
                      std::int32_t& width, std::int32_t& height) {
  // A custom type has no row to read; `width` and `height` are left untouched.
  if (type == pCustom) {
    return false;
  }
  const TPaperSizeInfo& row = PaperSizes[type];
  width = measure.ConvertX(row.Width, row.Units, outUnits);
  height = measure.ConvertY(row.Height, row.Units, outUnits);
  return true;
}

// The size is brought to hundredths of a millimetre first, so the lookup works the same in
// whatever units the document uses.
TPaperType TPaper::TypeOfSize(gdi::TPoint portrait, const TMeasure& measure) {
  const gdi::TPoint size = measure.ConvertXY(portrait, measure.Units, mmHiMetric);
  return FindPaperTypeBySize(size.X, size.Y, mmHiMetric);
}

bool TPaper::SetType(TPaperType type, const TMeasure& measure) {
  if (type == FType) {
    return false;
  }
  FType = type;
  // The type is already recorded as custom here, but the size and the form names stay, so the
  // answer is that the sheet did not change.
  if (type == pCustom) {
    return false;
  }
  gdi::TPoint portrait;
  TypeSize(type, measure, measure.Units, portrait.X, portrait.Y);
  FSize = Oriented(portrait);
  ForgetFormNames();
  return true;
}

// `size` is taken as already oriented. On a landscape sheet 29700 x 21000 is stored as given, and
// its type is looked up as 21000 x 29700.
bool TPaper::SetSize(gdi::TPoint size, const TMeasure& measure) {
  size = AtLeastOne(size);
  // Compared after the raise to 1 by 1, so asking for 0 x 0 on a 1 x 1 sheet is no change.
  if (size == FSize) {
    return false;
  }
  FSize = size;
  FType = TypeOfSize(PortraitSize(), measure);
  ForgetFormNames();
  return true;
}

bool TPaper::SetOrientation(TPrinterOrientation orientation) {
  if (orientation == FOrientation) {
    return false;
  }
  FOrientation = orientation;
  // Turning the flag and the sides together leaves PortraitSize() the same, so the type needs no
  // new lookup.
  std::swap(FSize.X, FSize.Y);
  ForgetFormNames();
  return true;
}

bool TPaper::SetSizeOrientation(gdi::TPoint size, TPrinterOrientation orientation,
                                const TMeasure& measure) {
  size = AtLeastOne(size);
  if (orientation == FOrientation && size == FSize) {
    return false;
  }
  // Size and orientation are both stored before the lookup, because PortraitSize() reads both.
  FSize = size;
  FOrientation = orientation;
  FType = TypeOfSize(PortraitSize(), measure);
  ForgetFormNames();
  return true;
}

// A standard type is read from its table again, so repeated changes of units add no rounding error
// to it. The form names are kept, since the sheet itself is still the same.
void TPaper::Remeasure(const TMeasure& from, const TMeasure& to) {
  if (FType == pCustom) {
    FSize = from.ConvertXY(FSize, from.Units, to.Units);
  } else {
    gdi::TPoint portrait;
    TypeSize(FType, to, to.Units, portrait.X, portrait.Y);
    FSize = Oriented(portrait);
  }
}

// The recorded type is trusted as it is and not looked up from the size; the size is expected as
// oriented, the way Info() gives it.
void TPaper::Assign(const TPageInfo& info, const TMeasure& measure) {
  FType = info.PaperType;
  FOrientation = info.Orientation;
  FSize = measure.ConvertXY({info.Width, info.Height}, mmHiMetric, measure.Units);
  ForgetFormNames();
}

TPageInfo TPaper::Info(const TMeasure& measure) const {
  TPageInfo info;
  info.Orientation = FOrientation;
  info.PaperType = FType;
  const gdi::TPoint size = measure.ConvertXY(FSize, measure.Units, mmHiMetric);
  info.Width = size.X;
  info.Height = size.Y;
  return info;
}

// --- Form names

void TPaper::ForgetFormNames() {
  // With both names empty, the next FormName() that is given a printer searches its forms again.
  FFormName.clear();
  FMadeUpFormName.clear();
}

// Searches the forms for the sheet's portrait size. An upright match wins at once; a turned match
// is only noted while the search goes on. FMadeUpFormName must be empty on entry, as FormName()
// sees to, because a name left in it would pass for a turned match.
const QString& TPaper::MatchForms(const printing::TPrinterDevice& printer,
                                  const TMeasure& measure) const {
  bool rotated = FOrientation == poLandscape;
  gdi::TPoint portrait;
  if (FType == pCustom) {
    portrait = measure.ConvertXY(PortraitSize(), measure.Units, mmHiMetric);
  } else {
    // A standard type is measured from its table rather than from FSize, which may carry rounding
    // from the document's units.
    TypeSize(FType, measure, mmHiMetric, portrait.X, portrait.Y);
  }
  const std::int32_t paperWidth = RoundHalfEvenDiv(portrait.X, 100);
  const std::int32_t paperHeight = RoundHalfEvenDiv(portrait.Y, 100);
  for (const printing::TPrinterForm& form : printer.Forms()) {
    // Form sizes are in thousandths of a millimetre and the sheet's in hundredths, hence the two
    // divisors: 210000 / 1000 and 21000 / 100 both give 210.
    const std::int32_t formWidth = RoundHalfEvenDiv(form.Size.width(), 1000);
    const std::int32_t formHeight = RoundHalfEvenDiv(form.Size.height(), 1000);
    if (formWidth == paperWidth && formHeight == paperHeight) {
      FFormName = form.Name;
      FMadeUpFormName.clear();
      return FFormName;
    }
    if (formWidth == paperHeight && formHeight == paperWidth) {
      FMadeUpFormName = form.Name;  // a later turned form replaces it
    }
  }
  if (!FMadeUpFormName.isEmpty()) {
    // The form found lies on its side, so the landscape sheet is the one that agrees with it. With
    // a form of 297 x 210, a landscape A4 sheet takes the plain name and a portrait one gets the
    // suffix.
    rotated = !rotated;
  } else {
    const TUnits units = measure.Units;
    const bool englishUnits = units == mmLoEnglish || units == mmHiEnglish;
    const bool metricUnits = units == mmLoMetric || units == mmHiMetric;
    const bool metric = metricUnits || (!englishUnits && DefaultUnitsOf(QLocale()) != mmHiEnglish);
    FMadeUpFormName = MadeUpFormName(portrait.X, portrait.Y, rotated, metric);
  }
  if (rotated) {
    FMadeUpFormName += QLatin1Char(' ') + QStringLiteral("Rotated");
  }
  return FMadeUpFormName;
}

// A real form's name goes before a made-up one, and forms are searched only when both are empty.
// The result refers to a cached member, so a later change of the sheet changes or empties it.
const QString& TPaper::FormName(const printing::TPrinterDevice* printer,
                                const TMeasure& measure) const {
  if (!FFormName.isEmpty()) {
    return FFormName;
  }
  if (FMadeUpFormName.isEmpty() && printer != nullptr) {
    return MatchForms(*printer, measure);
  }
  return FMadeUpFormName;
}

bool TPaper::IsDummyFormName(const printing::TPrinterDevice* printer,
                             const TMeasure& measure) const {
  // FMadeUpFormName is passed by reference, so the comparison sees what a search inside FormName()
  // has just put there.
  return SameName(FormName(printer, measure), FMadeUpFormName);
}

// Compares only with a real name already found or taken; it starts no search.
bool TPaper::IsFormName(const QString& formName) const {
  return SameName(formName, FFormName);
}

// Clearing the made-up name keeps the rule that at most one of the two names is set.
void TPaper::TakeFormName(const QString& formName) {
  FFormName = formName;
  FMadeUpFormName.clear();
}

void TPaper::FormAdded(const QString& formName) {
  if (SameName(formName, FMadeUpFormName)) {
    FMadeUpFormName.clear();  // the next read finds the new real form
  }
}

void TPaper::FormRemoved(const QString& formName) {
  if (SameName(formName, FFormName)) {
    FMadeUpFormName = FFormName;  // the name lives on as a made-up one
    FFormName.clear();
  }
}

}  // namespace quenda::preview
