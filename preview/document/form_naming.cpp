/*
 * Turns a paper size into a readable name and picks the units for a locale. Both kinds of name
 * round through RoundHalfEvenDiv, so papers that differ by less than a rounding step can share one
 * name.
 */
#include "preview/document/form_naming.h"

#include <utility>

#include "platform/app/rounding.h"

namespace quenda::preview {

// Halves go to the even neighbour: 250 / 100 gives 2, 350 / 100 gives 4.
std::int32_t RoundHalfEvenDiv(std::int32_t value, std::int32_t divisor) {
  return app::RoundHalfEvenToInt(static_cast<double>(value) / static_cast<double>(divisor));
}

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
  // A width of 21590 becomes 8500 thousandths, then 85 tenths, then 8.5.
  const auto tenthsOfInch = [](std::int32_t hundredthsOfMm) {
    const std::int32_t thousandthsOfInch = ConvertUnits(hundredthsOfMm, 0, mmHiMetric, mmHiEnglish);
    return static_cast<double>(RoundHalfEvenDiv(thousandthsOfInch, 100)) / 10.0;
  };
  return QStringLiteral("%1\" x %2\"")
      .arg(tenthsOfInch(portraitWidth), 0, 'g')
      .arg(tenthsOfInch(portraitHeight), 0, 'g');
}

// Both of Qt's imperial systems, US and UK, fall to inches.
TUnits DefaultUnitsOf(const QLocale& locale) {
  return locale.measurementSystem() == QLocale::MetricSystem ? mmHiMetric : mmHiEnglish;
}

}  // namespace quenda::preview
