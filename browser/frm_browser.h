// The verification program's only window: a web view kept on the lender's simulator page.
#pragma once

#include <QMainWindow>
#include <QUrl>

class QComboBox;
class QEvent;
class QFrame;
class QLabel;
class QToolButton;
class QWebEngineView;

namespace quenda::browser {

class TFrmBrowser : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmBrowser(const QUrl& start_address, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void CreateToolBar();
  void CreateAddressRow();
  void CreateMainMenu();
  QToolButton* AddToolButton(const char* name, const QString& caption, int icon,
                             Qt::CursorShape cursor, void (TFrmBrowser::*on_click)());

  void FormActivate();
  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  void ToolButton4Click();
  void ToolButton5Click();
  void cbEnderecoKeyPress();
  void cbEnderecoClick();
  void wbPaginaDownloadBegin();
  void wbPaginaDownloadComplete();
  void Sair1Click();

  void TryHistoryMove(bool possible, void (QWebEngineView::*step)(), QToolButton* button,
                      QToolButton* opposite);
  void NavigateHome();
  void NoteNextActiveWindow();
  bool IsOwnWindow(const QWidget* window) const;

  const QUrl FStartAddress;
  // Coming back from one of this window's own dialogs (a page's alert, a file chooser) is not
  // an activation that should leave the page. FDeactivated is set when the window loses
  // activation, until the window that took it over is known; FInOwnDialog tells if that one
  // was a dialog of this window.
  bool FDeactivated = false;
  bool FInOwnDialog = false;

  QFrame* ToolBar1 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  QToolButton* ToolButton4 = nullptr;
  QToolButton* ToolButton5 = nullptr;
  QToolButton* ToolButton6 = nullptr;
  QFrame* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cbEndereco = nullptr;
  QWebEngineView* wbPagina = nullptr;
};

}  // namespace quenda::browser
