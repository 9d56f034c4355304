// Answers the password dialogs of a test as a user types: one entry per dialog, in order; an
// empty entry cancels its dialog.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <utility>

namespace quenda::testing {

class TDialogAnswers {
 public:
  explicit TDialogAnswers(QStringList answers) : answers_(std::move(answers)) { Arm(); }
  TDialogAnswers(const TDialogAnswers&) = delete;
  TDialogAnswers& operator=(const TDialogAnswers&) = delete;

  QStringList labels;  // of the dialogs answered

 private:
  void Arm() {
    QTimer::singleShot(0, &context_, [this] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        Arm();
        return;
      }
      labels << dialog->labelText();
      const QString answer = answers_.takeFirst();
      auto* edit = dialog->findChild<QLineEdit*>();
      EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
      if (answer.isEmpty()) {
        dialog->reject();
      } else {
        QTest::keyClicks(edit, answer);
        QTest::keyClick(edit, Qt::Key_Return);
      }
      if (!answers_.isEmpty()) {
        Arm();
      }
    });
  }

  QStringList answers_;
  QObject context_;  // ends the pending look when the answers go
};

}  // namespace quenda::testing
