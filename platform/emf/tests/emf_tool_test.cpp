// quenda-emf as a user runs it on a machine without a desktop session.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(EmfTool, PrintsOnlyItsOwnOutputWithoutADesktopSession) {
  const QDir good(QStringLiteral(QUENDA_SHARED_TESTDATA "/emf/good"));
  const QStringList files = good.entryList({"*.emf"}, QDir::Files, QDir::Name);
  // An assertion, because front() below needs at least one file.
  ASSERT_FALSE(files.isEmpty());
  QTemporaryDir out;
  const QString png = out.filePath("page.png");

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM goes too, so that an inherited setting cannot choose a platform for the tool.
  for (const char* session : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    env.remove(session);
  }
  for (const QStringList& args : {QStringList{"info", good.filePath(files.front())},
                                  QStringList{"render", good.filePath(files.front()), "-o", png}}) {
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QUENDA_EMF_TOOL, args);
    // False if the tool could not start or ran longer than 60 seconds.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << args.join(' ').toStdString();
    // Qt prints platform warnings to standard error while the exit code stays 0, so both are
    // checked.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardError()), "") << args.join(' ').toStdString();
  }
  EXPECT_TRUE(QFile::exists(png));
}

}  // namespace
