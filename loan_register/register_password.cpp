/*
 * Settles where the password comes from for the window and the terminal alike: RegisterPassword
 * tries the sources in one fixed order, and the two public functions differ only in the pair of
 * prompts they hand it.
 */
#include "loan_register/register_password.h"

#include <functional>

#include "loan_register/loan_tables.h"
#include "platform/app/password_setting.h"

namespace quenda::loan_register {
namespace {

using TAsk = std::function<std::optional<QString>()>;

std::optional<QString> RegisterPassword(const QString& folder, const TAsk& askOnce,
                                        const TAsk& askNew) {
  if (std::optional<QString> password = app::TakePasswordFromEnvironment()) {
    return password;
  }
  // A server's password not in the environment is libpq's to find, in ~/.pgpass.
  if (RegisterServerUrl()) {
    // Present but empty, since nullopt would tell the caller that the user gave no password.
    return QString();
  }
  return RegisterFilesExist(folder) ? askOnce() : askNew();
}

}  // namespace

std::optional<QString> RegisterPasswordFromDialog(const QString& folder, QWidget* parent) {
  return RegisterPassword(
      folder, [parent] { return app::AskPassword(parent); },
      [parent] { return app::AskNewPassword(parent); });
}

std::optional<QString> RegisterPasswordFromTerminal(const QString& folder) {
  return RegisterPassword(folder, app::AskPasswordOnTerminal, app::AskNewPasswordOnTerminal);
}

}  // namespace quenda::loan_register
