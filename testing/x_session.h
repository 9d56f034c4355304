// A real X server (Xvfb) with a window manager (openbox) for the tests that must see what a
// user's desktop shows; xprop reads back what the programs' windows carry.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>
#include <vector>

namespace quenda::testing {

struct TWindowTitle {
  QString NetWmName;  // _NET_WM_NAME, what window managers show
  QString WmName;     // WM_NAME, the older property
};

class TXSession {
 public:
  // Starts the server and the window manager; Available() tells whether they run.
  TXSession();
  ~TXSession();
  TXSession(const TXSession&) = delete;
  TXSession& operator=(const TXSession&) = delete;

  bool Available() const { return FReason.isEmpty(); }
  QString Reason() const { return FReason; }  // why not, for the skip message

  // An environment in which a program's windows open on this server through Qt's xcb platform.
  QProcessEnvironment Environment() const;

  // The titles of the windows the window manager lists as the programs' own.
  std::vector<TWindowTitle> WindowTitles() const;

 private:
  QString FDisplay;
  QString FReason;
  std::unique_ptr<QProcess> FServer;
  std::unique_ptr<QProcess> FWindowManager;
};

}  // namespace quenda::testing
