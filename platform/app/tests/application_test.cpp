/*
 * Checks that an exception from a handler body or from a Qt event becomes one message and the
 * program carries on. CapturedMessages replaces the message sink for the length of a test, so no
 * box waits for a click.
 */
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTimer>
#include <stdexcept>

#include "platform/app/error_handler.h"

namespace quenda::app {
namespace {

// Collects what would have been shown in message boxes.
class CapturedMessages {
 public:
  // The sink holds this object's address, so the object must stay alive and in place until its
  // destructor puts the previous sink back.
  CapturedMessages()
      : previous_(
            SetMessageSink([this](TMessageKind, const QString& text) { texts.push_back(text); })) {}
  ~CapturedMessages() { SetMessageSink(previous_); }
  QStringList texts;

 private:
  TMessageSink previous_;
};

class ThrowingObject : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      throw std::runtime_error("Floating point division by zero");
    }
    return QObject::event(e);
  }
};

TEST(GeneralErrorHandler, RunHandlerReportsAndReturns) {
  CapturedMessages messages;
  bool after = false;
  RunHandler([] { throw std::runtime_error("first"); });
  RunHandler([&] { after = true; });
  EXPECT_TRUE(after);
  EXPECT_EQ(messages.texts, QStringList{"first"});
}

TEST(GeneralErrorHandler, AnExceptionEscapingAnEventIsShownAndTheLoopGoesOn) {
  CapturedMessages messages;
  ThrowingObject target;
  // The event queue takes ownership of the event, so it must come from new.
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  bool loopWentOn = false;
  QTimer::singleShot(0, [&] {
    loopWentOn = true;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  EXPECT_TRUE(loopWentOn);
  EXPECT_EQ(messages.texts, QStringList{"Floating point division by zero"});
}

}  // namespace
}  // namespace quenda::app

int main(int argc, char** argv) {
  // Must run before the application is built, as Qt picks its platform then. A platform already
  // chosen is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  quenda::app::TApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
