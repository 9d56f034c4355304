// The register's tables on a PostgreSQL server: the same semantics as on the sealed file (a
// table of cases run on both back ends), the server's own rules (TLS, URL checks, optimistic
// concurrency, other offices' changes), against the real test server of
// scripts/test-services.sh.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QTest>
#include <functional>
#include <limits>

#include "test_support.h"
#include "testing/test_postgres.h"

namespace quenda::db::testing {
namespace {

using quenda::testing::kNoticeWait;
using quenda::testing::TTestDatabase;
using quenda::testing::TTestServer;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

void OpenOnServer(TDatabase& db, const TTestDatabase& server, const QString& query = {}) {
  db.SetServerUrl(server.Url(query), server.Server().Password);
  db.Open();
}

QStringList Column(TTable& table, const QString& field) {
  QStringList values;
  for (int row = 0; row < table.RecordCount(); ++row)
    values << table.ValueAt(row, field).toString();
  return values;
}

// ---- the same behaviour on both back ends -----------------------------------------------------

enum class TBackEnd { File, Server };

class BothBackEnds : public ::testing::TestWithParam<TBackEnd> {
 protected:
  void SetUp() override {
    if (GetParam() == TBackEnd::File) {
      OpenDb(db, scratch.File("Test.abs"));
      return;
    }
    QString why;
    server = quenda::testing::NewTestDatabase(&why);
    ASSERT_TRUE(server) << why.toStdString();
    OpenOnServer(db, *server);
  }

  // The same database opened again, as the next run of a program would.
  std::unique_ptr<TDatabase> Reopen() {
    db.Close();
    auto again = std::make_unique<TDatabase>();
    if (server)
      OpenOnServer(*again, *server);
    else
      OpenDb(*again, scratch.File("Test.abs"));
    return again;
  }

