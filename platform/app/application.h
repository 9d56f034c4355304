#pragma once

#include <QApplication>

namespace quenda::app {

// The program's application object. An exception that escapes an event handler lands here,
// is shown by the general error handler, and the event loop goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  // The application title, as message boxes show it. Window captions stay exactly what each
  // window sets: Qt would append an application display name to every one of them, so none is
  // set.
  QString Title() const { return FTitle; }
  void SetTitle(const QString& title);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString FTitle;
};

}  // namespace quenda::app
