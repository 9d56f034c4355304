#pragma once

#include <cstdint>
#include <stdexcept>

namespace quenda::pdf {

// A PDF that could not be made, written or completed; the message names the file.
class EPdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The items of a document's information dictionary.
enum class TPdfInfoItem : std::uint8_t { Producer, Author, Creator, Subject, Title };

}  // namespace quenda::pdf
