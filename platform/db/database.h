#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

#include "platform/db/keyring.h"

struct sqlite3;

namespace quenda::db {

// Every failure of the database layer. The message always names the file involved.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One single-file database sealed with a password. SQLite runs on an in-memory copy; every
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

  sqlite3* Handle() const;  // for TTable; valid while Connected()

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace quenda::db
