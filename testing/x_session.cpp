/*
 * Runs a virtual X server with a window manager and reads window titles back from it. The
 * constructor brings up Xvfb, learns its display number, then starts openbox on that display; a
 * failure on the way leaves a reason, which marks the session unavailable. Window titles are
 * fetched by running xprop, first for the list of windows and then for each window.
 */
#include "testing/x_session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <functional>

namespace quenda::testing {
namespace {

// Limits each wait on its own, not the startup as a whole.
constexpr int kStartMs = 20000;

// Output of a short xprop run on `display`; empty when it fails.
QString Xprop(const QString& display, const QStringList& args) {
  QProcess xprop;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  xprop.setProcessEnvironment(env);
  xprop.start("xprop", args);
  if (!xprop.waitForFinished(10000) || xprop.exitStatus() != QProcess::NormalExit ||
      xprop.exitCode() != 0) {
    return {};
  }
  return QString::fromUtf8(xprop.readAllStandardOutput());
}

// The quoted value of `property` in xprop's "-notype" output.
QString PropertyText(const QString& output, const QString& property) {
  // The anchors work per line, so asking for WM_NAME does not match inside the _NET_WM_NAME line:
  // WM_NAME = "Loans" gives Loans.
  const QRegularExpression line("^" + QRegularExpression::escape(property) + " = \"(.*)\"$",
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(output);
  return match.hasMatch() ? match.captured(1) : QString();
}

// The condition is tested before the deadline, so it runs at least once and gets a last try after
// the final sleep.
bool WaitFor(const std::function<bool()>& condition) {
  const QDeadlineTimer deadline(kStartMs);
  while (!condition()) {
    if (deadline.hasExpired()) {
      return false;
    }
    QThread::msleep(50);
  }
  return true;
}

// Asks the process to end, and kills it if it is still running five seconds later. A null or
// finished process is simply released.
void Stop(std::unique_ptr<QProcess>& process) {
  if (process && process->state() != QProcess::NotRunning) {
    process->terminate();
    if (!process->waitForFinished(5000)) {
      process->kill();
      process->waitForFinished(5000);
    }
  }
  process.reset();
}

}  // namespace

TXSession::TXSession() {
  for (const char* program : {"Xvfb", "openbox", "xprop"}) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
      FReason =
          QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)").arg(program);
      return;
    }
  }
  // Xvfb picks a display no other server holds and writes its number once it takes connections:
  // a client started on a socket that merely exists can find it not ready yet on a loaded
  // machine, and openbox then gives up.
  FServer = std::make_unique<QProcess>();
  FServer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  FServer->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  QByteArray announced;
  const bool ready = FServer->waitForStarted(kStartMs) && WaitFor([&] {
                       // Waiting here lets QProcess collect output without an event loop. The wait
                       // also ends when Xvfb exits, so that a failed start does not use up the
                       // whole limit; that is why the newline is checked again afterwards.
                       FServer->waitForReadyRead(50);
                       announced += FServer->readAllStandardOutput();
                       return announced.contains('\n') || FServer->state() == QProcess::NotRunning;
                     });
  if (!ready || !announced.contains('\n')) {
    FReason = QStringLiteral("Xvfb could not start");
    Stop(FServer);
    return;
  }
  // An announced "99" and newline become ":99". This must be set before Environment() is called
  // for openbox.
  FDisplay = QStringLiteral(":%1").arg(QString::fromLatin1(announced.trimmed()));
  FWindowManager = std::make_unique<QProcess>();
  FWindowManager->setProcessEnvironment(Environment());
  FWindowManager->start("openbox", {"--sm-disable"});
  // A window manager announces itself on the root window.
  if (!FWindowManager->waitForStarted(kStartMs) || !WaitFor([&] {
        return Xprop(FDisplay, {"-root", "-notype", "_NET_SUPPORTING_WM_CHECK"})
            .contains("window id");
      })) {
    FReason = QStringLiteral("openbox could not start on %1").arg(FDisplay);
    Stop(FWindowManager);
    Stop(FServer);
  }
}

TXSession::~TXSession() {
  // The window manager goes first, as it is a client of the server.
  Stop(FWindowManager);
  Stop(FServer);
}

QProcessEnvironment TXSession::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", FDisplay);
  env.insert("QT_QPA_PLATFORM", "xcb");
  // Keeps programs from finding the Wayland session of the desktop the tests run on.
  env.remove("WAYLAND_DISPLAY");
  return env;
}

std::vector<TWindowTitle> TXSession::WindowTitles() const {
  std::vector<TWindowTitle> titles;
  const QString list = Xprop(FDisplay, {"-root", "-notype", "_NET_CLIENT_LIST"});
  static const QRegularExpression kWindowId("0x[0-9a-fA-F]+");
  for (auto it = kWindowId.globalMatch(list); it.hasNext();) {
    const QString window = it.next().captured(0);
    // If this xprop run fails, for instance because the window has closed since it was listed, the
    // entry stays with both titles empty.
    const QString names = Xprop(FDisplay, {"-id", window, "-notype", "_NET_WM_NAME", "WM_NAME"});
    titles.push_back({PropertyText(names, "_NET_WM_NAME"), PropertyText(names, "WM_NAME")});
  }
  return titles;
}

}  // namespace quenda::testing
