#pragma once

#include <string>

#include "platform/app/convert_error.h"

namespace quenda::preview {

// An assignment between objects that do not know each other.
using app::EConvertError;

// Objects whose settings can be copied onto each other. A class that knows how to take the
// settings of another overrides Assign; one that knows how to give its own to another overrides
// AssignTo. Anything else fails with EConvertError.
class TPersistent {
 public:
  virtual ~TPersistent() = default;

  virtual void Assign(const TPersistent& source) { source.AssignTo(*this); }
  virtual const char* ClassName() const = 0;

 protected:
  TPersistent() = default;
  TPersistent(const TPersistent&) = default;
  TPersistent& operator=(const TPersistent&) = default;

  virtual void AssignTo(TPersistent& dest) const {
    throw EConvertError(std::string("Cannot assign a ") + ClassName() + " to a " +
                        dest.ClassName());
  }
};

}  // namespace quenda::preview
