#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

#include "preview/store/units.h"

namespace quenda::preview {

// value / divisor rounded to the nearest integer, halves to even: how paper sizes are brought to
// whole millimetres (or tenths of an inch) before they are compared or named.
std::int32_t RoundHalfEvenDiv(std::int32_t value, std::int32_t divisor);

// A readable name for a paper no printer form has, from its portrait size in hundredths of a
// millimetre: "297mm x 210mm" (metric, turned when `rotated`) or 8.5" x 11" (inches, always
// portrait, to a tenth of an inch).
QString MadeUpFormName(std::int32_t portraitWidth, std::int32_t portraitHeight, bool rotated,
                       bool metric);

// The units a locale measures paper in: hundredths of a millimetre for a metric locale,
// thousandths of an inch otherwise.
TUnits DefaultUnitsOf(const QLocale& locale);

}  // namespace quenda::preview
