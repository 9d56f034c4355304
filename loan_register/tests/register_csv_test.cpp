// The register in and out through CSV files: what import takes and refuses, what export writes,
// and that one gives back what the other wrote.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "loan_register/demo_data.h"
#include "loan_register/register_export.h"
#include "loan_register/register_import.h"
#include "loan_register/register_records.h"

namespace quenda::loan_register {
namespace {

constexpr char kPassword[] = "24681357";

// A register in a folder of its own, open for writing.
struct TScratchRegister {
  // Declared before store on purpose: the folder exists by the time the constructor opens the
  // store in it, and is removed only after the store has been destroyed.
  QTemporaryDir dir;
  TLoanStore store;
  TScratchRegister() { store.Open(dir.path(), kPassword); }

  // Writes the bytes as they are, so a case can hold broken UTF-8 or odd line ends. Opening for
  // writing empties an earlier file of the same name, so repeated calls with the default name
  // replace one another. The QFile closes as the function returns, which puts the bytes on disk
  // before the caller uses the path.
  QString WriteCsv(const QByteArray& bytes, const QString& name = "book.csv") const {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
};

// Every record of the register with the names of those it belongs to, as lines of text: two
// registers with the same lines hold the same records, whatever their keys.
QStringList Contents(TLoanStore& store) {
  QStringList lines;
  QHash<int, QString> agentNames;
  QHash<int, QString> clientNames;
  // Key and Id are left out because a copy may number its records differently; the owner's name,
  // passed in as the first value, stands in for the link. A null field is marked, so that it does
  // not compare equal to an empty text.
  const auto line = [](db::TTable& table, QStringList values) {
    for (const db::TFieldDef& field : table.Definition().Fields)
      if (field.Name != "Key" && field.Name != "Id")
        values << table.AsString(field.Name) +
                      (table.FieldValue(field.Name).isValid() ? "" : "<null>");
    return values.join('|');
  };
  // Agents are walked before clients and clients before loans, because each walk fills the name
  // table that the next one looks its owners up in. The walks move the tables' cursors and leave
  // them at the end.
  for (store.tAgente.First(); !store.tAgente.Eof(); store.tAgente.Next()) {
    agentNames.insert(store.tAgente.AsInteger("Key"), store.tAgente.AsString("Nombre"));
    lines << "agent|" + line(store.tAgente, {});
  }
  for (store.tClientes.First(); !store.tClientes.Eof(); store.tClientes.Next()) {
    clientNames.insert(store.tClientes.AsInteger("Id"), store.tClientes.AsString("Nombre"));
    // In the clients' table Key is the agent's key. A key that no agent has gives an empty name,
    // so the client added below under agent 9999 becomes a line starting with "client||" instead
    // of being dropped.
    lines << "client|" +
                 line(store.tClientes, {agentNames.value(store.tClientes.AsInteger("Key"))});
  }
  // A loan is tied to its client by name alone here, so loans of two clients with the same name
  // cannot be told apart by these lines.
  for (store.tPrestamos.First(); !store.tPrestamos.Eof(); store.tPrestamos.Next())
    lines << "loan|" +
                 line(store.tPrestamos, {clientNames.value(store.tPrestamos.AsInteger("Id"))});
  return lines;
}

TEST(RegisterCsv, ExportThenImportGivesTheSameRegisterWithAwkwardValues) {
  TScratchRegister original;
  AddDemoRecords(original.store);
  // Letters outside ASCII, separators, quotes, both kinds of line break, characters that start a
  // formula in a spreadsheet, and outer spaces. The last two that begin with an apostrophe are the
  // subtle ones: export puts an apostrophe before a formula, so import has to tell that added mark
  // from one that belongs to the text.
  const QString awkward[] = {"Ñandú Ávila", "say \"hi\"", "a, b; c",   "two\nlines", "cr\r\nlf",
                             "=SUM(A1:A9)", "-5",         "+52 33",    "@cmd",       "\tindent",
                             "'quoted",     "'=x",        "  spaced  "};
  for (const QString& text : awkward) {
    // The text goes into all five fields of the agent, and the returned key links the client to
    // it, as the client's key does for the loan. A name that came back altered would thus show in
    // the lines of its dependents too.
    const int agent = AddAgent(original.store, {text, text, text, text, text});
    const int client = AddClient(original.store, {agent, text, text, text});
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so the rate comes back equal only if export
    // writes all 17 significant digits. The capital of -7 begins with a minus sign but is a
    // number, and must be written without the apostrophe that guards texts.
    AddLoan(original.store, {client, QDate(2027, 2, 28), -7, 0.1 + 0.2});
  }
  // A client and a loan whose agent and client are no longer there are not lost either.
  AddClient(original.store, {9999, "Huérfano", "1", "Sin agente"});
  // The key 8888 belongs to no client, so this loan has neither a client nor, through one, an
  // agent.
  AddLoan(original.store, {8888, QDate(2027, 3, 1), 100, 1e-3});
  const QByteArray csv = RegisterCsv(original.store);
  EXPECT_THAT(csv.toStdString(),
              ::testing::HasSubstr("'=SUM(A1:A9),'=SUM(A1:A9)"));  // never run as a formula
  EXPECT_THAT(csv.toStdString(), ::testing::HasSubstr(",2027-02-28,-7,0.30000000000000004,"));

  TScratchRegister copy;
  const TImportCounts counts = ImportRegisterCsv(copy.store, copy.WriteCsv(csv), true);
  // The demo records are 3 agents, 3 clients and 5 loans, the loop adds one of each for its 13
  // texts, and the orphans add one client and one loan. The agents stay at 16: import must not
  // make up an agent for the orphans.
  EXPECT_EQ(counts.Agents, 3 + 13);
  EXPECT_EQ(counts.Clients, 3 + 13 + 1);
  EXPECT_EQ(counts.Loans, 5 + 13 + 1);
  EXPECT_EQ(Contents(copy.store), Contents(original.store));
  // Stricter than the comparison of lines: the second export must match byte for byte, including
  // row order, quoting and the computed columns.
  EXPECT_EQ(RegisterCsv(copy.store), csv);
}

TEST(RegisterCsv, ExportShowsEachLoansSummaryAndRecordsWithoutLoans) {
  TScratchRegister demo;
  AddDemoRecords(demo.store);
  const QByteArray csv = RegisterCsv(demo.store);
  EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));  // so that spreadsheets read it as UTF-8
  // The byte order mark takes three bytes and is cut off, or it would stick to the first column's
  // name. The last row ends in a line break too, so the split leaves an empty eighth entry.
  const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n");
  ASSERT_EQ(lines.size(), 8);  // header, five loans, the agent without clients, the end
  EXPECT_EQ(lines[0],
            "agent,clabe,city,company,slogan,client,mobile,address,date,capital,rate,"
            "installment,total_interest,total_cost");
  // The last three columns are installment, interest and total cost, in that order: 946 * 12 =
  // 11352, less 10000 gives 1352.
  EXPECT_THAT(lines[1].toStdString(),
              ::testing::EndsWith("Ana López,3312345678,Av. Juárez 120,2026-01-15,10000,2,946,"
                                  "1352,11352"));
  // A rate of 0 has no computable installment. The loan is still exported, with its three computed
  // columns empty.
  EXPECT_THAT(lines[4].toStdString(), ::testing::EndsWith(",2026-09-20,8000,0,,,"));
  EXPECT_THAT(lines[6].toStdString(), ::testing::StartsWith("Ramón Quiroz,072180001122334455,"));
  // Nine commas follow the slogan, one for each empty column from client to total_cost.
  EXPECT_THAT(lines[6].toStdString(), ::testing::EndsWith(",,,,,,,,,"));
  EXPECT_EQ(lines[7], "");
}

// cartera_libreoffice.csv is LibreOffice Calc 7.4's own output for the sheet cartera.fods
// (soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1'): semicolons,
// every text quoted, a line break inside a cell, the rate shown with a Spanish decimal comma.
TEST(RegisterCsv, ImportsASpreadsheetsSemicolonFileMatchingRecordsByName) {
  TScratchRegister reg;
  AddAgent(reg.store, {"Óscar Ibáñez", "014320655501234567", "Zapopan", "Ibáñez", "Le prestamos"});
  const TImportCounts counts =
      ImportRegisterCsv(reg.store, QUENDA_CSV_TEST_DATA "/cartera_libreoffice.csv", true);
  // Óscar is the register's agent already; María's second loan is hers, not a new client's.
  EXPECT_EQ(counts.Agents, 1);
  // The counts tell what was added, not what the file mentions: two loans name the same client,
  // who is counted once.
  EXPECT_EQ(counts.Clients, 2);
  EXPECT_EQ(counts.Loans, 2);
  // The agent entered beforehand stays first and appears once. The rate written with a decimal
  // comma arrives as 2.5, because a semicolon file leaves the comma free for that; in a comma file
  // the same text is refused, as the table of bad files below shows.
  EXPECT_EQ(
      Contents(reg.store),
      QStringList({"agent|Óscar Ibáñez|014320655501234567|Zapopan|Ibáñez|Le prestamos",
                   "agent|José Ñúñez|002180700012345678|Guadalajara|Préstamos Ñúñez; "
                   "S.A.|Crédito \"fácil\"",
                   "client|José Ñúñez|María Pérez|3312345678|Av. Juárez 120,\nint. 4",
                   "client|José Ñúñez|Ángel Gómez|3323456789|Calle Hidalgo 45",
                   "loan|María Pérez|2026-01-15|10000|2.5", "loan|María Pérez|2026-06-01|5000|3"}));
}

// One file that import must refuse, with a name that marks the case in a failure's trace.
struct TBadFile {
  const char* name;
  QByteArray csv;
  // The word FILE inside the text is replaced by the file's path as well, which a message of
  // several lines needs, as each line names the file again.
  const char* message;  // after "FILE:"
};

const QByteArray kHeader =
    "agent,clabe,city,company,slogan,client,mobile,address,date,capital,rate\n";

TEST(RegisterCsv, RefusesABadFileNamingLineAndColumnAndWritesNothing) {
  TScratchRegister reg;
  AddDemoRecords(reg.store);
  const QStringList before = Contents(reg.store);
  // The raw bytes are kept besides the contents: Contents reads through the open store, while the
  // bytes show whether anything reached the disk.
  QByteArray files[3];
  for (int i = 0; i < 3; ++i) {
    QFile file(reg.dir.filePath(kRegisterFiles[i]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    files[i] = file.readAll();
  }
  // One character more than the 125 that the expected message allows.
  const QByteArray longName(126, 'x');
  // Positions are line and column, both from 1, and columns count characters, not bytes: a row of
  // ten characters with one two-byte letter ends at column 11. A fault in a field is placed at the
  // field's start, so with "Eva,1,,,,Luis,55,," before it the date begins at column 19. Rows are
  // also matched against earlier rows of the same file, which is how two agents of one name make
  // the third row ambiguous.
  const std::vector<TBadFile> cases = {
      {"empty file", "", "1:1: the file is empty: the first line names the columns"},
      {"unknown column",
       "agent,clabe,city,company,slogan,client,mobile,address,date,capital,"
       "rate,notes\n",
       "1:73: unknown column \"notes\""},
      {"column twice", "agent,agent\n", "1:7: the column \"agent\" comes twice"},
      {"missing columns", "agent;client\n",
       "1:13: the header lacks the columns clabe,city,company,slogan,mobile,address,date,capital,"
       "rate (it names the columns agent,clabe,city,company,slogan,client,mobile,address,date,"
       "capital,rate)"},
      {"quote in an unquoted field", kHeader + "Eva,1,León,E,S,Luis,55,Centro,2026-01-01,10,x\"\n",
       "2:46: a quote inside a field that does not start with one"},
      {"quoted field never closed", kHeader + "Eva,\"1\n", "2:5: the quoted field is never closed"},
      {"not UTF-8", kHeader + "Ren\xE9,1,,,,,,,,,\n", "2:1: the field is not UTF-8 text"},
      {"too few fields", kHeader + "Eva,1,León\n",
       "2:11: the row has 3 fields; the header names 11"},
      {"too many fields", kHeader + "Eva,1,,,,,,,,,,extra\n",
       "2:16: the row has 12 fields; the header names 11"},
      {"name too long", kHeader + longName + ",1,,,,,,,,,\n",
       "2:1: agent: field \"Nombre\" holds at most 125 characters; the value has 126"},
      {"mobile too long", kHeader + "Eva,1,,,,Luis," + QByteArray(41, '5') + ",,,,\n",
       "2:15: mobile: field \"Movil\" holds at most 40 characters; the value has 41"},
      {"capital beyond 32 bits", kHeader + "Eva,1,,,,Luis,55,,2026-01-01,2147483648,2\n",
       "2:30: capital: field \"Capital\" takes whole numbers from -2147483648 to 2147483647, not "
       "2147483648"},
      {"capital not whole", kHeader + "Eva,1,,,,Luis,55,,2026-01-01,10.5,2\n",
       "2:30: capital: field \"Capital\": \"10.5\" is not a whole number"},
      {"date not ISO", kHeader + "Eva,1,,,,Luis,55,,15/01/2026,100,2\n",
       "2:19: date: field \"FechaInicial\": \"15/01/2026\" is not a date (yyyy-MM-dd)"},
      {"date that is none", kHeader + "Eva,1,,,,Luis,55,,2026-02-30,100,2\n",
       "2:19: date: field \"FechaInicial\": \"2026-02-30\" is not a date (yyyy-MM-dd)"},
      {"rate not a number", kHeader + "Eva,1,,,,Luis,55,,2026-01-01,100,dos\n",
       "2:34: rate: \"dos\" is not a number"},
      {"decimal comma in a comma file", kHeader + "Eva,1,,,,Luis,55,,2026-01-01,100,\"2,5\"\n",
       "2:34: rate: \"2,5\" is not a number"},
      {"grouped rate in a semicolon file",
       "agent;clabe;city;company;slogan;client;mobile;address;date;capital;rate\n"
       "Eva;1;;;;Luis;55;;2026-01-01;100;1.000,5\n",
       "2:34: rate: \"1.000,5\" is not a number"},
      {"loan without its client", kHeader + "Eva,1,,,,,,,2026-01-01,100,2\n",
       "2:10: client: the loan's client is not named"},
      {"agent's city differs", kHeader + "Dulvo Rova,,Monterrey,,,,,,,,\n",
       "2:13: agent \"Dulvo Rova\" has city \"Guadalajara\" already, not \"Monterrey\""},
      {"client's address differs", kHeader + "Dulvo Rova,,,,,Ana López,,Otra 1,,,\n",
       "2:27: client \"Ana López\" has address \"Av. Juárez 120\" already, not \"Otra 1\""},
      {"ambiguous agent", kHeader + "Eva,1,,,,,,,,,\nEva,2,,,,,,,,,\nEva,,,,,Luis,,,,,\n",
       "4:1: agent \"Eva\" names 2 records; give the clabe too"},
      {"every bad row is named",
       kHeader + "Eva,1,,,,Luis,55,,2026-13-01,100,2\nEva,1,,,,Luis,55,,2026-01-01,x,2\n",
       "2:19: date: field \"FechaInicial\": \"2026-13-01\" is not a date (yyyy-MM-dd)\n"
       "FILE:3:30: capital: field \"Capital\": \"x\" is not a whole number"},
  };
  // The cases share one register, so a record let in by any of them would still be there for the
  // comparison after the loop.
  for (const TBadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = reg.WriteCsv(c.csv);
    try {
      ImportRegisterCsv(reg.store, file, true);
      ADD_FAILURE() << "imported";
    } catch (const std::runtime_error& e) {
      // Row errors are gathered and followed by a closing line, so with two bad rows the message
      // has three lines, each starting with the path.
      const QString expected = file + ":" + QString::fromUtf8(c.message).replace("FILE", file) +
                               "\n" + file + ": nothing imported";
      const QString message = QString::fromUtf8(e.what());
      // A malformed header or file stops at once, with no summary line.
      EXPECT_TRUE(message == expected || message + "\n" + file + ": nothing imported" == expected)
          << message.toStdString();
    }
  }
  EXPECT_EQ(Contents(reg.store), before);
  for (int i = 0; i < 3; ++i) {
    QFile file(reg.dir.filePath(kRegisterFiles[i]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), files[i]) << kRegisterFiles[i];
  }
}

}  // namespace
}  // namespace quenda::loan_register
