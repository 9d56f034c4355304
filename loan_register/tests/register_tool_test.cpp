/*
 * Runs the register's command line tool, and once the window program, as child processes and
 * judges them by exit code, output and the files they leave behind. StartTool passes the password
 * in the environment, RunTool adds the wait and gathers both output streams, and RunOnTerminal
 * types the password at the prompts instead. The tests create a register with init in a temporary
 * folder of their own before they use it. The later ones carry a CSV file from one register to
 * another, kill an import while it writes, and read the window's title from an X server.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <string>
#include <vector>

#include "loan_register/loan_tables.h"
#include "testing/x_session.h"

namespace {

// The outcome of one run. From RunOnTerminal, out is empty and err holds the whole transcript,
// because a terminal mixes both streams; exitCode is then -1 if a signal ended the tool.
struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

// The default for StartTool and RunTool. RecordCounts opens the store with it as well, so a
// register counted there must have been created under it.
constexpr char kToolPassword[] = "13572468";

// Returns as soon as the tool is started; the caller keeps the QProcess and decides whether to
// wait for it, as RunTool does, or to kill it, as KillImportWhileWriting does.
void StartTool(QProcess& tool, const QStringList& args, const QString& password = kToolPassword) {
  // As on a machine without a desktop session: the tool must still print only its own output.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* session : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    env.remove(session);
  }
  env.insert("QUENDA_DB_PASSWORD", password);
  tool.setProcessEnvironment(env);
  tool.start(QUENDA_REGISTER_TOOL, args);
}

ToolRun RunTool(const QStringList& args, const QString& password = kToolPassword) {
  QProcess tool;
  StartTool(tool, args, password);
  // A tool that is still running after a minute fails the test, and the destructor of QProcess
  // kills it on return.
  EXPECT_TRUE(tool.waitForFinished(60000));
  return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
          QString::fromUtf8(tool.readAllStandardError())};
}

// Runs the tool on a pseudo-terminal, as a user at a terminal without QUENDA_DB_PASSWORD,
// typing the next answer at each password prompt.
ToolRun RunOnTerminal(const QStringList& args, QStringList answers) {
  std::vector<std::string> argvText{QUENDA_REGISTER_TOOL};
  for (const QString& arg : args) {
    argvText.push_back(arg.toStdString());
  }
  // The pointers lead into the strings of argvText, so they are taken in a second loop, once that
  // vector has stopped growing. Growth would move the strings, and short ones keep their
  // characters inside the string object itself. The environment below is built in the same two
  // steps.
  std::vector<char*> argv;
  for (std::string& arg : argvText) {
    argv.push_back(arg.data());
  }
  // execve finds the end of both arrays by a null pointer.
  argv.push_back(nullptr);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QUENDA_DB_PASSWORD");
  std::vector<std::string> envText;
  for (const QString& entry : environment.toStringList()) {
    envText.push_back(entry.toStdString());
  }
  std::vector<char*> envp;
  for (std::string& entry : envText) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);

  int terminal = -1;
  // The arguments and the environment are ready before the fork, so the child has nothing to
  // allocate and goes straight to execve. forkpty makes the new terminal the child's standard
  // input, output and error and its controlling terminal, which a password prompt needs.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. _exit leaves without running the exit handlers or flushing
    // the buffers copied from the test process, and 127 then shows up as the exit code.
    _exit(127);
  }
  EXPECT_GT(child, 0);
  std::string transcript;
  int answered = 0;
  char buffer[512];
  for (;;) {
    pollfd ready{terminal, POLLIN, 0};
    // A minute without output ends the loop, for example when the tool waits for an answer that
    // the test did not supply. Closing the terminal below then hangs up on it.
    if (poll(&ready, 1, 60000) <= 0) {
      break;
    }
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    // On Linux the read fails with an error, rather than returning 0, once the other end of the
    // terminal is closed, so both results count as the end.
    if (n <= 0) {
      break;  // the tool closed the terminal: it ended
    }
    transcript.append(buffer, static_cast<std::size_t>(n));
    // The prompts are counted afresh over the whole transcript after each read, since one read may
    // bring half a prompt or two at once. The search text lacks its first letter so that it fits
    // both "Password: " and "New password: ".
    int prompts = 0;
    for (std::size_t at = transcript.find("assword: "); at != std::string::npos;
         at = transcript.find("assword: ", at + 1)) {
      ++prompts;
    }
    // answered remembers how many prompts have had their line, so an old prompt found again by the
    // count is not answered twice.
    for (; answered < prompts && !answers.isEmpty(); ++answered) {
      const std::string line = answers.takeFirst().toStdString() + "\n";
      EXPECT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
  }
  close(terminal);
  int status = 0;
  // Collects the child, which would otherwise stay behind as a zombie, and gives the status that
  // the exit code is taken from.
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, QString::fromStdString(transcript)};
}

TEST(RegisterTool, InitDemoThenSummaryComputesEveryLoan) {
  QTemporaryDir dir;
  const ToolRun init = RunTool({"init", dir.path(), "--demo"});
  ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
  EXPECT_EQ(init.err, "");
  EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Quenda.bmp")));

  const ToolRun summary = RunTool({"summary", dir.path()});
  ASSERT_EQ(summary.exitCode, 0) << summary.err.toStdString();
  // Standard error must stay empty even though the tool has no desktop session to connect to.
  EXPECT_EQ(summary.err, "");
  const QStringList lines = summary.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 5);
  // Here the total comes before the interest, the other way round than in the columns of the CSV
  // export.
  EXPECT_EQ(lines[0], "Dulvo Rova\tAna López\t2026-01-15\t10000\t2\t946\t11352\t1352");
  EXPECT_EQ(lines[1], "Dulvo Rova\tAna López\t2026-06-01\t5000\t3.5\t517\t6204\t1204");
  // A loan whose installment cannot be computed keeps its line, with the error text in place of
  // the three amounts, and the exit code remains 0.
  EXPECT_EQ(lines[3],
            "Dulvo Rova\tAlberto Díaz\t2026-09-20\t8000\t0\tInvalid floating point operation");
}

TEST(RegisterTool, AddsRecordsAndPrintsTheirKeys) {
  QTemporaryDir dir;
  ASSERT_EQ(RunTool({"init", dir.path()}).exitCode, 0);
  // The quote and the SQL in the slogan must be stored as plain text; the commands that follow
  // show that the register still works.
  const ToolRun agent =
      RunTool({"add-agent", dir.path(), "Eva Soto", "0123", "León", "Soto SA", "'; DROP TABLE x"});
  ASSERT_EQ(agent.exitCode, 0) << agent.err.toStdString();
  EXPECT_EQ(agent.out.trimmed(), "1");
  // The "1" is the agent's key printed by the run before, and the loan below takes the client's
  // key in the same way. Each table numbers its own records, so all three start at 1.
  const ToolRun client = RunTool({"add-client", dir.path(), "1", "Luis", "555", "Centro"});
  EXPECT_EQ(client.out.trimmed(), "1");
  const ToolRun loan = RunTool({"add-loan", dir.path(), "1", "2026-12-01", "10000", "2"});
  EXPECT_EQ(loan.out.trimmed(), "1");
  EXPECT_EQ(RunTool({"summary", dir.path()}).out.trimmed(),
            "Eva Soto\tLuis\t2026-12-01\t10000\t2\t946\t11352\t1352");
}

TEST(RegisterTool, AFirstRunAsksThePasswordTwiceAndAMistypedOneAgain) {
  QTemporaryDir dir;
  // Two rounds of entry: the first pair differs in its last digit and is refused, the second pair
  // matches.
  const ToolRun init =
      RunOnTerminal({"init", dir.path()}, {"11223344", "11223345", "11223344", "11223344"});
  ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
  const QString transcript = init.err;
  const qsizetype mismatch = transcript.indexOf("The passwords do not match; type it again.");
  ASSERT_GE(mismatch, 0) << transcript.toStdString();
  EXPECT_EQ(transcript.count("New password: "), 2);
  EXPECT_EQ(transcript.count("Repeat the password: "), 2);
  // Looks for the seven digits that both typed passwords begin with, so one check finds an echo of
  // either.
  EXPECT_FALSE(transcript.contains("1122334")) << "echoed";

  // The register exists now: asked once; the typo of the first entry is refused.
  const ToolRun typo = RunOnTerminal({"summary", dir.path()}, {"11223345"});
  EXPECT_EQ(typo.exitCode, 1);
  EXPECT_TRUE(typo.err.contains("wrong password")) << typo.err.toStdString();
  // A wrong password for an existing register ends the run instead of bringing up another prompt.
  EXPECT_EQ(typo.err.count("Password: "), 1);
  EXPECT_EQ(RunOnTerminal({"summary", dir.path()}, {"11223344"}).exitCode, 0);

  // A missing file is made again only under a password that opened the others.
  const QString loans = QDir(dir.path()).filePath("ZUR4.abs");
  ASSERT_TRUE(QFile::remove(loans));
  EXPECT_EQ(RunTool({"summary", dir.path()}, "11223345").exitCode, 1);
  EXPECT_FALSE(QFile::exists(loans));
  // Even summary, which only prints, creates the missing file once the password has opened the
  // remaining ones.
  EXPECT_EQ(RunTool({"summary", dir.path()}, "11223344").exitCode, 0);
  EXPECT_TRUE(QFile::exists(loans));
}

TEST(RegisterTool, RefusesBadInputWithAClearMessage) {
  QTemporaryDir dir;
  ASSERT_EQ(RunTool({"init", dir.path()}).exitCode, 0);
  // Exit code 2 stands for arguments the tool cannot accept, such as a malformed date or a capital
  // beyond 32 bits; 1 stands for an acceptable command that fails on the register itself. The
  // message is a fragment to be found in standard error.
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
  // With a wrong password the message names a file of the register.
  EXPECT_TRUE(wrong.err.contains("Quenda.abs")) << wrong.err.toStdString();
}

// A file that cannot be opened is reported as a failure and gives empty bytes, so the calling test
// goes on to its comparison.
QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
  return file.readAll();
}

TEST(RegisterTool, ExportsTheRegisterAndImportsItIntoANewOne) {
  QTemporaryDir from;
  QTemporaryDir to;
  ASSERT_EQ(RunTool({"init", from.path(), "--demo"}).exitCode, 0);
  const QString book = from.filePath("book.csv");
  const ToolRun exported = RunTool({"export", from.path(), "-o", book});
  ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
  EXPECT_EQ(exported.out, "");
  const QByteArray csv = ReadAll(book);
  // Both sides go through fromUtf8, so the byte order mark at the start of the CSV is treated
  // alike in each.
  EXPECT_EQ(RunTool({"export", from.path()}).out, QString::fromUtf8(csv));  // standard output

  ASSERT_EQ(RunTool({"init", to.path()}).exitCode, 0);
  const ToolRun dryRun = RunTool({"import", to.path(), book, "--dry-run"});
  EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err.toStdString();
  EXPECT_EQ(dryRun.out, "would import 3 agents, 3 clients, 5 loans\n");
  // summary prints a line per loan, so empty output here shows that the dry run stored none of the
  // five it announced.
  EXPECT_EQ(RunTool({"summary", to.path()}).out, "");
  const ToolRun imported = RunTool({"import", to.path(), book});
  EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  EXPECT_EQ(imported.out, "imported 3 agents, 3 clients, 5 loans\n");
  EXPECT_EQ(RunTool({"export", to.path()}).out, QString::fromUtf8(csv));

  const ToolRun bad = RunTool({"import", to.path(), from.filePath("missing.csv")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(bad.err.contains("Cannot open file")) << bad.err.toStdString();
}

// Starts an import and kills it (SIGKILL) while the register's file `file` is being written
// beside itself; false when the import ended before.
bool KillImportWhileWriting(const QString& dir, const QString& csv, const char* file) {
  QProcess tool;
  StartTool(tool, {"import", dir, csv});
  const QDir folder(dir);
  // The new content goes to a file with this suffix next to the real one, so the appearance of
  // such a name marks the moment when the write is under way.
  const QStringList pattern{QString::fromLatin1(file) + ".tmp-*"};
  const QDeadlineTimer deadline(120000);
  // Waiting for 0 ms does not block but lets QProcess notice that the tool has ended. If that
  // happens before a temporary file is seen, or if two minutes pass, the result is false.
  while (!deadline.hasExpired() && !tool.waitForFinished(0)) {
    if (!folder.entryList(pattern, QDir::Files | QDir::Hidden).isEmpty()) {
      ::kill(static_cast<pid_t>(tool.processId()), SIGKILL);
      // The killed tool must be gone before the caller opens the same register.
      tool.waitForFinished();
      return true;
    }
    // A tenth of a millisecond: the temporary file exists only while the write lasts, and a longer
    // sleep could miss it.
    QThread::usleep(100);
  }
  return false;
}

// Counts agents, clients and loans, in that order. It opens the register in the test process, so
// it also checks that the files left by a killed import can still be read.
std::array<int, 3> RecordCounts(const QString& dir) {
  quenda::loan_register::TLoanStore store;
  store.OpenForReading(dir, kToolPassword);
  return {store.tAgente.RecordCount(), store.tClientes.RecordCount(),
          store.tPrestamos.RecordCount()};
}

// An import killed at the worst moments leaves a register that opens, without a loan whose client
// is missing; running it again completes it without doubling what got in.
TEST(RegisterTool, AnImportKilledWhileWritingLeavesARegisterThatOpensAndCompletesOnARerun) {
  // Large numbers, so that writing a file takes long enough to be caught in the act.
  constexpr int kAgents = 2000;
  constexpr int kClients = 20000;
  QTemporaryDir dir;
  ASSERT_EQ(RunTool({"init", dir.path()}).exitCode, 0);
  const QString csv = dir.filePath("large.csv");
  {
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "agent,clabe,city,company,slogan,client,mobile,address,date,capital,rate\n";
    // Each row brings a new client with one loan, while the agents repeat every 2000 rows and so
    // get ten clients each: row i = 2001 names agent 1 with clabe 100001, client 2001 and a
    // capital of 3001.
    for (int i = 0; i < kClients; ++i)
      text += QStringLiteral(
                  "Agente %1,%2,Ciudad,Empresa,Lema,Cliente %3,55%3,Calle %3,"
                  "2026-01-15,%4,2.5\n")
                  .arg(i % kAgents)
                  .arg(100000 + i % kAgents)
                  .arg(i)
                  .arg(1000 + i)
                  .toUtf8();
    file.write(text);
  }
  // Killed while the agents are written: nothing of the import is in the register.
  ASSERT_TRUE(KillImportWhileWriting(dir.path(), csv, quenda::loan_register::kAgentsFile));
  // The killed run had not yet put its new agents file in place of the old one, so the register
  // still has the state that init gave it.
  EXPECT_EQ(RecordCounts(dir.path()), (std::array<int, 3>{0, 0, 0}));
  // Killed while the clients are written: the agents are in, whole, and nothing that needs them.
  ASSERT_TRUE(KillImportWhileWriting(dir.path(), csv, quenda::loan_register::kClientsFile));
  // This run started from an empty register, got past the agents and was stopped at the clients.
  // The loans are still at 0, so none of them points to a client that is not there.
  EXPECT_EQ(RecordCounts(dir.path()), (std::array<int, 3>{kAgents, 0, 0}));

  const ToolRun rerun = RunTool({"import", dir.path(), csv});
  ASSERT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
  // The agents are recognized by name and clabe and are not added again. Both places marked %1
  // take the same number, as each row holds one client and one loan.
  EXPECT_EQ(rerun.out, QString("imported 0 agents, %1 clients, %1 loans\n").arg(kClients));
  EXPECT_EQ(RecordCounts(dir.path()), (std::array<int, 3>{kAgents, kClients, kClients}));
}

// The window program as a user starts it on a desktop, from a folder holding a register: the
// window manager's title bar reads the caption exactly.
TEST(RegisterProgram, TheTitleBarReadsExactlyTheCaptionOnARealXServer) {
  quenda::testing::TXSession desktop;
  if (!desktop.Available()) {
    GTEST_SKIP() << "no X server for this test: " << desktop.Reason().toStdString();
  }
  QTemporaryDir dir;
  ASSERT_EQ(RunTool({"init", dir.path(), "--demo"}).exitCode, 0);
  const QString program = QDir(dir.path()).filePath("Quenda");
  ASSERT_TRUE(QFile::copy(QUENDA_PROGRAM, program));  // it reads the files beside itself

  QProcessEnvironment env = desktop.Environment();
  // Must be the password that RunTool used for init above, or the program could not open the
  // register.
  env.insert("QUENDA_DB_PASSWORD", "13572468");
  QProcess quenda;
  quenda.setProcessEnvironment(env);
  quenda.start(program);
  ASSERT_TRUE(quenda.waitForStarted());
  std::vector<quenda::testing::TWindowTitle> titles;
  QDeadlineTimer deadline(60000);
  // The window appears some time after the process has started, so the titles are asked for ten
  // times a second, for a minute at most.
  while (titles.empty() && !deadline.hasExpired()) {
    QThread::msleep(100);
    titles = desktop.WindowTitles();
  }
  // The program is ended before the checks, so that a failed one does not leave it running.
  quenda.terminate();
  quenda.waitForFinished();
  ASSERT_FALSE(titles.empty()) << "no window appeared";
  // The title is held in two properties of an X window, and a window manager may read either. Both
  // must match in full, since Qt can append an application name to a title.
  for (const quenda::testing::TWindowTitle& title : titles) {
    EXPECT_EQ(title.NetWmName.toStdString(), "Quenda.");
    EXPECT_EQ(title.WmName.toStdString(), "Quenda.");
  }
}

}  // namespace
