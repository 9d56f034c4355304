#include "platform/app/password_setting.h"

#include <termios.h>
#include <unistd.h>

#include <QInputDialog>
#include <QLineEdit>
#include <iostream>
#include <string>

namespace quenda::app {

std::optional<QString> PasswordFromEnvironment() {
  const QString value = qEnvironmentVariable(kPasswordVariable);
  if (value.isEmpty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<QString> AskPassword(QWidget* parent) {
  bool ok = false;
  const QString value =
      QInputDialog::getText(parent, QStringLiteral("Quenda."), QStringLiteral("Contraseña:"),
                            QLineEdit::Password, QString(), &ok);
  if (!ok || value.isEmpty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<QString> AskPasswordOnTerminal() {
  if (!isatty(STDIN_FILENO)) {
    return std::nullopt;
  }
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios silent = saved;
  silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  std::cerr << "Password: " << std::flush;
  std::string line;
  std::getline(std::cin, line);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::cerr << '\n';
  if (line.empty()) {
    return std::nullopt;
  }
  QString value = QString::fromStdString(line);
  std::fill(line.begin(), line.end(), '\0');
  return value;
}

}  // namespace quenda::app
