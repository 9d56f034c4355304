#pragma once
// The private PostgreSQL server of the tests (scripts/test-postgres.sh, started by
// scripts/test-services.sh): where it listens, and a fresh database for each test on it.
// A test that needs the server fails when it is not there; it never passes without it.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quenda::testing {

// How to reach a running test server.
struct TTestServer {
  QString Host;
  QString Port;
  QString User;
  QString Password;
  QString RootCertificate;

  // postgresql://USER@HOST:PORT/DATABASE?sslrootcert=... (verify-full, the default), with
  // `query` appended ("&...").
  QString Url(const QString& database, const QString& query = {}) const;
};

// How long a test waits for another connection's notice to arrive, in milliseconds: generous,
// as a loaded two-core machine runs the server beside both test processes.
inline constexpr int kNoticeWait = 10000;

// The server scripts/test-services.sh started for this build; nullopt, with `why` said, when
// there is none.
std::optional<TTestServer> FindTestServer(QString* why);

class TTestDatabase;

// A new database on the server of FindTestServer; null, with `why` said, when there is none.
std::unique_ptr<TTestDatabase> NewTestDatabase(QString* why);

// A new, empty database on a test server, dropped (with its connections) when this goes.
class TTestDatabase {
 public:
  explicit TTestDatabase(TTestServer server);
  ~TTestDatabase();
  TTestDatabase(const TTestDatabase&) = delete;
  TTestDatabase& operator=(const TTestDatabase&) = delete;

  const TTestServer& Server() const { return server_; }
  QString Name() const { return name_; }
  QString Url(const QString& query = {}) const { return server_.Url(name_, query); }

  // Runs SQL on the database as the test role; the first column of each row of the result.
  // Throws std::runtime_error on failure.
  QStringList Query(const QString& sql) const;

 private:
  TTestServer server_;
  QString name_;
};

// A server of the test's own, which it may stop and start (the shared one must stay up for the
// other tests): made in `folder` by scripts/test-postgres.sh.
class TOwnTestServer {
 public:
  explicit TOwnTestServer(QString folder);
  ~TOwnTestServer();
  TOwnTestServer(const TOwnTestServer&) = delete;
  TOwnTestServer& operator=(const TOwnTestServer&) = delete;

  // false, with the script's output in `why`, when it fails.
  bool Start(QString* why);
  bool Stop(QString* why);
  // Valid after the first Start().
  TTestServer Server() const;

 private:
  QString folder_;
};

}  // namespace quenda::testing
