/*
 * Passes events to Qt inside a try block, so an exception from a handler reaches HandleException
 * instead of unwinding through Qt's event loop.
 */
#include "platform/app/application.h"

#include "platform/app/error_handler.h"

namespace quenda::app {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TApplication::SetTitle(const QString& title) {
  FTitle = title;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException(std::current_exception());
    return true;
  }
}

}  // namespace quenda::app
