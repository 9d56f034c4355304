/*
 * Builds a main window around a web view that navigates to one fixed start address: the address
 * box, Enter and the home button all end in NavigateHome, whatever was typed. The constructor
 * assembles the tool bar, address row, page and menu, then wires the signals. Activating the
 * window also goes home, unless activation returns from a window that is a descendant of this one.
 * Two flags carry that distinction between event and NoteNextActiveWindow. Back and forward go
 * through the view's history in TryHistoryMove, which also decides when their buttons are enabled.
 */
#include "browser/frm_browser.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QWindow>
#include <array>
#include <utility>

namespace quenda::browser {
namespace {

constexpr int kToolBarHeight = 41;
constexpr QSize kToolButtonSize(70, 36);
constexpr QSize kIconSize(16, 16);
constexpr int kAddressBoxWidth = 529;
constexpr QSize kRestoredSize(800, 600);

// The tool bar's pictures, in button order: the desktop theme's where it has them, else the
// style's own.
QIcon ImageList1(int index) {
  struct Entry {
    const char* theme_name;
    QStyle::StandardPixmap fallback;
  };
  static constexpr std::array<Entry, 6> kEntries{{
      {"go-previous", QStyle::SP_ArrowBack},
      {"go-next", QStyle::SP_ArrowForward},
      {"process-stop", QStyle::SP_BrowserStop},
      {"view-refresh", QStyle::SP_BrowserReload},
      {"go-home", QStyle::SP_DirHomeIcon},
      {"bookmarks", QStyle::SP_DirLinkIcon},
  }};
  // The index must be 0 to 5; at() throws for anything else, and a negative number becomes a huge
  // one in the cast and throws too. CreateToolBar passes these positions as plain numbers, so
  // reordering the table changes the buttons' pictures.
  const Entry& entry = kEntries.at(static_cast<std::size_t>(index));
  return QIcon::fromTheme(QLatin1String(entry.theme_name),
                          QApplication::style()->standardIcon(entry.fallback));
}

// Passing the owner to the constructor installs the layout on it, so callers only add widgets.
QVBoxLayout* GaplessColumn(QWidget* owner) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

// The type is checked before the cast because the filter sees events of every kind. Key_Return is
// the main key and Key_Enter the one on the numeric keypad.
bool IsEnterKey(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) {
    return false;
  }
  const int key = static_cast<const QKeyEvent*>(e)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TFrmBrowser::TFrmBrowser(const QUrl& start_address, QWidget* parent)
    : QMainWindow(parent), FStartAddress(start_address) {
  setWindowTitle(QStringLiteral("Quenda. Verificado"));
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

  auto* central = new QWidget(this);
  QVBoxLayout* column = GaplessColumn(central);
  CreateToolBar();
  // Adding the bar to the column also moves it from the window, its first parent, to the central
  // widget.
  column->addWidget(ToolBar1);

  // Panel1 must exist before CreateAddressRow, which makes Panel2 as its child.
  Panel1 = new QFrame(central);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  QVBoxLayout* panel_column = GaplessColumn(Panel1);
  CreateAddressRow();
  panel_column->addWidget(Panel2);
  wbPagina = new QWebEngineView(Panel1);
  wbPagina->setObjectName(QStringLiteral("wbPagina"));
  wbPagina->setCursor(Qt::PointingHandCursor);
  // The stretch of 1 here and on Panel1 gives the page all the height left by the tool bar and
  // address row.
  panel_column->addWidget(wbPagina, 1);
  column->addWidget(Panel1, 1);
  setCentralWidget(central);

  CreateMainMenu();

  // The signal's window argument is dropped; the slot asks QApplication which window is active
  // instead.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &TFrmBrowser::NoteNextActiveWindow);

  connect(wbPagina, &QWebEngineView::loadStarted, this, &TFrmBrowser::wbPaginaDownloadBegin);
  connect(wbPagina, &QWebEngineView::loadFinished, this, &TFrmBrowser::wbPaginaDownloadComplete);

  // The page's engine starts on its first query. Started once the window is on screen, it
  // replaces the window's native window, which then forgets that it was maximized.
  wbPagina->history()->canGoBack();

  // Centred for when the user restores it; it opens maximized.
  resize(kRestoredSize);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    // Relies on the resize just before it: at 800 by 600 rect().center() is (399, 299), so on an
    // available area of 1920 by 1040 at the origin, centred on (959, 519), the window moves to
    // (560, 220).
    move(screen->availableGeometry().center() - rect().center());
  }
  setWindowState(Qt::WindowMaximized);
}

void TFrmBrowser::CreateToolBar() {
  ToolBar1 = new QFrame(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setFrameStyle(QFrame::Box | QFrame::Raised);
  ToolBar1->setFixedHeight(kToolBarHeight);
  // This layout has to be in place before the first AddToolButton, which finds it through
  // ToolBar1->layout(). Buttons then line up from left to right in the order of the calls.
  auto* row = new QHBoxLayout(ToolBar1);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);

  ToolButton1 = AddToolButton("ToolButton1", QStringLiteral("Regresar"), 0, Qt::PointingHandCursor,
                              &TFrmBrowser::ToolButton1Click);
  ToolButton2 = AddToolButton("ToolButton2", QStringLiteral("Avanzar"), 1, Qt::PointingHandCursor,
                              &TFrmBrowser::ToolButton2Click);
  ToolButton3 = AddToolButton("ToolButton3", QStringLiteral("Parar"), 2, Qt::ArrowCursor,
                              &TFrmBrowser::ToolButton3Click);
  ToolButton4 = AddToolButton("ToolButton4", QStringLiteral("Actualizar"), 3,
                              Qt::PointingHandCursor, &TFrmBrowser::ToolButton4Click);
  ToolButton5 = AddToolButton("ToolButton5", QStringLiteral("Página Inicial"), 4, Qt::CrossCursor,
                              &TFrmBrowser::ToolButton5Click);
  // Favourites were never built; the button stays for the layout but is not shown.
  ToolButton6 =
      AddToolButton("ToolButton6", QStringLiteral("Favoritos"), 5, Qt::ArrowCursor, nullptr);
  ToolButton6->setVisible(false);
  row->addStretch(1);
}

QToolButton* TFrmBrowser::AddToolButton(const char* name, const QString& caption, int icon,
                                        Qt::CursorShape cursor, void (TFrmBrowser::*on_click)()) {
  auto* button = new QToolButton(ToolBar1);
  button->setCursor(cursor);
  // A null handler leaves the button without a connection, as for ToolButton6.
  if (on_click != nullptr) {
    connect(button, &QToolButton::clicked, this, on_click);
  }
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  button->setIcon(ImageList1(icon));
  button->setIconSize(kIconSize);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setFixedSize(kToolButtonSize);
  ToolBar1->layout()->addWidget(button);
  return button;
}

void TFrmBrowser::CreateAddressRow() {
  Panel2 = new QFrame(Panel1);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* row = new QHBoxLayout(Panel2);
  row->setContentsMargins(4, 2, 4, 2);

  Label1 = new QLabel(QStringLiteral("Prestamos:"), Panel2);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont label_font(QStringLiteral("MS Sans Serif"));
  label_font.setPixelSize(13);
  Label1->setFont(label_font);
  row->addWidget(Label1);

  cbEndereco = new QComboBox(Panel2);
  cbEndereco->setObjectName(QStringLiteral("cbEndereco"));
  cbEndereco->setEditable(true);
  // Typed text never becomes an item: the start address stays the only one.
  cbEndereco->setInsertPolicy(QComboBox::NoInsert);
  cbEndereco->setFixedWidth(kAddressBoxWidth);
  cbEndereco->addItem(FStartAddress.toString());
  cbEndereco->setCurrentIndex(0);
  Label1->setBuddy(cbEndereco);
  // Enter is caught before the box's own handling, which would otherwise take the typed text
  // as a choice.
  cbEndereco->installEventFilter(this);
  // The inner line edit exists only because setEditable(true) came earlier. It receives its own
  // key events, so it needs the filter as well as the box.
  cbEndereco->lineEdit()->installEventFilter(this);
  // activated is sent only for a choice by the user, even of the item already current. Picking the
  // single address again therefore navigates, while setting the text from code does not.
  connect(cbEndereco, &QComboBox::activated, this, &TFrmBrowser::cbEnderecoClick);
  row->addWidget(cbEndereco);
  row->addStretch(1);
}

void TFrmBrowser::CreateMainMenu() {
  auto* MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* favourites = MainMenu1->addMenu(QStringLiteral("Favoritos"));
  favourites->setObjectName(QStringLiteral("Favoritos1"));
  favourites->addAction(QStringLiteral("Configurar"))->setObjectName(QStringLiteral("Configurar1"));
  QMenu* home = MainMenu1->addMenu(QStringLiteral("Página Inicial"));
  home->setObjectName(QStringLiteral("PaginaInicial1"));
  home->addAction(QStringLiteral("Configurar"))->setObjectName(QStringLiteral("Configurar2"));
  QAction* Sair1 = MainMenu1->addAction(QStringLiteral("Sair"));
  Sair1->setObjectName(QStringLiteral("Sair1"));
  connect(Sair1, &QAction::triggered, this, &TFrmBrowser::Sair1Click);
  // The window takes ownership of the bar here, and FormActivate removes it again when it runs.
  setMenuBar(MainMenu1);
}

// The base class handles the event first, then the flags are updated. Leaving for an own dialog
// sets FDeactivated, NoteNextActiveWindow turns that into FInOwnDialog, and on return the exchange
// reads and clears it, so the page stays as it was. Coming back from another program finds
// FInOwnDialog false and runs FormActivate, which loads the start address.
bool TFrmBrowser::event(QEvent* e) {
  const bool handled = QMainWindow::event(e);
  if (e->type() == QEvent::WindowDeactivate) {
    FDeactivated = true;
    FInOwnDialog = false;
  } else if (e->type() == QEvent::WindowActivate) {
    FDeactivated = false;
    if (!std::exchange(FInOwnDialog, false)) {
      FormActivate();
    }
  }
  return handled;
}

// The system may first take activation away from every window of the program and only then
// give it to the next one, so that one is known only when a window of the program gets focus.
void TFrmBrowser::NoteNextActiveWindow() {
  const QWidget* active = QApplication::activeWindow();
  if (FDeactivated && active != nullptr && active != this) {
    // Clearing the flag lets only the first window activated after this one decide; later focus
    // changes are ignored until this window is deactivated again. While another program is active,
    // activeWindow() is null and nothing is decided.
    FDeactivated = false;
    FInOwnDialog = IsOwnWindow(active);
  }
}

bool TFrmBrowser::IsOwnWindow(const QWidget* window) const {
  // The search starts at the parent, so the window itself does not count, and it crosses window
  // borders: a dialog opened from another dialog of this window is still found. A window without a
  // parent answers false.
  for (const QWidget* w = window->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (w == this) {
      return true;
    }
  }
  return false;
}

bool TFrmBrowser::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == cbEndereco || watched == cbEndereco->lineEdit()) && IsEnterKey(e)) {
    cbEnderecoKeyPress();
    // Returning true ends the key press here, so neither the box nor its line edit handles it.
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void TFrmBrowser::FormActivate() {
  // setMenuWidget(nullptr) takes the menu bar off the window and schedules its deletion, so no
  // pointer to it may be kept. Later activations find no menu widget and skip this.
  if (menuWidget() != nullptr) {
    setMenuWidget(nullptr);
  }
  NavigateHome();
}

void TFrmBrowser::ToolButton1Click() {
  TryHistoryMove(wbPagina->history()->canGoBack(), &QWebEngineView::back, ToolButton1, ToolButton2);
}

void TFrmBrowser::ToolButton2Click() {
  TryHistoryMove(wbPagina->history()->canGoForward(), &QWebEngineView::forward, ToolButton2,
                 ToolButton1);
}

// The buttons are never disabled in advance: a move that has nowhere to go disables the
// button that asked for it, and asking for the opposite move enables that one again.
void TFrmBrowser::TryHistoryMove(bool possible, void (QWebEngineView::*step)(), QToolButton* button,
                                 QToolButton* opposite) {
  // The opposite button is enabled whether or not the move succeeds. With no earlier page,
  // Regresar disables itself and enables Avanzar; if Avanzar has nowhere to go either, it disables
  // itself and enables Regresar, so a press never leaves both disabled.
  opposite->setEnabled(true);
  if (possible) {
    (wbPagina->*step)();
  } else {
    button->setEnabled(false);
  }
}

void TFrmBrowser::ToolButton3Click() {
  wbPagina->stop();
}

void TFrmBrowser::ToolButton4Click() {
  // Reloads the page now shown, not the start address, and gives both history buttons a new try.
  wbPagina->reload();
  ToolButton1->setEnabled(true);
  ToolButton2->setEnabled(true);
}

void TFrmBrowser::ToolButton5Click() {
  NavigateHome();
}

void TFrmBrowser::cbEnderecoKeyPress() {
  NavigateHome();
}

void TFrmBrowser::cbEnderecoClick() {
  NavigateHome();
}

void TFrmBrowser::wbPaginaDownloadBegin() {
  setWindowTitle(QStringLiteral("Quenda. +"));
}

void TFrmBrowser::wbPaginaDownloadComplete() {
  setWindowTitle(QStringLiteral("Quenda. Verificado..."));
}

void TFrmBrowser::Sair1Click() {
  close();
}

// Changing the text does not send activated, so this cannot call itself through cbEnderecoClick.
// The load is requested even when the start address is already shown.
void TFrmBrowser::NavigateHome() {
  // The box shows where the window really goes, not what was typed into it.
  cbEndereco->setEditText(FStartAddress.toString());
  wbPagina->load(FStartAddress);
}

}  // namespace quenda::browser
