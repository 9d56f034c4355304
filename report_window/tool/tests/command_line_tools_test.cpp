// The six command-line tools as a seasoned Unix user meets them: --help, --version and a misuse,
// and the files they write: an existing file keeps its mode, one the user may not write is
// refused and left as it was, and so is one a full disk could not take.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "loan_register/demo_data.h"
#include "loan_register/loan_tables.h"
#include "preview/store/tests/emf_pages.h"

namespace quenda::report {
namespace {

constexpr char kPassword[] = "48151623";

struct TToolRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// A disk that takes no more than a few bytes a file: a write beyond fails as on a full disk.
void FillTheDisk() {
  const rlimit limit{64, 64};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
}

// Runs `tool` from the build's programs, through `prefix` (a shell or a change of user) if given,
// with `childSetup` run in the child before the tool starts.
TToolRun RunProgram(const QString& tool, const QStringList& args, const QStringList& prefix = {},
                    const std::function<void()>& childSetup = {}) {
  QProcess process;
  if (childSetup) {
    process.setChildProcessModifier(childSetup);
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QUENDA_DB_PASSWORD", kPassword);
  process.setProcessEnvironment(environment);
  const QString program = QCoreApplication::applicationDirPath() + '/' + tool;
  if (prefix.isEmpty()) {
    process.start(program, args);
  } else {
    process.start(prefix.front(), prefix.mid(1) + QStringList{program} + args);
  }
  EXPECT_TRUE(process.waitForFinished(120000));
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLineTools, AnswerHelpAndVersionAndRefuseMisuseAlike) {
  for (const char* tool : {"quenda-register", "quenda-emf", "quenda-pages", "quenda-rtf",
                           "quenda-report", "quenda-amortization"}) {
    SCOPED_TRACE(tool);
    for (const char* help : {"--help", "-h"}) {
      const TToolRun run = RunProgram(tool, {help});
      EXPECT_EQ(run.ExitCode, 0);
      EXPECT_TRUE(run.Out.startsWith(QString("Usage: ") + tool)) << run.Out.toStdString();
      EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    }
    const TToolRun version = RunProgram(tool, {"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, QString("%1 (Quenda) %2\n").arg(tool, QUENDA_VERSION));
    const TToolRun misuse = RunProgram(tool, {"--no-such-option"});
    EXPECT_EQ(misuse.ExitCode, 2);
    EXPECT_TRUE(misuse.Out.isEmpty());
    EXPECT_TRUE(misuse.Err.startsWith(QString(tool) + ": ")) << misuse.Err.toStdString();
    EXPECT_TRUE(misuse.Err.contains("\nUsage: "));
    EXPECT_TRUE(misuse.Err.endsWith(QString("Try '%1 --help' for more information.\n").arg(tool)))
        << misuse.Err.toStdString();
  }
}

class SafeWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FFolder.isValid());
    // A folder anyone may write in, so that a tool run as another user can write beside its
    // target there.
    QFile::setPermissions(FFolder.path(), QFileDevice::Permissions(0x7777));
    ASSERT_TRUE(QDir(FFolder.path()).mkdir("register"));
    loan_register::TLoanStore store;
    store.Open(Path("register"), kPassword);
    loan_register::AddDemoRecords(store);
    // The register is its owner's alone; the refusal cases read it as another user.
    for (const QFileInfo& file : QDir(Path("register")).entryInfoList(QDir::Files)) {
      QFile::setPermissions(file.filePath(), file.permissions() | QFileDevice::ReadOther);
    }
    QFile emf(Path("page.emf"));
    ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
    emf.write(preview::testing::EmfImage(1, 1));
    emf.close();
    ASSERT_EQ(
        RunProgram("quenda-pages", {"pack", "-o", Path("doc.ppv"), Path("page.emf")}).ExitCode, 0);
    // More pages than a document keeps in memory: they are read into its working file.
    ASSERT_EQ(RunProgram("quenda-pages", QStringList{"pack", "-o", Path("many.ppv")} +
                                             QStringList(12, Path("page.emf")))
                  .ExitCode,
              0);
    QFile note(Path("note.rtf"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("{\\rtf1\\ansi Pagar\\'e9 a la vista.\\par}");
  }

  QString Path(const QString& name) const { return FFolder.filePath(name); }

  void WriteOld(const QString& target, QFileDevice::Permissions mode) const {
    QFile file(target);
    QFile::remove(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(target, mode));
  }

  // Owner, group and others: the bits for the current user say what root may do.
  static int ModeOf(QFileDevice::Permissions permissions) {
    return static_cast<int>(permissions) & 0x7077;
  }
  static int ModeOf(const QString& file) { return ModeOf(QFile::permissions(file)); }

  static QByteArray Content(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  QTemporaryDir FFolder;
};

TEST_F(SafeWritesTest, EveryWriterKeepsTheModeAndRefusesAReadOnlyFile) {
  struct Case {
    const char* Tool;
    QStringList Args;  // the target is the last argument
  };
  const Case cases[] = {
      {"quenda-emf", {"render", Path("page.emf"), "-o", Path("t.png")}},
      {"quenda-pages", {"render", Path("doc.ppv"), "1", "-o", Path("t.png")}},
      {"quenda-pages", {"pdf", Path("doc.ppv"), "-o", Path("t.pdf")}},
      {"quenda-pages", {"pdf", Path("many.ppv"), "-o", Path("t.pdf")}},
      {"quenda-pages", {"tiff", Path("doc.ppv"), "-o", Path("t.tif")}},
      {"quenda-pages", {"pack", Path("page.emf"), "-o", Path("t.ppv")}},
      {"quenda-report", {Path("register"), "-o", Path("t.pdf")}},
      {"quenda-report", {Path("register"), "-o", Path("t.tif")}},
      {"quenda-report", {Path("register"), "-o", Path("t.ppv")}},
      {"quenda-amortization",
       {"--date", "2023-05-07", "--amount", "10000", "--rate", "2", "--period", "Mensual", "--term",
        "12", "--png", Path("t.png")}},
      {"quenda-amortization",
       {"--date", "2023-05-07", "--amount", "10000", "--rate", "2", "--period", "Mensual", "--term",
        "12", "-o", Path("t.csv")}},
      {"quenda-rtf", {"pages", Path("note.rtf"), "-o", Path("t.ppv")}},
  };
  const QFileDevice::Permissions ownerAndGroup = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                 QFileDevice::ReadGroup;
  const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther;
  for (const Case& c : cases) {
    const QString target = c.Args.back();
    SCOPED_TRACE(QString("%1 %2").arg(c.Tool, c.Args.join(' ')).toStdString());

    WriteOld(target, ownerAndGroup);
    const TToolRun written = RunProgram(c.Tool, c.Args);
    EXPECT_EQ(written.ExitCode, 0) << written.Err.toStdString();
    EXPECT_NE(Content(target), "old");
    EXPECT_EQ(ModeOf(target), ModeOf(ownerAndGroup));

    // A file the user may not write: root may write anything, so the tool runs as nobody then.
    WriteOld(target, readOnly);
    const QStringList asUser = ::geteuid() == 0 ? QStringList{"setpriv", "--reuid=65534",
                                                              "--regid=65534", "--clear-groups"}
                                                : QStringList{};
    const TToolRun refused = RunProgram(c.Tool, c.Args, asUser);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.contains(target)) << refused.Err.toStdString();
    EXPECT_EQ(Content(target), "old");
    EXPECT_EQ(ModeOf(target), ModeOf(readOnly));

    // A full disk: the target and the system's reason are named, and nothing is left beside it.
    WriteOld(target, ownerAndGroup);
    const TToolRun full = RunProgram(c.Tool, c.Args, {}, FillTheDisk);
    EXPECT_EQ(full.ExitCode, 1);
    // Pages wait in a working file of their own, which may be the first to fail.
    EXPECT_TRUE(full.Err.contains(QString("Cannot write file \"%1\".").arg(target)) ||
                full.Err.contains("(the pages' working file in \"" + QDir::tempPath() + "\")"))
        << full.Err.toStdString();
    EXPECT_TRUE(full.Err.contains("File too large")) << full.Err.toStdString();
    EXPECT_EQ(full.Err.count('\n'), 1) << full.Err.toStdString();  // the tool's line alone
    EXPECT_EQ(Content(target), "old");
    const QString name = QFileInfo(target).fileName();
    EXPECT_EQ(QDir(FFolder.path()).entryList({'*' + name + '*'}, QDir::Files | QDir::Hidden),
              QStringList{name});
  }
}

// A report only reads the register: a new lender's register without its picture makes reports,
// and a register with a file gone is named and left as it was, with nothing created.
TEST_F(SafeWritesTest, ReportsReadTheRegisterAndNeverWriteIt) {
  const QStringList before = QDir(Path("register")).entryList(QDir::Files | QDir::Hidden);
  const TToolRun made = RunProgram("quenda-report", {Path("register"), "-o", Path("r.pdf")});
  EXPECT_EQ(made.ExitCode, 0) << made.Err.toStdString();
  EXPECT_TRUE(QFile::exists(Path("r.pdf")));
  EXPECT_EQ(QDir(Path("register")).entryList(QDir::Files | QDir::Hidden), before);

  ASSERT_TRUE(QFile::remove(Path("register/Ferlo.abs")));
  const TToolRun missing = RunProgram("quenda-report", {Path("register"), "-o", Path("s.pdf")});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(missing.Err.contains("Ferlo.abs")) << missing.Err.toStdString();
  EXPECT_TRUE(missing.Err.contains("does not exist")) << missing.Err.toStdString();
  EXPECT_FALSE(QFile::exists(Path("register/Ferlo.abs")));
  EXPECT_FALSE(QFile::exists(Path("s.pdf")));
  EXPECT_EQ(QDir(Path("register")).entryList(QDir::Files | QDir::Hidden).size(), before.size() - 1);
}

}  // namespace
}  // namespace quenda::report
