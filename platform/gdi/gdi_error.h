#pragma once

#include <stdexcept>

namespace quenda::gdi {

// A call that GDI would refuse: an unknown handle, a malformed bitmap, an argument out of range.
class TGdiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quenda::gdi
