#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace quenda::app {

// Where the program's messages to the user go: message boxes in a running program, a capture in
// tests and offscreen runs. One place, so that no window invents its own way of reporting.
enum class TMessageKind { mkError, mkInformation };
using TMessageSink = std::function<void(TMessageKind kind, const QString& text)>;

// Replaces the sink and returns the one it replaced.
TMessageSink SetMessageSink(TMessageSink sink);
void ShowMessage(TMessageKind kind, const QString& text);

// The general error handler: shows the message of the exception in flight (or of `error`) and
// lets the program go on.
void HandleException(std::exception_ptr error);

// Runs an event handler's body; an exception it raises ends the handler and is reported.
// Nothing escapes into Qt's own frames, which are not built to unwind. True when the body ran to
// its end.
template <typename Body>
bool RunHandler(Body&& body) {
  try {
    body();
    return true;
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

}  // namespace quenda::app
