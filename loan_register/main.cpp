// Quenda: the loan register and its reports.
#include "loan_register/form1.h"
#include "platform/app/application.h"
#include "platform/app/password_setting.h"
#include "platform/gdi/font_substitutions.h"

int main(int argc, char** argv) {
  // Qt needs the application object before any widget, and the password dialog and the form are
  // widgets.
  quenda::app::TApplication application(argc, argv);
  application.SetTitle("Quenda.");
  quenda::gdi::InstallFontSubstitutions();

  std::optional<QString> password = quenda::app::PasswordFromEnvironment();
  // The dialog appears only when the environment supplies no password.
  if (!password) {
    password = quenda::app::AskPassword(nullptr);
  }
  // An absent password reaches the form as an empty string.
  quenda::loan_register::TForm1 form1(quenda::loan_register::ProgramFolder(),
                                      password.value_or(QString()));
  form1.showMaximized();
  return application.exec();
}
