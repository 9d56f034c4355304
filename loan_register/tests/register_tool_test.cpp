#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

ToolRun RunTool(const QStringList& args, const QString& password = "13572468") {
  QProcess tool;
  // As on a machine without a desktop session: the tool must still print only its own output.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* session : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    env.remove(session);
  }
  env.insert("QUENDA_DB_PASSWORD", password);
  tool.setProcessEnvironment(env);
  tool.start(QUENDA_REGISTER_TOOL, args);
  EXPECT_TRUE(tool.waitForFinished(60000));
  return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
          QString::fromUtf8(tool.readAllStandardError())};
}

TEST(RegisterTool, InitDemoThenSummaryComputesEveryLoan) {
  QTemporaryDir dir;
  const ToolRun init = RunTool({"init", dir.path(), "--demo"});
  ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
  EXPECT_EQ(init.err, "");
  EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Quenda.bmp")));

  const ToolRun summary = RunTool({"summary", dir.path()});
  ASSERT_EQ(summary.exitCode, 0) << summary.err.toStdString();
  EXPECT_EQ(summary.err, "");
  const QStringList lines = summary.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], "Dulvo Rova\tAna López\t2026-01-15\t10000\t2\t946\t11352\t1352");
  EXPECT_EQ(lines[1], "Dulvo Rova\tAna López\t2026-06-01\t5000\t3.5\t517\t6204\t1204");
  EXPECT_EQ(lines[3],
            "Dulvo Rova\tAlberto Díaz\t2026-09-20\t8000\t0\tInvalid floating point operation");
}

TEST(RegisterTool, AddsRecordsAndPrintsTheirKeys) {
  QTemporaryDir dir;
  ASSERT_EQ(RunTool({"init", dir.path()}).exitCode, 0);
  const ToolRun agent =
      RunTool({"add-agent", dir.path(), "Eva Soto", "0123", "León", "Soto SA", "'; DROP TABLE x"});
  ASSERT_EQ(agent.exitCode, 0) << agent.err.toStdString();
  EXPECT_EQ(agent.out.trimmed(), "1");
  const ToolRun client = RunTool({"add-client", dir.path(), "1", "Luis", "555", "Centro"});
  EXPECT_EQ(client.out.trimmed(), "1");
  const ToolRun loan = RunTool({"add-loan", dir.path(), "1", "2026-12-01", "10000", "2"});
  EXPECT_EQ(loan.out.trimmed(), "1");
  EXPECT_EQ(RunTool({"summary", dir.path()}).out.trimmed(),
            "Eva Soto\tLuis\t2026-12-01\t10000\t2\t946\t11352\t1352");
}

TEST(RegisterTool, RefusesBadInputWithAClearMessage) {
  QTemporaryDir dir;
  ASSERT_EQ(RunTool({"init", dir.path()}).exitCode, 0);
  struct Case {
    QStringList args;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {{"add-loan", dir.path(), "1", "15/01/2026", "100", "2"}, 2, "YYYY-MM-DD"},
      {{"add-client", dir.path(), "one", "n", "m", "a"}, 2, "AGENT_KEY"},
      {{"add-loan", dir.path(), "1", "2026-01-15", "5000000000", "2"},
       2,
       "CAPITAL: field \"Capital\" takes whole numbers from -2147483648 to 2147483647"},
      {{"frobnicate", dir.path()}, 2, "unknown command"},
      {{"summary", dir.path() + "/nowhere"}, 1, "init"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
  }
  const ToolRun wrong = RunTool({"summary", dir.path()}, "99999999");
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_TRUE(wrong.err.contains("Quenda.abs")) << wrong.err.toStdString();
}

}  // namespace