  TScratch scratch;
  std::unique_ptr<TTestDatabase> server;
  TDatabase db;
};

void AddClient(TTable& clients, const QVariant& key, const QString& name) {
  clients.Append();
  clients.SetFieldValue("Key", key);
  clients.SetFieldValue("Nombre", name);
  clients.Post();
}

TEST_P(BothBackEnds, KeysCountOnAndIndexOrdersWithRanges) {
  TTable clients(db, ClientesDef());
  clients.Open();
  AddClient(clients, 2, "B1");
  AddClient(clients, 1, "A1");
  AddClient(clients, QVariant(), "N1");  // no agent: first in the index order, as SQLite has it
  AddClient(clients, 3, "C1");
  AddClient(clients, 2, "B2");
  EXPECT_THAT(Column(clients, "Id"), ElementsAre("1", "2", "3", "4", "5"));
  clients.Last();
  clients.Delete();
  AddClient(clients, 2, "B3");  // a deleted key is not given again
  EXPECT_EQ(clients.AsInteger("Id"), 6);

  clients.SetIndexName("ByKey");
  EXPECT_THAT(Column(clients, "Nombre"), ElementsAre("N1", "A1", "B1", "B3", "C1"));
  clients.SetRangeStart(2);
  clients.SetRangeEnd(2);
  clients.ApplyRange();
  EXPECT_THAT(Column(clients, "Nombre"), ElementsAre("B1", "B3"));
  clients.CancelRange();
  clients.SetRangeStart(3);
  clients.ApplyRange();
  EXPECT_THAT(Column(clients, "Nombre"), ElementsAre("C1"));
  clients.SetRangeStart(9);
  clients.SetRangeEnd(9);
  clients.ApplyRange();
  EXPECT_TRUE(clients.IsEmpty());
  clients.CancelRange();
  EXPECT_EQ(clients.RecordCount(), 5);
  EXPECT_TRUE(clients.Locate("Nombre", "C1"));
  EXPECT_EQ(clients.AsInteger("Id"), 4);
}

TEST_P(BothBackEnds, ValuesComeBackAsTheyWere) {
  TTable loans(db, PrestamosDef());
  loans.Open();
  struct TValue {
    QVariant Date, Capital, Rate;
  };
  const std::vector<TValue> values = {
      {QDate(1, 1, 1), std::numeric_limits<int>::min(), 0.1 + 0.2},
      {QDate(9999, 12, 31), std::numeric_limits<int>::max(), 1e-300},
      {QDate(2026, 2, 28), 0, -2.5},
      {QVariant(), QVariant(), QVariant()},
  };
  for (const TValue& value : values) {
    loans.Append();
    loans.SetFieldValue("Id", 1);
    loans.SetFieldValue("FechaInicial", value.Date);
    loans.SetFieldValue("Capital", value.Capital);
    loans.SetFieldValue("Interes", value.Rate);
    loans.Post();
  }
  auto again = Reopen();
  TTable read(*again, PrestamosDef());
  read.Open();
  ASSERT_EQ(read.RecordCount(), static_cast<int>(values.size()));
  for (int row = 0; row < read.RecordCount(); ++row) {
    const TValue& value = values[static_cast<std::size_t>(row)];
    EXPECT_EQ(read.ValueAt(row, "FechaInicial"), value.Date) << row;
    EXPECT_EQ(read.ValueAt(row, "Capital").toLongLong(), value.Capital.toLongLong()) << row;
    EXPECT_EQ(read.ValueAt(row, "Capital").isValid(), value.Capital.isValid()) << row;
    // Bit for bit: the nearest text form is not enough for money.
    EXPECT_EQ(read.ValueAt(row, "Interes").toDouble(), value.Rate.toDouble()) << row;
  }
}

// Every string field and the table's name take text that would change an SQL statement built
// by pasting; every one must come back verbatim, and the tables stay as they were.
TEST_P(BothBackEnds, InjectionThroughEveryFieldIsStoredVerbatim) {
  TTableDef odd = AgenteDef();
  odd.Name = QStringLiteral("Agen\"te; DROP TABLE x");
  TTable agents(db, odd);
  agents.Open();
  TTable clients(db, ClientesDef());
  clients.Open();
  const QStringList values = {
      QStringLiteral("Robert'); DROP TABLE \"Clientes\";--"),
      QStringLiteral("' OR '1'='1"),
      QStringLiteral("\"; DELETE FROM \"Clientes\"; --"),
      QStringLiteral("$1 $2 ?1 :name @x"),
      QStringLiteral("E'\\x00' \\' \\\\ %s %n"),
      QStringLiteral("'; NOTIFY \"quenda.Clientes\"; COMMIT; --"),
      QStringLiteral("emoji 😀 ñ ü 漢字"),
  };
  AddClient(clients, 1, "kept");
  for (const QString& value : values) {
    agents.Append();
    for (const TFieldDef& field : odd.Fields)
      if (field.Type == TFieldType::ftString)
        agents.SetFieldValue(field.Name, value);
    agents.Post();
    AddClient(clients, 1, value);
  }
  // Through a range and a look-up too.
  clients.SetIndexName("ByKey");
  clients.SetRangeStart(values[1]);
  EXPECT_THAT(ErrorOf([&] { clients.ApplyRange(); }), HasSubstr("whole number"));
  EXPECT_TRUE(clients.Locate("Nombre", values[0]));
  EXPECT_FALSE(clients.Locate("Nombre", values[1] + "x"));

  auto again = Reopen();
  TTable readAgents(*again, odd);
  readAgents.Open();
  TTable readClients(*again, ClientesDef());
  readClients.Open();
  ASSERT_EQ(readAgents.RecordCount(), values.size());
  for (int i = 0; i < values.size(); ++i) {
    for (const TFieldDef& field : odd.Fields) {
      if (field.Type == TFieldType::ftString) {
        EXPECT_EQ(readAgents.ValueAt(i, field.Name).toString(), values[i])
            << field.Name.toStdString();
      }
    }
  }
  EXPECT_EQ(readClients.RecordCount(), values.size() + 1);
  EXPECT_EQ(readClients.ValueAt(0, "Nombre").toString(), "kept");
}

TEST_P(BothBackEnds, AppendRecordsAndCopiesKeepAllOrNone) {
  TTable clients(db, ClientesDef());
  clients.Open();
  const std::vector<qlonglong> ids =
      clients.AppendRecords({"Key", "Nombre"}, {{1, "Uno"}, {2, "Dos"}, {1, "Tres"}});
  EXPECT_THAT(ids, ElementsAre(1, 2, 3));
  EXPECT_THAT(ErrorOf([&] {
                clients.AppendRecords({"Key", "Nombre"}, {{1, "Ok"}, {"x", "Bad"}});
              }),
              HasSubstr("whole number"));
  EXPECT_EQ(clients.RecordCount(), 3);

  // A copy keeps the keys, and new keys go on after them.
  TScratch other;
  TDatabase target;
  OpenDb(target, other.File("Copy.abs"));
  TTable copy(target, ClientesDef());
  copy.Open();
  clients.Last();
  clients.Delete();  // keys 1 and 2 remain; the next after the copy is 3
  copy.CopyRecordsFrom(clients);
  EXPECT_THAT(Column(copy, "Id"), ElementsAre("1", "2"));
  EXPECT_THAT(ErrorOf([&] { copy.CopyRecordsFrom(clients); }), HasSubstr("empty table"));
  AddClient(copy, 4, "Nuevo");
  EXPECT_EQ(copy.AsInteger("Id"), 3);
  // And back into the back end under test, whose keys then go on after the copied ones.
  TTableDef backDef = ClientesDef();
  backDef.Name = QStringLiteral("Copia");
  TTable back(db, backDef);
  back.Open();
  back.CopyRecordsFrom(copy);
  EXPECT_THAT(Column(back, "Nombre"), ElementsAre("Uno", "Dos", "Nuevo"));
  AddClient(back, 5, "Otro");
  EXPECT_EQ(back.AsInteger("Id"), 4);
}

INSTANTIATE_TEST_SUITE_P(Tables, BothBackEnds, ::testing::Values(TBackEnd::File, TBackEnd::Server),
                         [](const ::testing::TestParamInfo<TBackEnd>& backEnd) {
                           return backEnd.param == TBackEnd::File ? "SealedFile" : "PostgreSQL";
                         });

// ---- the server's own rules -------------------------------------------------------------------

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    server = quenda::testing::NewTestDatabase(&why);
    ASSERT_TRUE(server) << why.toStdString();
  }
  std::unique_ptr<TTestDatabase> server;
};

