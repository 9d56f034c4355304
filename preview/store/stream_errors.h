#pragma once

#include <stdexcept>
#include <string>

namespace quenda::preview {

// A message complete in itself, which an error takes as it is instead of as a detail of its own
// wording: a file error worded for every layer alike.
struct TWholeMessage {
  std::string Text;
};

// A read from a stream that ended before the bytes the format promised were there.
class EReadError : public std::runtime_error {
 public:
  explicit EReadError(const std::string& detail = {})
      : std::runtime_error(detail.empty() ? "Stream read error" : "Stream read error: " + detail) {}
  explicit EReadError(const TWholeMessage& message) : std::runtime_error(message.Text) {}
};

// A write that the stream did not take whole: a full disk, a closed or never-created file.
class EWriteError : public std::runtime_error {
 public:
  explicit EWriteError(const std::string& detail = {})
      : std::runtime_error(detail.empty() ? "Stream write error"
                                          : "Stream write error: " + detail) {}
  explicit EWriteError(const TWholeMessage& message) : std::runtime_error(message.Text) {}
};

// A named file that could not be opened for reading or created for writing.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quenda::preview
