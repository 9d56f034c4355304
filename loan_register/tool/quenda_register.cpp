// quenda-register: the register from the command line, for set-up, scripts and bulk entry.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

#include "loan_register/demo_data.h"
#include "loan_register/register_export.h"
#include "loan_register/register_import.h"
#include "loan_register/register_migration.h"
#include "loan_register/register_password.h"
#include "loan_register/register_records.h"
#include "loan_register/register_snapshot.h"
#include "platform/app/application.h"
#include "platform/app/command_arguments.h"
#include "platform/app/command_line_tool.h"
#include "platform/app/general_format.h"
#include "platform/app/password_setting.h"
#include "platform/app/safe_file.h"
#include "platform/db/integer_field.h"
#include "platform/db/server_url.h"
#include "platform/gdi/font_substitutions.h"

namespace {

using namespace quenda::loan_register;
using quenda::app::TUsageError;

// Runs one command on a loan register kept in a folder's files or on a server. main hands the
// arguments to RunTool, which calls Run with the command split off. Run sends migrate, snapshot,
// export and a dry-run import down paths of their own, each opening what it needs; the other
// commands share one TLoanStore opened with Open and then branch by name. Misuse is thrown as
// TUsageError, which ends in the usage lines and status 2, while other failures are
// std::runtime_error and end in status 1.
const char kUsage[] =
    "Usage: quenda-register COMMAND DIR [ARGS]\n"
    "Commands:\n"
    "  init DIR [--demo]                                  create the three databases\n"
    "  add-agent DIR NAME CLABE CITY COMPANY SLOGAN       add an agent, print its key\n"
    "  add-client DIR AGENT_KEY NAME MOBILE ADDRESS       add a client, print its id\n"
    "  add-loan DIR CLIENT_ID YYYY-MM-DD CAPITAL RATE     add a loan, print its number\n"
    "  summary DIR                                        one tab-separated line per loan\n"
    "  import DIR FILE.csv [--dry-run]                    add a CSV file's agents, clients and\n"
    "                                                     loans, none if a row is bad (--dry-run:\n"
    "                                                     only check); its header names the "
    "columns\n"
    "                                                     agent,clabe,city,company,slogan,client,\n"
    "                                                     mobile,address,date,capital,rate\n"
    "  export DIR [-o FILE.csv]                           the register as CSV, with each loan's\n"
    "                                                     installment, total interest and total\n"
    "                                                     cost (standard output without -o)\n"
    "  snapshot DIR OUTDIR                                render the window's tabs to PNG\n"
    "  migrate DIR postgresql://HOST/DB[?...]             copy the register in DIR into an empty\n"
    "  migrate postgresql://HOST/DB[?...] DIR             PostgreSQL database, or back into a "
    "folder\n"
    "                                                     without one, then compare them row by "
    "row\n"
    "The password comes from QUENDA_DB_PASSWORD, or is asked on the terminal.\n"
    "With QUENDA_DB_URL=postgresql://HOST/DB[?...] set, every command uses the register in that\n"
    "PostgreSQL database (DIR then holds only the picture), and QUENDA_DB_PASSWORD, else\n"
    "~/.pgpass, gives the server's password. migrate takes the files' password from\n"
    "QUENDA_DB_PASSWORD (or asks) and the server's from ~/.pgpass.\n";

// An argument that goes into the integer field `field`: refused, naming the argument, when it
// is no whole number or lies outside what the field holds.
int ToInteger(const QString& text, const char* what, const char* field) {
  bool ok = false;
  // Reads 64 bits so that a number too large for an int, such as 3000000000, still parses and is
  // judged by the field check below. Text such as "12.5" or "abc" fails here instead.
  const qlonglong value = text.trimmed().toLongLong(&ok);
  if (!ok) {
    throw TUsageError{QString("%1 must be a whole number: \"%2\"").arg(what, text)};
  }
  const QString refusal = quenda::db::IntegerFieldRefusal(field, value);
  if (!refusal.isEmpty()) {
    throw TUsageError{QString("%1: %2").arg(what, refusal)};
  }
  // Narrowing to int relies on the field check above having refused whatever the field cannot
  // hold.
  return static_cast<int>(value);
}

double ToFloat(const QString& text, const char* what) {
  bool ok = false;
  // The C locale keeps the decimal mark a point, so "12.5" reads alike in a script whatever the
  // user's language settings are.
  const double value = QLocale::c().toDouble(text, &ok);
  if (!ok) {
    throw TUsageError{QString("%1 must be a number: \"%2\"").arg(what, text)};
  }
  return value;
}

QString Password(const QString& dir) {
  if (auto password = RegisterPasswordFromTerminal(dir)) {
    return std::move(*password);
  }
  // A missing password is a failure of the run and not a misuse, so it leaves with status 1 and
  // without the usage lines.
  throw std::runtime_error("no database password: set QUENDA_DB_PASSWORD");
}

void Print(const QString& line) {
  // The stream lives for one call and flushes when it is destroyed, so each line is handed on
  // before the next step of the command starts.
  QTextStream out(stdout);
  out << line << '\n';
}

// Runs `open` with `password`, which is wiped afterwards even when opening fails.
void OpenWithPassword(QString password, const std::function<void(const QString&)>& open) {
  const auto wipe = qScopeGuard([&password] { quenda::app::WipeString(password); });
  // `open` receives a reference that holds the password for the length of this call only; a
  // callback that kept the reference would find the string wiped.
  open(password);
}

// Opens the register for reading only, as what changes nothing opens it.
void OpenForReading(TLoanStore& store, const QString& dir) {
  OpenWithPassword(Password(dir),
                   [&](const QString& password) { store.OpenForReading(dir, password); });
}

int Export(const QString& dir, const QStringList& rest) {
  quenda::app::TArguments arguments(rest);
  const std::optional<QStringList> output = arguments.Take("-o", 1);
  // Taking -o and its value out first leaves nothing behind, so zero positionals are allowed here:
  // a stray word or an unknown option is refused before the password is asked.
  arguments.Positional(0, 0);
  TLoanStore store;
  OpenForReading(store, dir);
  // The whole CSV is built in memory before the output is touched, so a register that cannot be
  // read leaves an existing output file as it was.
  const QByteArray csv = RegisterCsv(store);
  // Standard output is buffered, so a full disk or a closed pipe may show only at the flush. Both
  // the byte count and the flush are checked, or a cut-off CSV would end with status 0.
  if (output) {
    quenda::app::WriteFileSafely(output->front(), [&](QIODevice& file) { file.write(csv); });
  } else if (std::fwrite(csv.constData(), 1, static_cast<std::size_t>(csv.size()), stdout) !=
                 static_cast<std::size_t>(csv.size()) ||
             std::fflush(stdout) != 0) {
    throw std::runtime_error("cannot write the CSV to standard output");
  }
  return 0;
}

// `args` is everything after the command, so the count includes DIR: add-agent expects 6, which is
// DIR and five values.
void ExpectArguments(const QStringList& args, int count) {
  if (args.size() != count) {
    throw TUsageError{"wrong number of arguments"};
  }
}

// The sealed files' password for a migration, which also reaches a server: QUENDA_DB_PASSWORD
// is the files' one here, whatever QUENDA_DB_URL says.
QString FilesPassword(bool newFiles) {
  // The environment is tried first, so a script is not stopped by a prompt. Only without it does
  // the terminal ask, as for a new password when the files are about to be made and as for an
  // existing one otherwise.
  std::optional<QString> password = quenda::app::TakePasswordFromEnvironment();
  if (!password) {
    password =
        newFiles ? quenda::app::AskNewPasswordOnTerminal() : quenda::app::AskPasswordOnTerminal();
  }
  if (!password) {
    throw std::runtime_error("no database password: set QUENDA_DB_PASSWORD");
  }
  return std::move(*password);
}

int Migrate(const QStringList& args) {
  ExpectArguments(args, 2);
  const bool toServer = quenda::db::IsServerUrl(args[1]);
  // Equal answers mean two URLs or two folders, and both are refused. Past this point exactly one
  // argument is a URL, so toServer alone settles which is which and the direction of the copy.
  if (toServer == quenda::db::IsServerUrl(args[0])) {
    throw TUsageError{"migrate takes a folder and a postgresql:// URL, one of each"};
  }
  const QString dir = toServer ? args[0] : args[1];
  const QString url = toServer ? args[1] : args[0];
  TLoanStore files;
  TLoanStore server;
  // Filled only when the copy goes into a folder; towards a server it stays empty, and the
  // clean-up loop below then removes nothing.
  QStringList created;
  if (toServer) {
    // Tested before the password is asked, so a mistyped folder is reported at once.
    if (!RegisterFilesExist(dir)) {
      throw std::runtime_error(QString("no register in \"%1\"").arg(dir).toStdString());
    }
    OpenWithPassword(FilesPassword(false),
                     [&](const QString& password) { files.OpenFilesForReading(dir, password); });
    server.OpenOnServer(url, QString(), false);
  } else {
    if (RegisterFilesExist(dir)) {
      throw std::runtime_error(
          QString("\"%1\" already holds a register; a register is moved only into a folder "
                  "without one")
              .arg(dir)
              .toStdString());
    }
    // The server is opened before the folder is made, so a failed connection leaves no new folder
    // or files behind.
    server.OpenOnServer(url, QString(), true);
    QDir().mkpath(dir);
    OpenWithPassword(FilesPassword(true),
                     [&](const QString& password) { files.OpenFiles(dir, password, &created); });
  }
  // From here on both directions run the same code; only these two references know which store is
  // the source.
  TLoanStore& from = toServer ? files : server;
  TLoanStore& to = toServer ? server : files;
  TMigrationCounts counts;
  try {
    counts = MigrateRegister(from, to, [](const QString& step) {
      // Progress goes to standard error, which leaves standard output with the final count line
      // alone for a script to read.
      QTextStream err(stderr);
      err << step << "...\n";
    });
  } catch (...) {
    // Files this run made hold a part of the register at most: they go, and the folder is as
    // it was.
    for (const QString& file : created) {
      QFile::remove(file);
    }
    // Rethrows the same exception, so RunTool still reports the reason for the failure after the
    // clean-up.
    throw;
  }
  Print(QString("migrated and checked %1 agents, %2 clients, %3 loans")
            .arg(counts.Agents)
            .arg(counts.Clients)
            .arg(counts.Loans));
  return 0;
}

// `how` opens the line, as in "would import 2 agents, 5 clients, 9 loans". It must hold no
// %1-style marks, since the later arg calls would fill them in.
void PrintImportCounts(const TImportCounts& counts, const QString& how) {
  Print(QString("%1 %2 agents, %3 clients, %4 loans")
            .arg(how)
            .arg(counts.Agents)
            .arg(counts.Clients)
            .arg(counts.Loans));
}

int Run(const QString& command, const QStringList& args) {
  // A new command needs its name here and a branch below. A name that is only listed would pass
  // this check, open the register, match no branch and return 0.
  static const QStringList commands{"init",     "add-agent", "add-client", "add-loan", "summary",
                                    "snapshot", "import",    "export",     "migrate"};
  if (!commands.contains(command)) {
    quenda::app::RefuseCommand(command);
  }
  if (args.isEmpty()) {
    throw TUsageError{"missing DIR"};
  }
  // Handled before DIR is read, because the first argument of migrate may be a URL instead of a
  // folder.
  if (command == "migrate") {
    return Migrate(args);
  }
  const QString dir = args.front();
  if (command == "snapshot") {
    ExpectArguments(args, 2);
    // SnapshotRegister takes the folder and the password itself, so this command leaves before the
    // shared store is opened.
    for (const QString& file : SnapshotRegister(dir, Password(dir), args[1])) {
      Print(file);
    }
    return 0;
  }
  if (command == "export") {
    return Export(dir, args.mid(1));
  }
  // Set for import alone and read again only in the import branch at the end, so the dereference
  // there has a value.
  std::optional<QString> csvFile;
  if (command == "import") {
    quenda::app::TArguments arguments(args.mid(1));
    const bool dryRun = arguments.TakeFlag("--dry-run");
    csvFile = arguments.Positional(1, 1).front();
    // A dry run leaves here with a store opened for reading, and the `false` tells the import not
    // to add anything; the real import goes on to the shared store.
    if (dryRun) {
      TLoanStore store;
      OpenForReading(store, dir);
      PrintImportCounts(ImportRegisterCsv(store, *csvFile, false), "would import");
      return 0;
    }
  }

  const bool init = command == "init";
  if (init) {
    // DIR counts as the first argument: "init DIR" has 1 and "init DIR --demo" has 2. Any other
    // second word is refused before the folder is made.
    if (args.size() > 2 || (args.size() == 2 && args[1] != "--demo")) {
      throw TUsageError{"init takes DIR and an optional --demo"};
    }
    QDir().mkpath(dir);
  } else if (!RegisterServerUrl() && !QFileInfo(QDir(dir).filePath(kAgentsFile)).exists()) {
    throw std::runtime_error(
        QString("no register in \"%1\": run quenda-register init first").arg(dir).toStdString());
  }
  TLoanStore store;
  QStringList created;
  OpenWithPassword(Password(dir),
                   [&](const QString& password) { store.Open(dir, password, &created); });

  if (init) {
    for (const QString& file : created) {
      Print("created " + file);
    }
    if (args.size() == 2) {
      // init may be run on a folder that already has a register, so the demo records go in only
      // while the agent table is empty; otherwise they would mix with real ones.
      if (store.tAgente.RecordCount() > 0) {
        throw std::runtime_error("the register already holds records; demo data not added");
      }
      AddDemoRecords(store);
      WriteDemoPicture(dir);
      Print("added demo data and " + QDir(dir).filePath("Quenda.bmp"));
    }
  } else if (command == "add-agent") {
    ExpectArguments(args, 6);
    Print(QString::number(AddAgent(store, {args[1], args[2], args[3], args[4], args[5]})));
  } else if (command == "add-client") {
    ExpectArguments(args, 5);
    Print(QString::number(
        AddClient(store, {ToInteger(args[1], "AGENT_KEY", "Key"), args[2], args[3], args[4]})));
  } else if (command == "add-loan") {
    ExpectArguments(args, 5);
    // An impossible day such as 2023-02-30 gives an invalid date, so it is refused along with text
    // in another form.
    const QDate date = QDate::fromString(args[2], Qt::ISODate);
    if (!date.isValid()) {
      throw TUsageError{QString("the date must be YYYY-MM-DD: \"%1\"").arg(args[2])};
    }
    Print(QString::number(
        AddLoan(store, {ToInteger(args[1], "CLIENT_ID", "Id"), date,
                        ToInteger(args[3], "CAPITAL", "Capital"), ToFloat(args[4], "RATE")})));
  } else if (command == "import") {
    PrintImportCounts(ImportRegisterCsv(store, *csvFile, true), "imported");
  } else if (command == "summary") {
    ExpectArguments(args, 1);
    const QLocale c = QLocale::c();
    for (const TLoanSummaryLine& line : SummarizeLoans(store)) {
      QStringList fields{
          line.AgentName, line.ClientName, line.Loan.FechaInicial.toString(Qt::ISODate),
          QString::number(line.Loan.Capital), quenda::app::FormatGeneral(line.Loan.Interes, c)};
      // A loan that can be computed prints 8 tab-separated fields, the five above and three
      // results. One that cannot prints 6, with the error text last, and the loop goes on to the
      // next loan.
      if (line.Summary) {
        fields << quenda::app::FormatGeneral(line.Summary->Cuota, c)
               << quenda::app::FormatGeneral(line.Summary->CostoTotal, c)
               << quenda::app::FormatGeneral(line.Summary->TotalInteres, c);
      } else {
        fields << line.Error;
      }
      Print(fields.join('\t'));
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  quenda::app::PrepareCommandLineTool();
  quenda::app::TApplication application(argc, argv);
  quenda::gdi::InstallFontSubstitutions();
  return quenda::app::RunTool({"quenda-register", kUsage}, application.arguments().mid(1),
                              [](QStringList args, QTextStream&, QTextStream&) {
                                // An empty command line becomes an empty command, which Run
                                // refuses as missing; takeFirst must not be called on an empty
                                // list.
                                const QString command =
                                    args.isEmpty() ? QString() : args.takeFirst();
                                return Run(command, args);
                              });
}
