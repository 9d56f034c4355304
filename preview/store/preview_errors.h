#pragma once

#include <stdexcept>

namespace quenda::preview {

// The engine's own failures.
class EPreviewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A page file or stream that is not one: a block with the wrong signature.
class EPreviewLoadError : public EPreviewError {
 public:
  EPreviewLoadError() : EPreviewError("The content cannot be loaded") {}
};

}  // namespace quenda::preview
