/*
 * Checks a value against the 32-bit bounds, both inclusive: 2147483647 yields an empty string,
 * 2147483648 the refusal text.
 */
#include "platform/db/integer_field.h"

namespace quenda::db {

QString IntegerFieldRefusal(const QString& fieldName, qint64 value) {
  if (value >= kIntegerFieldMin && value <= kIntegerFieldMax) {
    return {};
  }
  return QStringLiteral("field \"%1\" takes whole numbers from %2 to %3, not %4")
      .arg(fieldName)
      .arg(kIntegerFieldMin)
      .arg(kIntegerFieldMax)
      .arg(value);
}

}  // namespace quenda::db
