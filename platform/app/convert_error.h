#pragma once

#include <stdexcept>

namespace quenda::app {

// A value that cannot be converted to what was asked of it: text typed into a control that does
// not read as its field's type, an assignment between objects that do not know each other.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quenda::app