// TLS with the certificate checked by default; a plain connection only as asked, to this
// machine. The server itself says which the session is.
TEST_F(ServerTest, ConnectsOverTlsWithTheCertificateCheckedOrPlainToThisMachine) {
  const struct {
    const char* query;
    const char* ssl;
  } cases[] = {{"", "t"}, {"&sslmode=verify-full", "t"}, {"&sslmode=disable", "f"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    TDatabase db;
    OpenOnServer(db, *server, c.query);
    TTable agents(db, AgenteDef());
    agents.Open();
    // The newest session of this database: the one just made (others may still be closing).
    EXPECT_EQ(server->Query("SELECT ssl FROM pg_stat_ssl JOIN pg_stat_activity USING (pid) "
                            "WHERE application_name = 'quenda' AND datname = current_database() "
                            "ORDER BY backend_start DESC LIMIT 1"),
              QStringList{c.ssl});
  }
}

// Refused before anything is sent, or by the server, always with a reason and never with the
// password.
TEST_F(ServerTest, UnsafeOrWrongConnectionsAreRefused) {
  const TTestServer& s = server->Server();
  const QString base = QStringLiteral("postgresql://%1@%2:%3/").arg(s.User, s.Host, s.Port);
  struct TCase {
    const char* name;
    QString url;
    QString password;
    const char* says;
  };
  const std::vector<TCase> cases = {
      {"password in the URL",
       QStringLiteral("postgresql://%1:hunter2@%2:%3/%4")
           .arg(s.User, s.Host, s.Port, server->Name()),
       s.Password, "holds a password"},
      {"password as a parameter", server->Url("&password=hunter2"), s.Password, "holds a password"},
      {"certificate not checked", server->Url("&sslmode=require"), s.Password, "verify-full"},
      {"plain to another machine",
       QStringLiteral("postgresql://%1@db.example:5432/x?sslmode=disable").arg(s.User), s.Password,
       "only for a server on this machine"},
      {"plain to a name that looks like a loopback address",
       QStringLiteral("postgresql://%1@127.evil.example:5432/x?sslmode=disable").arg(s.User),
       s.Password, "only for a server on this machine"},
      {"plain to whatever host the environment names",
       QStringLiteral("postgresql:///x?sslmode=disable"), s.Password,
       "only for a server on this machine"},
      {"options smuggled in", server->Url("&options=-c%20default_transaction_read_only%3Doff"),
       s.Password, "\"options\" is not accepted"},
      {"no database", base, s.Password, "names no database"},
      {"not a server", QStringLiteral("/srv/quenda"), s.Password, "postgresql://"},
      {"another name than the certificate's",
       server->Url("&hostaddr=127.0.0.1").replace("@localhost:", "@wrong.example:"), s.Password,
       "does not match host name"},
      {"an unknown root certificate",
       server->Url().replace(s.RootCertificate, s.RootCertificate + ".missing"), s.Password,
       "root certificate file"},
      {"a wrong password", server->Url(), QStringLiteral("hunter2"),
       "password authentication failed"},
      // The database name is a name: a connection string in it stays one (and is not found).
      {"parameters in the database name",
       base + QStringLiteral("x%20host%3Devil.example%20sslmode%3Ddisable?sslrootcert=") +
           s.RootCertificate,
       s.Password, "database \"x host=evil.example sslmode=disable\" does not exist"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDatabase db;
    const std::string error = ErrorOf([&] {
      db.SetServerUrl(c.url, c.password);
      db.Open();
    });
    EXPECT_THAT(error, AllOf(HasSubstr(c.says), Not(HasSubstr("hunter2")),
                             Not(HasSubstr(s.Password.toStdString()))));
    EXPECT_FALSE(db.Connected());
  }
}

// libpq would cut a text at its first NUL: such a value is refused whole, not stored cut.
TEST_F(ServerTest, ATextHoldingNulIsRefusedNotCut) {
  TDatabase db;
  OpenOnServer(db, *server);
  TTable agents(db, AgenteDef());
  agents.Open();
  agents.Append();
  agents.SetFieldValue("Nombre", QStringLiteral("Ana") + QChar(0) + QStringLiteral("'; --"));
  EXPECT_THAT(ErrorOf([&] { agents.Post(); }), HasSubstr("NUL character"));
  EXPECT_EQ(agents.State(), TDataSetState::dsInsert);
  EXPECT_EQ(server->Query("SELECT count(*) FROM \"Agente\""), QStringList{"0"});
}

TEST_F(ServerTest, ReadOnlyDatabaseCannotWrite) {
  TDatabase writer;
  OpenOnServer(writer, *server);
  TTable agents(writer, AgenteDef());
  agents.Open();
  AppendAgent(agents, "Ana");
  TDatabase reader;
  reader.SetReadOnly(true);
  OpenOnServer(reader, *server);
  TTable read(reader, AgenteDef());
  read.Open();
  EXPECT_EQ(read.AsString("Nombre"), "Ana");
  read.SetFieldValue("Nombre", "Otra");
  EXPECT_THAT(ErrorOf([&] { read.Post(); }), HasSubstr("read-only"));
  TTable missing(reader, ClientesDef());
  EXPECT_THAT(ErrorOf([&] { missing.Open(); }), HasSubstr("no such table"));
}

// Two offices edit one record: the later post is refused, naming the record, and its edit stays
// to be looked at; after Cancel it sees the other office's record.
TEST_F(ServerTest, ConflictingPostIsRefusedAndTheEditKept) {
  TDatabase first, second;
  OpenOnServer(first, *server);
  OpenOnServer(second, *server);
  TTable a(first, AgenteDef());
  a.Open();
  AppendAgent(a, "Ana");
  AppendAgent(a, "Beto");
  TTable b(second, AgenteDef());
  b.Open();
  ASSERT_TRUE(a.Locate("Key", 2));
  ASSERT_TRUE(b.Locate("Key", 2));

  a.SetFieldValue("Ciudad", "Oaxaca");
  b.SetFieldValue("Ciudad", "Puebla");
  b.Post();
  const std::string refused = ErrorOf([&] { a.Post(); });
  EXPECT_THAT(refused, AllOf(HasSubstr("Key 2"), HasSubstr("\"Beto\""),
                             HasSubstr("changed in another office")));
  EXPECT_EQ(a.State(), TDataSetState::dsEdit);
  EXPECT_EQ(a.AsString("Ciudad"), "Oaxaca");
  a.Cancel();
  EXPECT_EQ(a.AsString("Ciudad"), "Puebla");
  EXPECT_EQ(a.AsInteger("Key"), 2);

  // Now it is up to date, its post goes through.
  a.SetFieldValue("Ciudad", "Oaxaca");
  a.Post();
  // A record deleted elsewhere: editing it is refused the same way, deleting it too.
  b.Refresh();
  ASSERT_TRUE(b.Locate("Key", 1));
  ASSERT_TRUE(a.Locate("Key", 1));
  b.Delete();
  a.SetFieldValue("Ciudad", "Lerma");
  EXPECT_THAT(ErrorOf([&] { a.Post(); }),
              AllOf(HasSubstr("Key 1"), HasSubstr("deleted in another office")));
  EXPECT_EQ(a.AsString("Ciudad"), "Lerma");
  a.Cancel();
  ASSERT_TRUE(b.Locate("Key", 2));
  b.SetFieldValue("Slogan", "nuevo");
  b.Post();
  ASSERT_TRUE(a.Locate("Key", 2));
  EXPECT_THAT(ErrorOf([&] { a.Delete(); }), HasSubstr("it was not deleted"));
  EXPECT_EQ(a.AsString("Slogan"), "nuevo");
  EXPECT_EQ(server->Query("SELECT \"Ciudad\" FROM \"Agente\" ORDER BY \"Key\""),
            QStringList{"Oaxaca"});
}

// Another office's posts reach an open table through the event loop, which keeps its place.
TEST_F(ServerTest, OtherOfficesPostsAreShownKeepingTheCurrentRecord) {
  TDatabase first, second;
  OpenOnServer(first, *server);
  OpenOnServer(second, *server);
  TTable a(first, AgenteDef());
  a.Open();
  for (const char* name : {"Ana", "Beto", "Carla"})
    AppendAgent(a, name);
  TTable b(second, AgenteDef());
  b.Open();
  ASSERT_TRUE(b.Locate("Key", 2));
  std::vector<TDataChange> seen;
  b.AddObserver([&](TDataChange change) { seen.push_back(change); });

  AppendAgent(a, "Dora");
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.RecordCount() == 4; }, kNoticeWait));
  EXPECT_EQ(b.AsInteger("Key"), 2);
  EXPECT_THAT(seen, ElementsAre(TDataChange::dcRecordsChanged, TDataChange::dcCurrentMoved));

  // While the office edits, the change waits; after its Cancel it is there. A third office,
  // browsing, tells when the notice has gone round.
  TDatabase third;
  OpenOnServer(third, *server);
  TTable c(third, AgenteDef());
  c.Open();
  b.SetFieldValue("Slogan", "mine");
  ASSERT_TRUE(a.Locate("Key", 3));
  a.SetFieldValue("Nombre", "Carla B.");
  a.Post();
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.ValueAt(2, "Nombre").toString() == "Carla B."; },
                              kNoticeWait));
  QCoreApplication::processEvents();
  EXPECT_EQ(b.State(), TDataSetState::dsEdit);
  EXPECT_EQ(b.AsString("Slogan"), "mine");
  EXPECT_EQ(b.ValueAt(2, "Nombre").toString(), "Carla");
  b.Cancel();
  // Read again at Cancel when the notice came during the edit, else as soon as it comes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return b.ValueAt(2, "Nombre").toString() == "Carla B."; },
                              kNoticeWait));
  EXPECT_EQ(b.AsInteger("Key"), 2);
}

