#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <limits>

namespace quenda::db {

// An ftInteger field holds a 32-bit whole number: every reader of the register's integer
// fields (the installment summary, the ranges, the reports) reads them as such, so a larger
// value would be used clamped without a word.
inline constexpr qint64 kIntegerFieldMin = std::numeric_limits<std::int32_t>::min();
inline constexpr qint64 kIntegerFieldMax = std::numeric_limits<std::int32_t>::max();

// Why the integer field `fieldName` cannot take `value`, for the user; empty when it can.
QString IntegerFieldRefusal(const QString& fieldName, qint64 value);

}  // namespace quenda::db
