#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "loan_register/tests/register_fixture.h"
#include "preview/document/preview_states.h"
#include "report_window/window/main_form.h"

namespace quenda::report_window::testing {

// Answers the next modal dialog of type Dialog as a user would, through `answer`, once it is up.
template <typename Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer) {
  QTimer::singleShot(10, qApp, [answer] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      answer(*dialog);
    } else {
      AnswerNextDialog<Dialog>(answer);
    }
  });
}

// Chooses `path` in the next file dialog.
void ChooseInNextFileDialog(const QString& path);

// The register on real sealed databases (see RegisterFixture) and the report window over it,
// made as the program makes them: the register shown, the report window hidden.
class MainFormFixture : public loan_register::testing::RegisterFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the windows; `arguments` are the program's arguments after its name.
  void MakeWindows(const QStringList& arguments = {});
  // Double-clicks loan `row` of the loans grid on the register's "Cuota" tab and waits until
  // the report window is the active window.
  void OpenReportOnLoan(int row);
  // Activates the report window again after one of its dialogs closed, as a desktop does (Qt's
  // offscreen platform leaves no window active then).
  void GiveFocusBack();
  // Makes another window of the program active, then the report window again.
  void ActivateAgain();
  // Every state the preview passed through, with the status bar's activity text as the window's
  // handler left it, since the last call.
  struct TStateSeen {
    preview::TPreviewState State;
    QString Activity;
    std::optional<Qt::CursorShape> Cursor;  // the program's cursor; none: the controls' own
  };
  std::vector<TStateSeen> TakeStatesSeen();

  std::unique_ptr<loan_register::TForm1> form1;
  std::unique_ptr<TMainForm> mainForm;

 private:
  std::vector<TStateSeen> FStatesSeen;
  std::unique_ptr<QWidget> FOtherWindow;
};

}  // namespace quenda::report_window::testing
