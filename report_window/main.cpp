// Quenda: the loan register and its reports.
#include <QDir>

#include "loan_register/form1.h"
#include "loan_register/register_password.h"
#include "platform/app/application.h"
#include "platform/app/data_folder.h"
#include "platform/app/error_handler.h"
#include "platform/gdi/font_substitutions.h"
#include "report_window/window/main_form.h"

int main(int argc, char** argv) {
  // Qt needs its application object before any widget exists, and the message, the password dialog
  // and both windows below are widgets.
  quenda::app::TApplication application(argc, argv);
  application.SetTitle("Quenda.");
  quenda::gdi::InstallFontSubstitutions();

  const QString folder = quenda::app::DataFolder(quenda::loan_register::RegisterFilesExist);
  if (!quenda::loan_register::RegisterExists(folder)) {
    // mkpath also creates missing parent folders and succeeds when the folder is already there.
    QDir().mkpath(folder);
    quenda::app::ShowMessage(
        quenda::app::TMessageKind::mkInformation,
        QStringLiteral("No register was found. It will be created in \"%1\".").arg(folder));
  }
  std::optional<QString> password =
      quenda::loan_register::RegisterPasswordFromDialog(folder, nullptr);
  // Declared before mainForm, which is built on it, so that mainForm is destroyed first. Both are
  // locals of main and live until exec() returns.
  quenda::loan_register::TForm1 form1(folder, password ? std::move(*password) : QString());
  // Made hidden; a double click on a loan shows it in place of the register.
  quenda::report_window::TMainForm mainForm(form1, application.arguments().mid(1), folder);
  mainForm.ShowFirstWindow();
  return application.exec();
}
