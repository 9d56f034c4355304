#include "browser/frm_browser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <functional>
#include <memory>

#include "browser/start_address.h"
#include "browser/tests/local_http_server.h"
#include "testing/x_session.h"

namespace quenda::browser {
namespace {

using testing::LocalHttpServer;

// Generous: the web engine starts its processes on a small, busy machine.
constexpr int kTimeoutMs = 30000;

// Waits in a running event loop: the web engine schedules its work through it, and
// QTest::qWaitFor's short sleeps between polls stretch every page load to a second or more.
bool WaitUntil(const std::function<bool()>& condition) {
  if (condition()) {
    return true;
  }
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) {
      loop.quit();
    }
  });
  poll.start(10);
  QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return condition();
}

class BrowserWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Chromium refuses to run its sandbox as root, as CI does; the program itself keeps it.
    if (geteuid() == 0) {
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
  }

  void SetUp() override {
    server.SetPage("/simulador/",
                   "<html><body><h1>Simulador</h1><a href=\"/otra\">otra</a></body></html>");
    server.SetPage("/otra", "<html><body><h1>Otra</h1></body></html>");
    // The window gets its address the way the program does.
    qputenv(kStartAddressVariable, server.Url("/simulador/").toEncoded());
    window = std::make_unique<TFrmBrowser>(StartAddressFromEnvironment());
    qunsetenv(kStartAddressVariable);
    view = window->findChild<QWebEngineView*>("wbPagina");
    back = Button("ToolButton1");
    forward = Button("ToolButton2");
  }

  QToolButton* Button(const char* name) const { return window->findChild<QToolButton*>(name); }

  QUrl Home() const { return server.Url("/simulador/"); }

  // Waits for the widget itself to become the active window: QTest::qWaitForWindowActive also
  // counts a dialog as active while only the window it belongs to is.
  static bool Activate(QWidget* w) {
    w->activateWindow();
    return WaitUntil([w] { return QApplication::activeWindow() == w; });
  }

  bool Loaded(const QUrl& url) const {
    return view->url() == url && window->windowTitle() == "Quenda. Verificado...";
  }

  // Shows the window as the program does; its activation brings the start page.
  void OpenAtHome() {
    window->show();
    ASSERT_TRUE(Activate(window.get()));
    ASSERT_TRUE(WaitUntil([&] { return Loaded(Home()); }));
  }

  void GoToOtherPage() {
    view->load(server.Url("/otra"));
    ASSERT_TRUE(WaitUntil([&] { return Loaded(server.Url("/otra")); }));
  }

  LocalHttpServer server;
  std::unique_ptr<TFrmBrowser> window;
  QWebEngineView* view = nullptr;
  QToolButton* back = nullptr;
  QToolButton* forward = nullptr;
};

TEST_F(BrowserWindow, StartsWithItsControlsAndTheStartAddressInTheBox) {
  EXPECT_EQ(window->windowTitle(), "Quenda. Verificado");
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);

  struct ButtonCase {
    const char* name;
    const char* caption;
    bool visible;
    Qt::CursorShape cursor;
  };
  for (const ButtonCase& c : {ButtonCase{"ToolButton1", "Regresar", true, Qt::PointingHandCursor},
                              ButtonCase{"ToolButton2", "Avanzar", true, Qt::PointingHandCursor},
                              ButtonCase{"ToolButton3", "Parar", true, Qt::ArrowCursor},
                              ButtonCase{"ToolButton4", "Actualizar", true, Qt::PointingHandCursor},
                              ButtonCase{"ToolButton5", "Página Inicial", true, Qt::CrossCursor},
                              ButtonCase{"ToolButton6", "Favoritos", false, Qt::ArrowCursor}}) {
    SCOPED_TRACE(c.name);
    QToolButton* button = Button(c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button->size(), QSize(70, 36));
    EXPECT_EQ(button->isVisibleTo(window.get()), c.visible);
    EXPECT_EQ(button->cursor().shape(), c.cursor);
    EXPECT_TRUE(button->isEnabled());
  }

  auto* label = window->findChild<QLabel*>("Label1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Prestamos:");
  auto* box = window->findChild<QComboBox*>("cbEndereco");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isEditable());
  EXPECT_EQ(box->width(), 529);
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->itemText(0), Home().toString());
  EXPECT_EQ(box->currentText(), Home().toString());

  auto* menu = qobject_cast<QMenuBar*>(window->menuWidget());
  ASSERT_NE(menu, nullptr);
  QStringList items;
  for (const QAction* action : menu->actions()) {
    items << action->text();
  }
  EXPECT_EQ(items, QStringList({"Favoritos", "Página Inicial", "Sair"}));
}

