/*
 * Checks that a password leaves no trace in the environment or in strings sharing its characters,
 * and that a new one needs two equal entries. TDialogAnswers supplies the dialog entries in order
 * and records the labels, so the tests can check which questions were asked.
 */
#include "platform/app/password_setting.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "platform/app/error_handler.h"
#include "testing/dialog_answers.h"

namespace quenda::app {
namespace {

TEST(PasswordSetting, TheEnvironmentVariableIsTakenOutSoNoChildInheritsIt) {
  qputenv(kPasswordVariable, "48151623");
  EXPECT_EQ(TakePasswordFromEnvironment(), QString("48151623"));
  EXPECT_FALSE(qEnvironmentVariableIsSet(kPasswordVariable));

  QProcess child;
  // The shell prints "unset" only for a variable that does not exist; an empty one would print an
  // empty line, so this tells removal from mere wiping.
  child.start("/bin/sh", {"-c", "echo \"${QUENDA_DB_PASSWORD-unset}\""});
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_EQ(child.readAllStandardOutput().trimmed(), "unset");

  EXPECT_EQ(TakePasswordFromEnvironment(), std::nullopt);
  // An empty value counts as no password, but the variable is still removed.
  qputenv(kPasswordVariable, "");
  EXPECT_EQ(TakePasswordFromEnvironment(), std::nullopt);
  EXPECT_FALSE(qEnvironmentVariableIsSet(kPasswordVariable));
}

TEST(PasswordSetting, WipingAStringWipesEveryCopySharingItsCharacters) {
  // Joined at run time to get writable characters, which WipeString would not find in a literal.
  QString password = QString::fromLatin1("4815") + QString::fromLatin1("1623");
  const QString copy = password;  // implicitly shared: the same characters
  WipeString(password);
  EXPECT_TRUE(password.isEmpty());
  EXPECT_EQ(copy, QString(8, QChar(0)));

  QString literal = QStringLiteral("not a secret, and read-only");
  WipeString(literal);  // left alone, not written
  EXPECT_TRUE(literal.isEmpty());
}

TEST(PasswordSetting, ANewPasswordIsAskedAgainUntilBothEntriesMatch) {
  QStringList shown;
  const TMessageSink previous =
      SetMessageSink([&](TMessageKind, const QString& text) { shown << text; });
  // Two rounds: 48151623 against 48151632 fails with one message, then the second pair matches.
  quenda::testing::TDialogAnswers answers({"48151623", "48151632", "48151623", "48151623"});
  EXPECT_EQ(AskNewPassword(nullptr), QString("48151623"));
  // The sink refers to the local list, so it is put back before the list goes away.
  SetMessageSink(previous);
  EXPECT_EQ(answers.labels, QStringList({"Contraseña nueva:", "Repita la contraseña:",
                                         "Contraseña nueva:", "Repita la contraseña:"}));
  EXPECT_EQ(shown, QStringList{"Las contraseñas no coinciden. Escríbala de nuevo."});
}

TEST(PasswordSetting, CancellingEitherEntryGivesNoPassword) {
  {
    // One answer is enough, as without a first entry the repeat is not asked for.
    quenda::testing::TDialogAnswers answers({""});
    EXPECT_EQ(AskNewPassword(nullptr), std::nullopt);
  }
  {
    quenda::testing::TDialogAnswers answers({"48151623", ""});
    EXPECT_EQ(AskNewPassword(nullptr), std::nullopt);
  }
  quenda::testing::TDialogAnswers answers({"48151623"});
  EXPECT_EQ(AskPassword(nullptr), QString("48151623"));
  EXPECT_EQ(answers.labels, QStringList{"Contraseña:"});
}

}  // namespace
}  // namespace quenda::app
