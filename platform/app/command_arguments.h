#pragma once

#include <QStringList>
#include <optional>

namespace quenda::app {

// Misuse of a command: the message is shown with the program's usage.
struct TUsageError {
  QString Message;
};

// Options of the form "-o VALUE" or "--name VALUE..." taken out of the arguments; what is left
// are the positional arguments.
class TArguments {
 public:
  explicit TArguments(QStringList args) : FArgs(std::move(args)) {}

  std::optional<QStringList> Take(const QString& name, int values);
  bool TakeFlag(const QString& name) { return FArgs.removeOne(name); }
  QString Required(const QString& name);
  QStringList Positional(int minimum, int maximum) const;

 private:
  QStringList FArgs;
};

// Refuses the command a tool was given: none, or one it does not have.
[[noreturn]] void RefuseCommand(const QString& command);

// Refuses a file name that does not end in ".EXTENSION" (compared without case): the file's kind
// follows its name.
void RequireExtension(const QString& fileName, const char* extension);

// A whole number from `minimum` to `maximum`, written as digits with at most a leading minus sign;
// `what` names it in the error.
int ToInt(const QString& text, const char* what, int minimum, int maximum);

}  // namespace quenda::app
