#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "loan_register/form1.h"
#include "platform/app/error_handler.h"

namespace quenda::loan_register::testing {

inline constexpr char kTestPassword[] = "48151623";

// A register folder on disk with real sealed databases:
//   agent 1 "Dulvo Rova": clients "Ana López" (loans 10000 at 2, 5000 at 3.5) and
//                         "Alberto Díaz" (loans 1000 at 1, 8000 at 0)
//   agent 2 "Marta Ibarra": client "Carla Méndez" (loan 25000 at 2.5)
//   agent 3 "Ramón Quiroz": no clients
// and the about picture. Messages the window would show in boxes are collected in Messages.
class RegisterFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<TForm1> OpenWindow(const QString& password = kTestPassword);
  QString FilePath(const char* name) const;

  QTemporaryDir dir;
  QStringList Messages;

 private:
  app::TMessageSink previousSink_;
};

}  // namespace quenda::loan_register::testing
