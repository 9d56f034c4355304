#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quenda::preview {

// An index outside a list, reported with the index as the lists of the platform report it.
class EListError : public std::out_of_range {
 public:
  explicit EListError(std::int64_t index)
      : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

 protected:
  explicit EListError(const std::string& message) : std::out_of_range(message) {}
};

// A count a list cannot take: negative, or beyond what the platform's lists may hold.
class EListCountError : public EListError {
 public:
  explicit EListCountError(std::int64_t count)
      : EListError("List count out of bounds (" + std::to_string(count) + ")") {}
};

inline constexpr std::int64_t kMaxListSize = 134'217'727;

inline void CheckListIndex(std::int64_t index, std::int64_t count) {
  if (index < 0 || index >= count) {
    throw EListError(index);
  }
}

}  // namespace quenda::preview
