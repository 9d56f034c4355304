#include "report_window/window/window_snapshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

#include "loan_register/form1.h"
#include "platform/app/error_handler.h"
#include "preview/view/preview_control.h"
#include "report_window/report/register_report_data.h"
#include "report_window/window/main_form.h"

namespace quenda::report_window {
namespace {

// Long enough for the platform to activate a shown window; the build then runs at once.
constexpr int kActivationWaitMs = 5000;

// The window that is active once it has had time to become so.
bool WaitUntilActive(QWidget& window) {
  QElapsedTimer waited;
  waited.start();
  while (!window.isActiveWindow() && waited.elapsed() < kActivationWaitMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return window.isActiveWindow();
}

}  // namespace

QImage SnapshotReportWindow(const QString& folder, QString password, int loanNumber, QSize size) {
  const app::TMessageSink previous =
      app::SetMessageSink([](app::TMessageKind, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
      });
  QImage picture;
  try {
    loan_register::TForm1 form1(folder, std::move(password));
    if (!form1.tPrestamos.Active()) {  // why was shown on standard error
      throw std::runtime_error("the register cannot be opened");
    }
    if (!report::SelectLoan(form1.Store, loanNumber)) {
      throw std::runtime_error(QString("there is no loan %1: the register holds %2")
                                   .arg(loanNumber)
                                   .arg(form1.tPrestamos.RecordCount())
                                   .toStdString());
    }
    form1.DBGrid3CellClick();
    TMainForm mainForm(form1, {}, folder);
    mainForm.setWindowState(Qt::WindowNoState);
    mainForm.resize(size);
    form1.OnOpenLoanReport();
    if (!WaitUntilActive(mainForm)) {
      mainForm.FormActivate();  // a platform that activates nothing still gets the first build
    }
    QApplication::processEvents();
    picture = mainForm.grab().toImage();
  } catch (...) {
    app::SetMessageSink(previous);
    throw;
  }
  app::SetMessageSink(previous);
  return picture;
}

}  // namespace quenda::report_window
