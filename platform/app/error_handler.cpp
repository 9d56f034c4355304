/*
 * Routes messages to the user through one replaceable function, kept in a function-local static
 * that starts as a Qt message box. HandleException turns an exception into an error message on the
 * same route, so a replacement sink receives reported errors too.
 */
#include "platform/app/error_handler.h"

#include <QApplication>
#include <QMessageBox>
#include <stdexcept>

#include "platform/app/application.h"

namespace quenda::app {
namespace {

void ShowMessageBox(TMessageKind kind, const QString& text) {
  QWidget* parent = QApplication::activeWindow();
  const auto* application = dynamic_cast<const TApplication*>(QCoreApplication::instance());
  // Outside a TApplication the box still appears, with an empty title.
  const QString title = application != nullptr ? application->Title() : QString();
  if (kind == TMessageKind::mkError) {
    QMessageBox::critical(parent, title, text);
  } else {
    QMessageBox::information(parent, title, text);
  }
}

TMessageSink& Sink() {
  static TMessageSink sink = ShowMessageBox;
  return sink;
}

}  // namespace

TMessageSink SetMessageSink(TMessageSink sink) {
  TMessageSink previous = std::move(Sink());
  // An empty sink puts the message box back, so ShowMessage has a function to call after a
  // replacement.
  Sink() = sink ? std::move(sink) : TMessageSink(ShowMessageBox);
  return previous;
}

void ShowMessage(TMessageKind kind, const QString& text) {
  Sink()(kind, text);
}

void HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowMessage(TMessageKind::mkError, QString::fromUtf8(e.what()));
  } catch (...) {
    ShowMessage(TMessageKind::mkError, QStringLiteral("An unknown error occurred."));
  }
}

}  // namespace quenda::app
