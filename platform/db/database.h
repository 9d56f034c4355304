#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/db/keyring.h"

struct sqlite3;

namespace quenda::db {

namespace detail {
class TTableStore;
}
struct TTableDef;

// Every failure of the database layer. The message always names the file (or the server's
// database) involved.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A change refused because another office changed or deleted the record since it was read
// (a register on a server only). The message names the record; the edit is kept.
class EConflictError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// The server cannot be reached, or the connection to it was lost. The message says whether a
// change may have reached it.
class EConnectionError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// One single-file database sealed with a password, or (SetServerUrl) a database on a
// PostgreSQL server that several offices share. SQLite runs on an in-memory copy; every
// Commit() seals the whole database and writes it beside the old file, syncs it and renames it
// over, so a killed program loses nothing that was committed and never leaves a torn file.
// A second program opening the same file for writing is refused while this one holds it
// (an flock on "<file>.lock", which stays beside the file).
// The file format is described in platform/db/sealed_file.h and platform/db/README.md.
class TDatabase {
 public:
  TDatabase();
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  QString DatabaseFileName() const;
  void SetDatabaseFileName(const QString& fileName);

  // A database on a PostgreSQL server in place of the file: `url` as server_url.h takes it (an
  // unsafe one is refused here with EDatabaseError). The server's password is `password`, or,
  // when empty, what libpq finds in ~/.pgpass; it is kept in locked memory for reconnecting and
  // never shown. No keyring is needed then. Each change is its own transaction on the server, so
  // Commit() has nothing to do; a record changed by another office since it was read is
  // refused (EConflictError), and tables follow the other offices' changes while the Qt event
  // loop runs.
  void SetServerUrl(const QString& url, const QString& password = {});
  bool OnServer() const;
  // What messages call this database: the file, or the server's URL without its secrets.
  QString DisplayName() const;

  // The keys come from a keyring that Open() consumes, whatever the outcome: set one again
  // before another Open(). SetPassword makes a keyring of this database's own; databases
  // sealed with one password share one with SetKeyring, so that the password is stretched
  // once for all of them (see keyring.h).
  void SetPassword(const QString& password);
  void SetKeyring(std::shared_ptr<TKeyring> keyring);

  // Whether Open() creates a missing file (the default) or refuses it ("does not exist").
  void SetCreateIfMissing(bool create);
  // A database opened for reading only takes no lock (it never writes, so no writer needs
  // keeping out), refuses a missing file instead of creating it, and refuses Commit(); what is
  // changed in memory stays there.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const;

  // Opens the file, or creates an empty database when no file exists (see Created()).
  // A wrong password, a damaged file or a file that is not a database throws EDatabaseError
  // and leaves the file exactly as it was. The messages say which: "not a Quenda database",
  // "damaged file (...)", "wrong password or damaged file" (the two cannot be told apart),
  // "damaged database contents (...)" (right key, but SQLite's integrity check fails), "is
  // already open for writing in another program or window". Opening an open database does
  // nothing.
  void Open();
  // Drops the in-memory copy (everything posted is on disk already), wipes the key and
  // releases the lock. Tables of this database keep their state but cannot read or write
  // until it is open again.
  void Close();
  bool Connected() const;
  bool Created() const;  // the last Open() made a new file

  // Seals the current contents and replaces the file with them. When writing fails, the file
  // keeps the last commit and so does memory again (the change is undone), and it throws.
  void Commit();

  sqlite3* Handle() const;  // the file's SQLite; valid while Connected(), null on a server

  // For TTable: where a table of this database keeps its rows.
  std::unique_ptr<detail::TTableStore> TableStore(const TTableDef& def,
                                                  std::function<QString(const QString&)> message);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace quenda::db
