/*
 * Obtains a password from the environment, a Qt dialog or the terminal, and wipes strings that
 * held one. The dialog and the terminal each have one function that asks once and gives nullopt
 * for no answer; AskTwice takes either and adds the repeat and the comparison. The results belong
 * to the caller, who must pass them to WipeString when done with them.
 */
#include "platform/app/password_setting.h"

#include <termios.h>
#include <unistd.h>

#include <QInputDialog>
#include <QLineEdit>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/app/error_handler.h"

namespace quenda::app {
namespace {

using TAsk = std::function<std::optional<QString>(const QString& prompt)>;

// Asks with `first`, then with `again`, until both answers match; `mismatch` tells the user.
std::optional<QString> AskTwice(const TAsk& ask, const QString& first, const QString& again,
                                const std::function<void()>& mismatch) {
  for (;;) {
    std::optional<QString> password = ask(first);
    if (!password) {
      return std::nullopt;
    }
    // A cancelled repeat ends the whole question, so the first entry is wiped before leaving.
    std::optional<QString> repeated = ask(again);
    if (!repeated) {
      WipeString(*password);
      return std::nullopt;
    }
    // Compared before the wipe, which empties the repeat. The two answers must not share
    // characters, or wiping one would zero the password that is returned.
    const bool same = *password == *repeated;
    WipeString(*repeated);
    if (same) {
      return password;
    }
    WipeString(*password);
    mismatch();
  }
}

std::optional<QString> AskInDialog(QWidget* parent, const QString& label) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Quenda."));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextEchoMode(QLineEdit::Password);
  dialog.setLabelText(label);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  QString value = dialog.textValue();
  dialog.setTextValue(QString());
  if (!accepted || value.isEmpty()) {
    WipeString(value);
    return std::nullopt;
  }
  return value;
}

// Reads one line from the terminal without echo, straight from the descriptor so that no
// stream buffer keeps a copy.
std::optional<QString> AskOnTerminal(const QString& prompt) {
  // Input from a pipe or a file is left unread.
  if (!isatty(STDIN_FILENO)) {
    return std::nullopt;
  }
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios silent = saved;
  silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // Echo goes off before the prompt appears, and the saved settings come back before the answer is
  // looked at.
  tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  std::fprintf(stderr, "%s", qPrintable(prompt));
  std::fflush(stderr);
  std::array<char, 256> line{};
  std::size_t length = 0;
  char c = 0;
  // Reads on to the newline even when the buffer is full, so the tail of a long line is not taken
  // as the next answer.
  while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    if (length < line.size()) {
      line[length++] = c;
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  // The user's own newline was not echoed, so the cursor is moved on here.
  std::fputc('\n', stderr);
  std::optional<QString> value;
  if (length > 0) {
    value = QString::fromUtf8(line.data(), static_cast<qsizetype>(length));
  }
  // A plain memset on a buffer that is not read again may be optimized away; explicit_bzero is
  // not.
  explicit_bzero(line.data(), line.size());
  c = 0;
  return value;
}

}  // namespace

std::optional<QString> TakePasswordFromEnvironment() {
  char* raw = std::getenv(kPasswordVariable);
  std::optional<QString> value;
  if (raw != nullptr && raw[0] != '\0') {
    value = QString::fromLocal8Bit(raw);
  }
  // The order matters: the value is copied out, then zeroed where it stands, then the variable is
  // removed, as unsetenv alone would not clear the characters. An empty variable is removed as
  // well.
  if (raw != nullptr) {
    explicit_bzero(raw, std::strlen(raw));
    unsetenv(kPasswordVariable);
  }
  return value;
}

void WipeString(QString& text) {
  // Written in place, not through a detaching write: the characters of an implicitly shared
  // copy are these very characters. Static text (a literal) holds no secret and cannot be
  // written.
  if (text.data_ptr().isMutable() && !text.isEmpty()) {
    // The size is in bytes: eight characters of two bytes each are 16.
    explicit_bzero(const_cast<QChar*>(text.constData()),
                   static_cast<std::size_t>(text.size()) * sizeof(QChar));
  }
  text.clear();
}

std::optional<QString> AskPassword(QWidget* parent) {
  return AskInDialog(parent, QStringLiteral("Contraseña:"));
}

std::optional<QString> AskNewPassword(QWidget* parent) {
  return AskTwice([parent](const QString& label) { return AskInDialog(parent, label); },
                  QStringLiteral("Contraseña nueva:"), QStringLiteral("Repita la contraseña:"),
                  [] {
                    ShowMessage(
                        TMessageKind::mkError,
                        QStringLiteral("Las contraseñas no coinciden. Escríbala de nuevo."));
                  });
}

std::optional<QString> AskPasswordOnTerminal() {
  return AskOnTerminal(QStringLiteral("Password: "));
}

std::optional<QString> AskNewPasswordOnTerminal() {
  return AskTwice(AskOnTerminal, QStringLiteral("New password: "),
                  QStringLiteral("Repeat the password: "),
                  [] { std::fputs("The passwords do not match; type it again.\n", stderr); });
}

}  // namespace quenda::app