TEST_F(BrowserWindow, SairClosesTheWindow) {
  window->show();
  window->findChild<QAction*>("Sair1")->trigger();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(BrowserWindow, FirstActivationRemovesTheMenuAndLoadsTheStartPageShowingProgress) {
  server.Hold();
  window->show();
  ASSERT_TRUE(Activate(window.get()));
  EXPECT_EQ(window->menuWidget(), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/simulador/") == 1; }));
  EXPECT_EQ(window->windowTitle(), "Quenda. +");

  server.ReleaseHeld();
  EXPECT_TRUE(WaitUntil([&] { return Loaded(Home()); })) << window->windowTitle().toStdString();
}

TEST_F(BrowserWindow, ReturningFromAnotherProgramGoesHomeButReturningFromItsOwnDialogDoesNot) {
  OpenAtHome();
  GoToOtherPage();

  // Stands for a page's alert or file chooser, which the web view opens over itself.
  auto* box = window->findChild<QComboBox*>("cbEndereco");
  box->setEditText(QStringLiteral("typed meanwhile"));
  auto* dialog = new QDialog(view);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  ASSERT_TRUE(Activate(dialog));
  dialog->close();
  ASSERT_TRUE(Activate(window.get()));
  EXPECT_EQ(box->currentText(), "typed meanwhile");
  EXPECT_EQ(view->url(), server.Url("/otra"));

  QWidget other_program;
  other_program.show();
  ASSERT_TRUE(Activate(&other_program));
  ASSERT_TRUE(Activate(window.get()));
  EXPECT_TRUE(WaitUntil([&] { return Loaded(Home()); }));
}

TEST_F(BrowserWindow, BackAndForwardAreDisabledOnlyByAFailedMoveAndReloadEnablesBoth) {
  OpenAtHome();
  ASSERT_FALSE(view->history()->canGoBack());
  ASSERT_FALSE(view->history()->canGoForward());

  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_FALSE(back->isEnabled());
  EXPECT_TRUE(forward->isEnabled());

  QTest::mouseClick(forward, Qt::LeftButton);
  EXPECT_TRUE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());
  EXPECT_EQ(view->url(), Home());

  const int requests = server.RequestCount("/simulador/");
  QTest::mouseClick(Button("ToolButton4"), Qt::LeftButton);
  EXPECT_TRUE(back->isEnabled());
  EXPECT_TRUE(forward->isEnabled());
  EXPECT_TRUE(WaitUntil([&] { return server.RequestCount("/simulador/") > requests; }));
}

TEST_F(BrowserWindow, BackAndForwardMoveThroughTheHistory) {
  OpenAtHome();
  GoToOtherPage();

  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_TRUE(WaitUntil([&] { return Loaded(Home()); }));
  QTest::mouseClick(forward, Qt::LeftButton);
  EXPECT_TRUE(WaitUntil([&] { return Loaded(server.Url("/otra")); }));
  EXPECT_TRUE(back->isEnabled());
  EXPECT_TRUE(forward->isEnabled());
}

TEST_F(BrowserWindow, AddressBoxAndHomeButtonLeadToTheStartPage) {
  OpenAtHome();
  auto* box = window->findChild<QComboBox*>("cbEndereco");

  struct Way {
    const char* name;
    std::function<void()> take;
  };
  const Way ways[] = {
      {"Enter after typing another address",
       [&] {
         box->lineEdit()->selectAll();
         QTest::keyClicks(box->lineEdit(), server.Url("/otro-sitio").toString());
         QTest::keyClick(box->lineEdit(), Qt::Key_Return);
       }},
      {"choosing the box's item",
       [&] {
         box->showPopup();
         QAbstractItemView* list = box->view();
         ASSERT_TRUE(WaitUntil([&] { return list->isVisible(); }));
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(0, 0)).center());
       }},
      {"Página Inicial", [&] { QTest::mouseClick(Button("ToolButton5"), Qt::LeftButton); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    GoToOtherPage();
    way.take();
    EXPECT_TRUE(WaitUntil([&] { return Loaded(Home()); }));
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->currentText(), Home().toString());
  }
  EXPECT_EQ(server.RequestCount("/otro-sitio"), 0);
}

