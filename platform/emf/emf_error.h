#pragma once

#include <string>

#include "platform/gdi/gdi_error.h"

namespace quenda::emf {

// Raised for any metafile that cannot be read safely: the message names the record, its byte
// offset in the file and what is wrong, so a user can tell a damaged file from a bug. It is a
// graphics error like any other, so whoever loads or draws pictures handles it with the rest.
class EInvalidMetafile : public gdi::TGdiError {
 public:
  explicit EInvalidMetafile(const std::string& message) : gdi::TGdiError(message) {}
};

}  // namespace quenda::emf
