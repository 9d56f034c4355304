/*
 * Opens the register window at a fixed size, brings its two tabs to the front in turn and saves a
 * picture of each, while the window's messages go to standard error.
 */
#include "loan_register/register_snapshot.h"

#include <QDir>
#include <QPixmap>
#include <QTabBar>
#include <cstdio>
#include <stdexcept>

#include "loan_register/form1.h"
#include "platform/app/error_handler.h"
#include "platform/app/picture_file.h"

namespace quenda::loan_register {

QStringList SnapshotRegister(const QString& folder, QString password, const QString& outFolder) {
  const app::TMessageSink previous =
      app::SetMessageSink([](app::TMessageKind, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
      });
  QStringList written;
  {
    // Built after the sink is set and destroyed before the previous one returns, so messages from
    // opening and closing the window are caught too.
    TForm1 form(folder, std::move(password));
    form.setWindowState(Qt::WindowNoState);
    form.resize(1280, 800);
    form.show();
    QDir().mkpath(outFolder);
    struct Tab {
      int index;
      const char* file;
    };
    for (const Tab& tab : {Tab{1, "register-acerca-de.png"}, Tab{0, "register-cuota.png"}}) {
      form.TabControl1->setCurrentIndex(tab.index);
      const QString path = QDir(outFolder).absoluteFilePath(tab.file);
      app::SavePictureSafely(path, form.grab().toImage());
      written << path;
    }
  }
  app::SetMessageSink(previous);
  return written;
}

}  // namespace quenda::loan_register
