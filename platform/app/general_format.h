#pragma once

#include <QLocale>
#include <QString>

namespace quenda::app {

// A number as the programs show it to users: the general floating-point format with up to 15
// significant digits, plain digits where they fit and scientific notation ("1.5E20", "1E-6")
// where not, with the decimal separator of `locale` and no thousands separator.
QString FormatGeneral(double value, const QLocale& locale = QLocale());

}  // namespace quenda::app
