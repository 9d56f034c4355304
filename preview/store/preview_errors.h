#pragma once

#include <stdexcept>

#include "preview/store/stream_errors.h"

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
  // The same, with what is wrong with the content.
  explicit EPreviewLoadError(const std::string& detail)
      : EPreviewError("The content cannot be loaded: " + detail) {}
  explicit EPreviewLoadError(const TWholeMessage& message) : EPreviewError(message.Text) {}
};

}  // namespace quenda::preview
