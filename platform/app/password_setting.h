#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace quenda::app {

// The database password is a deployment setting: QUENDA_DB_PASSWORD in the environment, or
// asked. The program keeps it only in memory until the keys are derived, wipes every copy it
// made, and never writes, logs or shows it.
inline constexpr char kPasswordVariable[] = "QUENDA_DB_PASSWORD";

// Reads QUENDA_DB_PASSWORD, then wipes it and removes it from the environment, so that no child
// process inherits it; nullopt when it is not set or empty.
std::optional<QString> TakePasswordFromEnvironment();

// Overwrites the characters of `text` (and of every string sharing them) with zeros and empties
// it.
void WipeString(QString& text);

// Ask in a dialog with a hidden entry; nullopt when the user cancels or types nothing.
std::optional<QString> AskPassword(QWidget* parent);
// A password that will seal new files: asked twice until both entries match, so that a typo
// cannot lock the user out.
std::optional<QString> AskNewPassword(QWidget* parent);

// The same on the terminal, without echo; nullopt when there is no terminal or nothing was typed.
std::optional<QString> AskPasswordOnTerminal();
std::optional<QString> AskNewPasswordOnTerminal();

}  // namespace quenda::app
