/*
 * Gives tests a PostgreSQL server and databases of their own on it. Server details come from an
 * environment file of KEY=value lines, from which every connection address is built. A test
 * database is created and dropped through the server's "postgres" database, while its queries go
 * to the database itself. A server owned by a test is run by a bash script, and its details are
 * read from the file in its folder.
 */
#include "test_postgres.h"

#include <libpq-fe.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <memory>
#include <stdexcept>

namespace quenda::testing {

namespace {

// Only a file that cannot be opened gives nullopt. Unknown keys are skipped, and a missing key
// leaves its field empty.
std::optional<TTestServer> ReadEnvFile(const QString& fileName, QString* why) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    if (why != nullptr)
      *why = QStringLiteral(
                 "no test PostgreSQL server: %1 is missing (run "
                 "scripts/test-services.sh, as make test does)")
                 .arg(fileName);
    return std::nullopt;
  }
  TTestServer server;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QString text = QString::fromUtf8(line);
    const QString key = text.section(QLatin1Char('='), 0, 0);
    // Takes everything after the first '=', so a value may itself contain '=': "KEY=a=b" gives
    // "a=b".
    const QString value = text.section(QLatin1Char('='), 1);
    if (key == QLatin1String("QUENDA_TEST_PG_HOST"))
      server.Host = value;
    else if (key == QLatin1String("QUENDA_TEST_PG_PORT"))
      server.Port = value;
    else if (key == QLatin1String("QUENDA_TEST_PG_USER"))
      server.User = value;
    else if (key == QLatin1String("QUENDA_TEST_PG_PASSWORD"))
      server.Password = value;
    else if (key == QLatin1String("QUENDA_TEST_PG_ROOTCERT"))
      server.RootCertificate = value;
  }
  return server;
}

using TConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// The last argument, 1, makes libpq expand dbname as a connection URL. The password goes in as a
// separate keyword, so it needs no percent-encoding and stays out of the URL.
TConnection Connect(const TTestServer& server, const QString& database) {
  const QByteArray url = server.Url(database).toUtf8();
  const QByteArray password = server.Password.toUtf8();
  const char* keywords[] = {"dbname", "password", nullptr};
  const char* values[] = {url.constData(), password.constData(), nullptr};
  TConnection connection(PQconnectdbParams(keywords, values, 1), &PQfinish);
  // libpq returns a connection object even when connecting fails, and the error text lives in it.
  // The message is copied into the exception before the unique_ptr frees the object.
  if (PQstatus(connection.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("test server: ") + PQerrorMessage(connection.get()));
  return connection;
}

// A statement without a result set gives an empty list. An SQL NULL comes back as an empty string,
// indistinguishable from empty text.
QStringList Run(PGconn* connection, const QString& sql) {
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.toUtf8().constData()),
                                                       &PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error(std::string("test server: ") + PQerrorMessage(connection));
  QStringList rows;
  for (int r = 0; r < PQntuples(result.get()); ++r)
    rows << QString::fromUtf8(PQgetvalue(result.get(), r, 0));
  return rows;
}

// Both output channels are merged so that `why` receives the script's errors along with its normal
// output; on success `why` is left alone.
bool RunScript(const QString& command, const QString& folder, QString* why) {
  QProcess script;
  script.setProcessChannelMode(QProcess::MergedChannels);
  script.start(QStringLiteral("bash"),
               {QStringLiteral(QUENDA_TEST_POSTGRES_SCRIPT), command, folder});
  const bool ok = script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit &&
                  script.exitCode() == 0;
  if (!ok && why != nullptr)
    *why = QString::fromLocal8Bit(script.readAll());
  return ok;
}

}  // namespace

QString TTestServer::Url(const QString& database, const QString& query) const {
  // The multi-argument arg() fills all places in one pass, so a '%' in a value is not taken for a
  // placeholder. `query` follows the certificate path directly and therefore has to bring its own
  // '&'.
  return QStringLiteral("postgresql://%1@%2:%3/%4?sslrootcert=%5%6")
      .arg(User, Host, Port, database, RootCertificate, query);
}

std::optional<TTestServer> FindTestServer(QString* why) {
  return ReadEnvFile(QStringLiteral(QUENDA_TEST_POSTGRES_ENV), why);
}

std::unique_ptr<TTestDatabase> NewTestDatabase(QString* why) {
  const std::optional<TTestServer> server = FindTestServer(why);
  return server ? std::make_unique<TTestDatabase>(*server) : nullptr;
}

// Sixteen hex digits of a fresh UUID keep tests that run side by side on one server from choosing
// the same name.
TTestDatabase::TTestDatabase(TTestServer server)
    : server_(std::move(server)),
      name_(QStringLiteral("quenda_test_") + QUuid::createUuid().toString(QUuid::Id128).left(16)) {
  Run(Connect(server_, QStringLiteral("postgres")).get(),
      QStringLiteral("CREATE DATABASE \"%1\"").arg(name_));
}

// PostgreSQL cannot drop the database a session is connected to, hence the connection to
// "postgres". FORCE ends sessions still open on the test database, which would otherwise block the
// drop. Nothing may escape a destructor, so errors end here.
TTestDatabase::~TTestDatabase() {
  try {
    Run(Connect(server_, QStringLiteral("postgres")).get(),
        QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_));
  } catch (const std::exception&) {
    // A server a test stopped takes its databases with it.
  }
}

// Each call opens and closes its own connection, so temporary tables, session settings and open
// transactions do not carry over to the next call.
QStringList TTestDatabase::Query(const QString& sql) const {
  return Run(Connect(server_, name_).get(), sql);
}

TOwnTestServer::TOwnTestServer(QString folder) : folder_(std::move(folder)) {
  // As root the server runs as postgres, which must reach its folder through a private
  // temporary one.
  const QString parent = QFileInfo(folder_).absolutePath();
  QFile::setPermissions(parent, QFile::permissions(parent) | QFileDevice::ExeOther);
}

TOwnTestServer::~TOwnTestServer() {
  RunScript(QStringLiteral("stop"), folder_, nullptr);
}

bool TOwnTestServer::Start(QString* why) {
  return RunScript(QStringLiteral("start"), folder_, why);
}

bool TOwnTestServer::Stop(QString* why) {
  return RunScript(QStringLiteral("stop"), folder_, why);
}

TTestServer TOwnTestServer::Server() const {
  // An unreadable file gives a server whose fields are all empty, not an error.
  return ReadEnvFile(folder_ + QStringLiteral("/postgres.env"), nullptr).value_or(TTestServer{});
}

}  // namespace quenda::testing
