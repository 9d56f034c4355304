#pragma once

#include <QLocale>
#include <QString>
#include <array>

#include "preview/store/units.h"

namespace quenda::report_window {

inline constexpr int kUnitCount = 7;

// The texts of the window's status bar.
// Panel 0: "Page 3 of 14".
QString PageText(int currentPage, int totalPages);
// Panel 1: the zoom after a percent sign, "%100".
QString ZoomText(int zoom);
// Panel 4: the unit's name, "1/100 mm", "1/100\"".
QString UnitName(preview::TUnits units);
// Panel 5: the part done, "42.5%", "1,234.0%", with the locale's separators.
QString ProgressText(int done, int total, const QLocale& locale = QLocale());

}  // namespace quenda::report_window
