/*
 * Splits a tool's arguments into options and positionals and checks single values. Take removes an
 * option with its values from the shared list, so options must be taken before Positional judges
 * what is left. Each refusal is a thrown TUsageError.
 */
#include "platform/app/command_arguments.h"

#include <QRegularExpression>

namespace quenda::app {

std::optional<QStringList> TArguments::Take(const QString& name, int values) {
  const qsizetype at = FArgs.indexOf(name);
  if (at < 0) {
    return std::nullopt;
  }
  // With three arguments and "-o" last, at is 2 and 2 + 1 >= 3, so the missing value is refused
  // before mid could return a short list.
  if (at + values >= FArgs.size()) {
    throw TUsageError{QStringLiteral("%1 needs %2 value(s)").arg(name).arg(values)};
  }
  const QStringList taken = FArgs.mid(at + 1, values);
  // Only the first occurrence goes; a repeated option stays in the list, and Positional then
  // refuses it as unknown.
  FArgs.remove(at, values + 1);
  return taken;
}

QString TArguments::Required(const QString& name) {
  const auto value = Take(name, 1);
  if (!value) {
    throw TUsageError{QStringLiteral("%1 is required").arg(name)};
  }
  return value->front();
}

QStringList TArguments::Positional(int minimum, int maximum) const {
  for (const QString& arg : FArgs) {
    // A lone "-" is let through as a positional argument.
    if (arg.startsWith('-') && arg.size() > 1) {
      throw TUsageError{QStringLiteral("unknown option %1").arg(arg)};
    }
  }
  if (FArgs.size() < minimum || FArgs.size() > maximum) {
    throw TUsageError{QStringLiteral("wrong number of arguments")};
  }
  return FArgs;
}

void RefuseCommand(const QString& command) {
  throw TUsageError{command.isEmpty() ? QStringLiteral("missing command")
                                      : QStringLiteral("unknown command \"%1\"").arg(command)};
}

void RequireExtension(const QString& fileName, const char* extension) {
  if (!fileName.endsWith(QLatin1Char('.') + QLatin1String(extension), Qt::CaseInsensitive)) {
    throw TUsageError{
        QStringLiteral("\"%1\" must end in .%2").arg(fileName, QLatin1String(extension))};
  }
}

int ToInt(const QString& text, const char* what, int minimum, int maximum) {
  // Spaces and a plus sign would pass Qt's reading, then be echoed as typed.
  static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
  bool ok = false;
  const int value = text.toInt(&ok);
  // `ok` is false when the digits overflow an int, which the pattern alone would accept.
  if (!digits.match(text).hasMatch() || !ok || value < minimum || value > maximum) {
    throw TUsageError{QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
                          .arg(QLatin1String(what))
                          .arg(minimum)
                          .arg(maximum)
                          .arg(text)};
  }
  return value;
}

}  // namespace quenda::app
