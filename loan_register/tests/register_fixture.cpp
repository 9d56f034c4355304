/*
 * Gives window tests a demo register on disk and collects the messages the window would show, with
 * the store that writes the records closed before a test opens its window.
 */
#include "loan_register/tests/register_fixture.h"

#include <QDir>

#include "loan_register/demo_data.h"

namespace quenda::loan_register::testing {

void RegisterFixture::SetUp() {
  ASSERT_TRUE(dir.isValid());
  previousSink_ = app::SetMessageSink(
      [this](app::TMessageKind, const QString& text) { Messages.push_back(text); });
  TLoanStore store;
  store.Open(dir.path(), kTestPassword);
  AddDemoRecords(store);
  WriteDemoPicture(dir.path());
}

void RegisterFixture::TearDown() {
  // The sink set in SetUp captures this fixture, so it must be replaced before the fixture is
  // destroyed.
  app::SetMessageSink(previousSink_);
}

std::unique_ptr<TForm1> RegisterFixture::OpenWindow(const QString& password) {
  auto form = std::make_unique<TForm1>(dir.path(), password);
  form->setWindowState(Qt::WindowNoState);
  form->resize(1200, 900);
  form->show();
  return form;
}

QString RegisterFixture::FilePath(const char* name) const {
  return QDir(dir.path()).filePath(name);
}

}  // namespace quenda::loan_register::testing
