// Quenda_Verify: opens the lender's loan-simulator page in a window of its own.
#include <QUrl>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "browser/frm_browser.h"
#include "browser/start_address.h"
#include "platform/app/application.h"
#include "platform/app/error_handler.h"
#include "platform/app/password_setting.h"
#include "platform/gdi/font_substitutions.h"

int main(int argc, char** argv) {
  // The web engine shares its GL context with the application's, so this comes first.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The register's password, when the suite's environment carries it, is no business of this
  // program: the web engine's processes must not inherit it.
  if (std::optional<QString> password = quenda::app::TakePasswordFromEnvironment()) {
    quenda::app::WipeString(*password);
  }
  quenda::app::TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("Quenda."));
  quenda::gdi::InstallFontSubstitutions();

  QUrl start_address;
  try {
    start_address = quenda::browser::StartAddressFromEnvironment();
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "Quenda_Verify: %s\n", e.what());
    quenda::app::ShowMessage(quenda::app::TMessageKind::mkError, QString::fromUtf8(e.what()));
    return 1;
  }

  quenda::browser::TFrmBrowser FrmBrowser(start_address);
  FrmBrowser.show();
  // Asked for, since the window's first activation is what opens the start page.
  FrmBrowser.activateWindow();
  return QApplication::exec();
}
