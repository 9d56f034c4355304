/*
 * Turns page numbers, zoom, units and progress into status bar texts.
 */
#include "report_window/window/status_texts.h"

namespace quenda::report_window {

QString PageText(int currentPage, int totalPages) {
  return QString::asprintf("Page %d of %d", currentPage, totalPages);
}

QString ZoomText(int zoom) {
  // The doubled percent sign prints one, so 100 gives "%100".
  return QString::asprintf("%%%d", zoom);
}

QString UnitName(preview::TUnits units) {
  static const std::array<const char*, kUnitCount> names = {
      "Pixels",   "1/10 mm",          "1/100 mm",       "1/100\"",
      "1/1000\"", "TWIPS (1/1440\")", "Points (1/72\")"};
  // The names are looked up by the unit's numeric value, so their order must follow TUnits.
  return names.at(units);
}

QString ProgressText(int done, int total, const QLocale& locale) {
  // Nothing to do is all of it done, not a division by zero.
  const double percent = total == 0 ? 100.0 : 100.0 * done / total;
  QLocale grouped = locale;
  grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
  return grouped.toString(percent, 'f', 1) + '%';
}

}  // namespace quenda::report_window
