#pragma once

// The arithmetic failures the print object reports to its caller, with the texts a Pascal
// run-time library gives them. Layout code raises them instead of silently wrapping a value that
// does not fit the type the caller receives.

#include <cstdint>
#include <stdexcept>

namespace quenda::print_object {

class ERangeError : public std::runtime_error {
 public:
  ERangeError() : std::runtime_error("Range check error") {}
};

class EIntOverflow : public std::runtime_error {
 public:
  EIntOverflow() : std::runtime_error("Integer overflow") {}
};

class EDivByZero : public std::runtime_error {
 public:
  EDivByZero() : std::runtime_error("Division by zero") {}
};

// `value` as a Word; ERangeError outside 0..65535.
std::uint16_t ToWord(std::int64_t value);
// The truncation toward zero of `value`; ERangeError when it leaves 32 bits (or is not a number).
std::int32_t TruncToInt32(double value);
// a - b; EIntOverflow when the difference leaves 32 bits.
std::int32_t CheckedSub(std::int32_t a, std::int32_t b);
// a div b, truncating toward zero; EDivByZero for b = 0.
std::int32_t CheckedDiv(std::int32_t a, std::int32_t b);

}  // namespace quenda::print_object