TEST_F(BrowserWindow, StopEndsALoadInProgress) {
  OpenAtHome();
  server.Hold();
  QSignalSpy finished(view, &QWebEngineView::loadFinished);
  view->load(server.Url("/otra"));
  ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/otra") == 1; }));

  QTest::mouseClick(Button("ToolButton3"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }));
  EXPECT_FALSE(finished.first().first().toBool());
  EXPECT_EQ(window->windowTitle(), "Quenda. Verificado...");
}

TEST_F(BrowserWindow, AnUnreachableStartPageShowsTheWebViewsErrorPage) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const QUrl unreachable =
      ParseStartAddress(QStringLiteral("http://127.0.0.1:%1/simulador/").arg(closed.serverPort()));
  closed.close();
  TFrmBrowser unreachable_window(unreachable);
  auto* unreachable_view = unreachable_window.findChild<QWebEngineView*>("wbPagina");
  QSignalSpy finished(unreachable_view, &QWebEngineView::loadFinished);

  unreachable_window.show();
  ASSERT_TRUE(Activate(&unreachable_window));
  ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }));
  EXPECT_FALSE(finished.first().first().toBool());
  EXPECT_EQ(unreachable_window.windowTitle(), "Quenda. Verificado...");

  QString shown;
  unreachable_view->page()->toPlainText([&](const QString& text) { shown = text; });
  ASSERT_TRUE(WaitUntil([&] { return !shown.isEmpty(); }));
  EXPECT_TRUE(shown.contains("127.0.0.1")) << shown.toStdString();
}

// The program as a user starts it on a desktop: the window manager's title bar must read the
// caption exactly, nothing appended.
TEST(BrowserProgram, TheTitleBarReadsExactlyTheCaptionOnARealXServer) {
  quenda::testing::TXSession desktop;
  if (!desktop.Available()) {
    GTEST_SKIP() << "no X server for this test: " << desktop.Reason().toStdString();
  }
  LocalHttpServer server;
  server.SetPage("/simulador/", "<html><body><h1>Simulador</h1></body></html>");
  QProcessEnvironment env = desktop.Environment();
  env.insert(kStartAddressVariable, server.Url("/simulador/").toString());
  if (geteuid() == 0) {
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  env.insert("QUENDA_DB_PASSWORD", "48151623");  // the suite's setting, not this program's
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(QUENDA_VERIFY_PROGRAM);
  ASSERT_TRUE(program.waitForStarted());

  std::vector<quenda::testing::TWindowTitle> titles;
  const bool loaded = WaitUntil([&] {
    titles = desktop.WindowTitles();
    return std::any_of(titles.begin(), titles.end(), [](const quenda::testing::TWindowTitle& t) {
      return t.NetWmName.startsWith("Quenda. Verificado...");
    });
  });
  // Neither the program's environment nor its web engine processes' hold the password.
  const QString pid = QString::number(program.processId());
  QStringList environments{"/proc/" + pid + "/environ"};
  for (const QString& entry : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
    QFile stat("/proc/" + entry + "/stat");
    if (stat.open(QIODevice::ReadOnly)) {
      const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
      if (fields.size() > 2 && fields[2] == pid.toLatin1()) {
        environments << "/proc/" + entry + "/environ";
      }
    }
  }
  EXPECT_GT(environments.size(), 1) << "no web engine process found";
  for (const QString& name : environments) {
    QFile environment(name);
    if (environment.open(QIODevice::ReadOnly)) {
      EXPECT_FALSE(environment.readAll().contains("48151623")) << name.toStdString();
    }
  }
  program.terminate();
  program.waitForFinished();
  ASSERT_TRUE(loaded) << "the page did not load: no window titled \"Quenda. Verificado...\"";
  for (const quenda::testing::TWindowTitle& title : titles) {
    EXPECT_EQ(title.NetWmName.toStdString(), "Quenda. Verificado...");
    EXPECT_EQ(title.WmName.toStdString(), "Quenda. Verificado...");
  }
}

}  // namespace
}  // namespace quenda::browser
