#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quenda::richtext {

// Raised for rich text that cannot be read: the message names the byte offset where reading
// stopped and why, so a user can find the damage in the file.
class ERtfError : public std::runtime_error {
 public:
  ERtfError(std::int64_t offset, const std::string& reason)
      : std::runtime_error("offset " + std::to_string(offset) + ": " + reason), FOffset(offset) {}

  std::int64_t Offset() const { return FOffset; }

 private:
  std::int64_t FOffset;
};

}  // namespace quenda::richtext
