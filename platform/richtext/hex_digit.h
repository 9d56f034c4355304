#pragma once

#include <cstdint>

namespace quenda::richtext {

// The value of a hexadecimal digit, or -1 for any other byte.
constexpr int HexDigitValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace quenda::richtext
