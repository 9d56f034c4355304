#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace quenda::app {

// The database password is a deployment setting: QUENDA_DB_PASSWORD in the environment, or asked
// once. The program keeps it only in memory and never writes, logs or shows it.
inline constexpr char kPasswordVariable[] = "QUENDA_DB_PASSWORD";

std::optional<QString> PasswordFromEnvironment();

// Asks in a dialog with a hidden entry; nullopt when the user cancels.
std::optional<QString> AskPassword(QWidget* parent);

// Asks on the terminal without echo; nullopt when there is no terminal or nothing was typed.
std::optional<QString> AskPasswordOnTerminal();

}  // namespace quenda::app
