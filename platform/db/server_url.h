#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace quenda::db {

// Whether `location` names a PostgreSQL database (postgresql://... or postgres://...) rather
// than a folder or file.
bool IsServerUrl(const QString& location);

// A PostgreSQL URL, checked: postgresql://[USER@]HOST[:PORT]/DATABASE[?PARAM=VALUE&...].
// The connection parameters libpq gets (no others) and the URL as messages show it.
struct TServerAddress {
  std::vector<std::pair<QByteArray, QByteArray>> Parameters;
  QString DisplayName;  // postgresql://USER@HOST:PORT/DATABASE, without the query
};

// Refuses, with an EDatabaseError saying why (never repeating a password):
// - anything libpq cannot parse, and a URL without a database name;
// - a password in the URL (it would end up in shell histories and process lists: it belongs in
//   QUENDA_DB_PASSWORD or ~/.pgpass);
// - parameters other than host, hostaddr, port, dbname, user, sslmode, sslrootcert, sslcert,
//   sslkey, sslcrl, connect_timeout and application_name (options, service files and the like
//   could change what the connection does behind the program's back);
// - an sslmode other than verify-full (the default), except disable to a server on this
//   machine (localhost, 127.0.0.0/8, ::1 or a Unix socket).
// The database name is taken literally, never as a further connection string.
TServerAddress ParseServerUrl(const QString& url);

}  // namespace quenda::db
