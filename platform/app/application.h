#pragma once

#include <QApplication>

namespace quenda::app {

// The program's application object. An exception that escapes an event handler lands here,
// is shown by the general error handler, and the event loop goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  // The application title, as the task bar and message boxes show it.
  void SetTitle(const QString& title);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quenda::app
