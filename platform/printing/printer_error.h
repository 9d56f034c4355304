/*
 * Defines the exception that printing code throws with a readable message.
 */
#pragma once

#include <stdexcept>

namespace quenda::printing {

class EPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quenda::printing