// The server stops while an office posts: the post fails saying so, nothing acknowledged is
// lost, the edit stays, and once the server is back the same post goes through.
TEST(ServerStopTest, PostWhileTheServerIsDownFailsAndSucceedsWhenItIsBack) {
  TScratch scratch;
  quenda::testing::TOwnTestServer own(scratch.File("server"));
  QString why;
  ASSERT_TRUE(own.Start(&why)) << why.toStdString();
  const TTestServer server = own.Server();
  auto database = std::make_unique<TTestDatabase>(server);

  TDatabase db;
  db.SetServerUrl(database->Url(), server.Password);
  db.Open();
  TTable agents(db, AgenteDef());
  agents.Open();
  AppendAgent(agents, "acknowledged");

  ASSERT_TRUE(own.Stop(&why)) << why.toStdString();
  agents.Append();
  agents.SetFieldValue("Nombre", "typed while down");
  const std::string error = ErrorOf([&] { agents.Post(); });
  EXPECT_THAT(error, AllOf(HasSubstr("cannot reach the server"), HasSubstr("nothing was changed")));
  EXPECT_EQ(agents.State(), TDataSetState::dsInsert);
  EXPECT_EQ(agents.AsString("Nombre"), "typed while down");

  ASSERT_TRUE(own.Start(&why)) << why.toStdString();
  agents.Post();
  EXPECT_THAT(Column(agents, "Nombre"), ElementsAre("acknowledged", "typed while down"));
  EXPECT_EQ(database->Query("SELECT \"Nombre\" FROM \"Agente\" ORDER BY \"Key\""),
            (QStringList{"acknowledged", "typed while down"}));
}

}  // namespace
}  // namespace quenda::db::testing
