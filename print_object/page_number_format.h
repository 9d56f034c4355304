#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace quenda::print_object {

// `format` as C's printf would write it with `value` as its one argument: any number of "%%",
// and at most one conversion of an int (d, i, u, x, X, o) with its flags, width and precision.
// A format that one int cannot fill (a text or a floating-point placeholder, a second one, a
// width taken from the arguments, a length that asks for a wider type) has no text. The format is
// read here and never handed to the C library, so no user text can make it read beyond its one
// argument.
std::optional<QString> FormatWithInteger(const QString& format, std::int32_t value);

}  // namespace quenda::print_object
