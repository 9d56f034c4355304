/*
 * Runs a database either as an in-memory SQLite copy of a sealed file or through a connection to a
 * server. For a file, Open() takes the lock unless it is read-only, reads and unseals the bytes
 * and has SQLite check them; Commit() serializes the copy, seals it and replaces the file; Close()
 * wipes the copy before it lets go of the lock. The last sealed bytes are kept beside the live
 * copy, so that a failed Commit() can return memory to what the file holds. With a server, the
 * connection takes the place of all this and Commit() returns at once.
 */
#include "platform/db/database.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/db/sealed_file.h"
#include "platform/db/server_connection.h"
#include "platform/db/server_table_store.h"
#include "platform/db/sqlite_table_store.h"

namespace quenda::db {

using detail::Fail;
using detail::TSealParams;
using detail::TSecureBytes;

namespace {

QString ErrnoText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

QString SqliteText(sqlite3* db) {
  // A null handle is what SQLite leaves when it could not even allocate the connection.
  return db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Reads the whole file; false when it does not exist.
bool ReadWholeFile(const QString& fileName, std::vector<unsigned char>& out) {
  const QByteArray path = QFile::encodeName(fileName);
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // no wait on a FIFO
  if (fd < 0) {
    // Copied at once, because later calls, close() among them, may change errno.
    const int error = errno;
    if (error == ENOENT)
      return false;
    Fail(fileName, QStringLiteral("cannot be read: %1").arg(ErrnoText(error)));
  }
  struct stat st {};
  // O_NONBLOCK lets a FIFO open without waiting; this check then turns it away, as it does a
  // directory or a device.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(fileName, QStringLiteral("not a Quenda database (not a regular file)"));
  }
  // Checked before reserving, so a huge file cannot claim memory for its whole size.
  if (static_cast<unsigned long long>(st.st_size) > detail::kMaxFileSize) {
    ::close(fd);
    Fail(fileName, QStringLiteral("damaged file (larger than any Quenda database)"));
  }
  out.clear();
  out.reserve(static_cast<std::size_t>(st.st_size));
  unsigned char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      // A signal interrupted the call before it read anything, so it is simply repeated.
      if (errno == EINTR)
        continue;
      const int error = errno;
      ::close(fd);
      Fail(fileName, QStringLiteral("cannot be read: %1").arg(ErrnoText(error)));
    }
    if (n == 0)
      break;
    out.insert(out.end(), chunk, chunk + n);
    // The file may grow after fstat, so the limit also applies to what was really read; at most
    // one chunk goes over it.
    if (out.size() > detail::kMaxFileSize) {
      ::close(fd);
      Fail(fileName, QStringLiteral("damaged file (larger than any Quenda database)"));
    }
  }
  ::close(fd);
  return true;
}

}  // namespace

// At most one of connection and db is set, and either one makes Connected() true. key and params
// are for the next write, while the lastSealed members describe the bytes in the file now. The two
// differ when a file sealed the earlier way is opened, until the first successful Commit().
struct TDatabase::Impl {
  QString fileName;
  // On a server: its address and password until Open(), then the connection.
  std::optional<TServerAddress> server;
  TSecureBytes serverPassword;  // UTF-8 ending in a NUL, or empty for ~/.pgpass
  std::shared_ptr<detail::TServerConnection> connection;
  std::shared_ptr<TKeyring> keyring;  // from SetPassword or SetKeyring until Open()
  bool createIfMissing = true;
  bool readOnly = false;
  TSecureBytes key;  // while connected: what the file is written with
  TSealParams params;
  sqlite3* db = nullptr;
  int lockFd = -1;
  bool created = false;
  // What the file holds, its settings and key (when it is not `key`, the file is still sealed
  // the earlier way): to undo a failed Commit.
  std::vector<unsigned char> lastSealed;
  TSealParams lastSealedParams;
  TSecureBytes lastSealedKey;

  QString LockFileName() const { return fileName + QStringLiteral(".lock"); }

  // The lock sits on a file of its own because Commit() renames a new file over the database: a
  // flock on the database would stay with the replaced file and keep nobody out of the new one.
  void AcquireLock() {
    const QString lockName = LockFileName();
    const QByteArray path = QFile::encodeName(lockName);
    // O_CLOEXEC matters for the lock too: a flock lasts while any inherited copy of the descriptor
    // is open, so a child program could keep it held.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int error = errno;
      Fail(fileName, QStringLiteral("cannot create its lock file \"%1\": %2")
                         .arg(QDir::toNativeSeparators(lockName), ErrnoText(error)));
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // program.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK)
        Fail(fileName, QStringLiteral("is already open for writing in another program or "
                                      "window (its lock file \"%1\" is held)")
                           .arg(QDir::toNativeSeparators(lockName)));
      Fail(fileName, QStringLiteral("cannot lock \"%1\": %2")
                         .arg(QDir::toNativeSeparators(lockName), ErrnoText(error)));
    }
    lockFd = fd;
  }

  void ReleaseLock() {
    if (lockFd >= 0)
      ::close(lockFd);  // closing drops the flock
    lockFd = -1;
  }

  void Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      const QString text = message != nullptr ? QString::fromUtf8(message) : SqliteText(db);
      // The message is SQLite's allocation and has to be freed before Fail throws; freeing null
      // does nothing.
      sqlite3_free(message);
      Fail(fileName, QStringLiteral("damaged database contents (%1)").arg(text));
    }
  }

  // A fresh connection with the defensive settings; the image is loaded by LoadImage.
  void Connect() {
    sqlite3* handle = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      const QString text = SqliteText(handle);
      // A failed open can still return a handle, which must be closed; its error text is read
      // first.
      sqlite3_close_v2(handle);
      Fail(fileName, QStringLiteral("cannot start SQLite: %1").arg(text));
    }
    db = handle;
    sqlite3_extended_result_codes(db, 1);
    // These settings go in before an image is loaded, so nothing stored in the file's schema is
    // used without them.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    // With no attached databases allowed, SQL cannot copy rows into another, unsealed file through
    // ATTACH.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 16 * 1024 * 1024);
  }

  // Hands image (sqlite3_malloc'd, size bytes; null for an empty database) to SQLite as the
  // main database, then checks that it is one SQLite can trust.
  void LoadImage(unsigned char* image, sqlite3_int64 size) {
    // FREEONCLOSE hands image over even when the call fails, so no path here frees it. RESIZEABLE
    // lets SQLite grow the buffer as rows are added.
    const int rc =
        sqlite3_deserialize(db, "main", image, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK)
      Fail(fileName, QStringLiteral("damaged database contents (%1)").arg(SqliteText(db)));
    // Nothing of the database may reach the disk unsealed.
    Exec("PRAGMA temp_store = MEMORY");
    Exec("PRAGMA journal_mode = MEMORY");
    Exec("PRAGMA cell_size_check = ON");
    // An empty database has no schema or pages to check yet.
    if (size == 0)
      return;
    // Deserializing does not examine the contents, so damage first shows when something reads
    // them, as these two checks do.
    CheckSchema();
    QuickCheck();
  }

  // Our files hold only tables and their indexes.
  void CheckSchema() {
    sqlite3_stmt* stmt = nullptr;
    // A virtual table also has the type "table", hence the test on its SQL. The indexes SQLite
    // makes by itself have a NULL sql: false OR NULL is NULL, so they are not counted.
    const char* sql =
        "SELECT count(*) FROM sqlite_schema WHERE type NOT IN ('table', 'index') "
        "OR sql LIKE 'CREATE VIRTUAL%'";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      const QString text = SqliteText(db);
      sqlite3_finalize(stmt);
      Fail(fileName, QStringLiteral("damaged database contents (%1)").arg(text));
    }
    const int rc = sqlite3_step(stmt);
    const sqlite3_int64 others = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    // Read before the statement is finalized, while the connection's last error is still that of
    // the step.
    const QString text = SqliteText(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW)
      Fail(fileName, QStringLiteral("damaged database contents (%1)").arg(text));
    if (others != 0)
      Fail(fileName, QStringLiteral("damaged database contents (it holds views, triggers or "
                                    "virtual tables, which a Quenda database never has)"));
  }

  // A sound database gives exactly one row, "ok"; otherwise each row describes a problem. The rows
  // are stepped to the end so that an error on the way is told apart from a finished check, and
  // the message quotes just the first problem, cut to 200 characters.
  void QuickCheck() {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) {
      const QString text = SqliteText(db);
      sqlite3_finalize(stmt);
      Fail(fileName, QStringLiteral("damaged database contents (%1)").arg(text));
    }
    QString firstProblem;
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      const QString line =
          text != nullptr ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
      if (rows++ == 0)
        firstProblem = line;
    }
    const QString error = SqliteText(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
      Fail(fileName, QStringLiteral("damaged database contents (%1)").arg(error));
    if (rows != 1 || firstProblem != QLatin1String("ok"))
      Fail(fileName, QStringLiteral("damaged database contents (integrity check: %1)")
                         .arg(firstProblem.left(200)));
  }

  // Unseals bytes of a whole file into the connection's main database.
  void LoadSealed(const std::vector<unsigned char>& bytes, const TSealParams& sealParams,
                  const TSecureBytes& sealKey) {
    const std::size_t plainSize = detail::PlainSize(bytes.size(), sealParams);
    unsigned char* image = nullptr;
    if (plainSize > 0) {
      // Allocated with SQLite's allocator because SQLite will later resize and free it.
      image = static_cast<unsigned char*>(sqlite3_malloc64(plainSize));
      if (image == nullptr)
        Fail(fileName, QStringLiteral("not enough memory to open it"));
      try {
        detail::Unseal(bytes.data(), bytes.size(), sealParams, sealKey, image, fileName);
      } catch (...) {
        // Unsealing may have written part of the plain database before it failed, so the buffer is
        // wiped before it is freed.
        sodium_memzero(image, plainSize);
        sqlite3_free(image);
        throw;
      }
    } else {
      // Even with no contents the file goes through Unseal, so a wrong key is not skipped over;
      // the spare byte only gives it a valid address.
      unsigned char none = 0;
      detail::Unseal(bytes.data(), bytes.size(), sealParams, sealKey, &none, fileName);
    }
    // From here SQLite owns image, which is why this call stands outside the try block: freeing it
    // there would free it twice.
    LoadImage(image, static_cast<sqlite3_int64>(plainSize));
  }

  void Disconnect() {
    if (db != nullptr) {
      // Wipe the plain database before SQLite frees its memory.
      sqlite3_int64 size = 0;
      // NOCOPY returns SQLite's own buffer rather than a copy, so the wipe reaches the live data.
      // It must come before the close, which frees that buffer.
      unsigned char* live = sqlite3_serialize(db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
      if (live != nullptr && size > 0)
        sodium_memzero(live, static_cast<std::size_t>(size));
      sqlite3_close_v2(db);
      db = nullptr;
    }
  }

  // The file now holds these bytes, sealed with `key`.
  void KeepSealed(std::vector<unsigned char> sealed) {
    lastSealed = std::move(sealed);
    lastSealedParams = params;
    // An empty key means "the same as key", which is how Commit() reads it when it restores the
    // last contents.
    lastSealedKey.Reset();
  }

  void Seal(std::vector<unsigned char>& out) {
    sqlite3_int64 size = 0;
    // Without NOCOPY this is a separate plain copy, which has to be wiped and freed here whatever
    // becomes of the live database.
    unsigned char* plain = sqlite3_serialize(db, "main", &size, 0);
    // Null is an error only with a nonzero size; an empty database may give null as well.
    if (plain == nullptr && size != 0)
      Fail(fileName, QStringLiteral("cannot serialize the database: %1").arg(SqliteText(db)));
    // The header and the tag count towards the limit. They are taken off the limit rather than
    // added to size, so the sum cannot overflow.
    if (static_cast<std::size_t>(size) >
        detail::kMaxFileSize - detail::kHeaderSize - detail::kTagSize) {
      sodium_memzero(plain, static_cast<std::size_t>(size));
      sqlite3_free(plain);
      Fail(fileName, QStringLiteral("cannot save: the database would grow beyond %1 MiB")
                         .arg(detail::kMaxFileSize >> 20));
    }
    out = detail::Seal(plain, static_cast<std::size_t>(size), key, params);
    if (plain != nullptr) {
      sodium_memzero(plain, static_cast<std::size_t>(size));
      sqlite3_free(plain);
    }
  }
};

TDatabase::TDatabase() : d(std::make_unique<Impl>()) {
  // libsodium has to be initialized before its other functions are used.
  detail::InitSodium();
}

TDatabase::~TDatabase() {
  Close();
}

QString TDatabase::DatabaseFileName() const {
  return d->fileName;
}

void TDatabase::SetDatabaseFileName(const QString& fileName) {
  // Setting the same name again is accepted while open. A new name would send the next Commit() to
  // a file whose lock is not held.
  if (Connected() && fileName != d->fileName)
    Fail(d->fileName, QStringLiteral("cannot change the file name while the database is open"));
  d->fileName = fileName;
}

void TDatabase::SetServerUrl(const QString& url, const QString& password) {
  if (Connected())
    Fail(DisplayName(), QStringLiteral("cannot change the server while the database is open"));
  d->server = ParseServerUrl(url);
  d->serverPassword = password.isEmpty() ? TSecureBytes() : detail::SecureUtf8(password, true);
}

bool TDatabase::OnServer() const {
  return d->server.has_value();
}

QString TDatabase::DisplayName() const {
  return d->server ? d->server->DisplayName : QDir::toNativeSeparators(d->fileName);
}

std::unique_ptr<detail::TTableStore> TDatabase::TableStore(
    const TTableDef& def, std::function<QString(const QString&)> message) {
  // The choice follows the live connection and not the server address, so a server database has to
  // be open before its tables ask for a store.
  if (d->connection)
    return detail::MakeServerTableStore(d->connection, def, std::move(message));
  return detail::MakeSqliteTableStore(*this, def, std::move(message));
}

void TDatabase::SetPassword(const QString& password) {
  // An empty password leaves no keyring at all, and Open() on a file then reports that no password
  // was set.
  d->keyring.reset();
  if (!password.isEmpty())
    d->keyring = std::make_shared<TKeyring>(password);
}

void TDatabase::SetKeyring(std::shared_ptr<TKeyring> keyring) {
  d->keyring = std::move(keyring);
}

void TDatabase::SetCreateIfMissing(bool create) {
  d->createIfMissing = create;
}

void TDatabase::SetReadOnly(bool readOnly) {
  d->readOnly = readOnly;
}

bool TDatabase::ReadOnly() const {
  return d->readOnly;
}

void TDatabase::Open() {
  if (Connected())
    return;
  if (d->server) {
    // Not needed on a server, but dropped so that Open() uses up the keyring in this mode too.
    d->keyring.reset();
    // Consumed, as a keyring is: the connection keeps it, locked away.
    auto connection = std::make_shared<detail::TServerConnection>(
        *d->server, std::move(d->serverPassword), d->readOnly);
    connection->Connect();
    // Stored only after Connect() succeeded; if it throws, Connected() stays false.
    d->connection = std::move(connection);
    d->created = false;
    return;
  }
  if (d->fileName.isEmpty())
    throw EDatabaseError("Database: no file name was set before Open()");
  // Open() consumes the keyring, whatever its outcome.
  const std::shared_ptr<TKeyring> keyring = std::move(d->keyring);
  if (!keyring)
    Fail(d->fileName, QStringLiteral("no password was set before Open()"));
  d->created = false;
  // Taken before the file is read, or another program could commit in between and the next
  // Commit() here would overwrite its changes.
  if (!d->readOnly)
    d->AcquireLock();
  try {
    std::vector<unsigned char> bytes;
    if (ReadWholeFile(d->fileName, bytes)) {
      // The header comes first because the keyring needs the file's own settings to find the key
      // that reads it.
      const TSealParams fileParams = detail::ParseHeader(bytes.data(), bytes.size(), d->fileName);
      detail::TFileKeys keys = keyring->KeysFor(&fileParams, d->fileName);
      d->Connect();
      d->LoadSealed(bytes, fileParams, keys.ReadKey);
      d->key = std::move(keys.WriteKey);
      d->params = keys.WriteParams;
      // The bytes are kept with the settings and key they were sealed with, not the ones for
      // writing, or undoing a first failed Commit() could not unseal an older file.
      d->lastSealed = std::move(bytes);
      d->lastSealedParams = fileParams;
      d->lastSealedKey = std::move(keys.ReadKey);
    } else if (!d->createIfMissing || d->readOnly) {
      Fail(d->fileName, QStringLiteral("does not exist"));
    } else {
      detail::TFileKeys keys = keyring->KeysFor(nullptr, d->fileName);
      // Key and settings must be in place before Commit() below, which seals with them.
      d->key = std::move(keys.WriteKey);
      d->params = keys.WriteParams;
      d->Connect();
      d->LoadImage(nullptr, 0);
      // Marks the file as ours inside too, and gives the empty database its first page.
      d->Exec("PRAGMA application_id = 1364083777");  // 'QNDA'
      // Writes the file straight away, so a new database exists on disk once Open() returns. If
      // that fails, the handler below closes everything and created stays false.
      Commit();
      d->created = true;
    }
  } catch (...) {
    // Any failure may leave the lock, a connection or a key behind; Close() copes with whichever
    // of them were set.
    Close();
    throw;
  }
}

// The lock goes last, once the copy and the keys are gone. Each step accepts a part that was never
// set, so closing twice, or after a failed Open(), does no harm.
void TDatabase::Close() {
  d->connection.reset();
  d->Disconnect();
  d->key.Reset();
  d->lastSealed.clear();
  d->lastSealedKey.Reset();
  d->ReleaseLock();
}

bool TDatabase::Connected() const {
  return d->db != nullptr || d->connection != nullptr;
}

bool TDatabase::Created() const {
  return d->created;
}

void TDatabase::Commit() {
  if (d->connection)
    return;  // each change on the server has committed itself
  if (!Connected())
    Fail(d->fileName, QStringLiteral("cannot commit: the database is not open"));
  if (d->readOnly)
    Fail(d->fileName, QStringLiteral("cannot commit: the database is open for reading only"));
  // Autocommit is off inside a transaction; sealing then would put changes in the file that could
  // still be rolled back.
  if (sqlite3_get_autocommit(d->db) == 0)
    Fail(d->fileName, QStringLiteral("cannot commit while an SQL transaction is open"));
  // Declared outside the try block because the handler may have to keep these bytes.
  std::vector<unsigned char> sealed;
  bool replaced = false;
  try {
    d->Seal(sealed);
    detail::WriteFileAtomically(d->fileName, sealed, &replaced);
  } catch (...) {
    // replaced tells whether the failure came after the new file took the old one's place. If so,
    // memory already matches the file and only the record of its bytes is updated. A new
    // database's first commit has nothing earlier to return to.
    if (replaced) {
      d->KeepSealed(std::move(sealed));
    } else if (!d->lastSealed.empty()) {
      // The file still holds the last commit: so does memory again.
      try {
        // Loading the old bytes replaces the whole main database, so the changes since the last
        // commit disappear from memory. Before the first successful commit those bytes may need
        // the read key; afterwards lastSealedKey is empty and key fits.
        d->LoadSealed(d->lastSealed, d->lastSealedParams,
                      d->lastSealedKey.Empty() ? d->key : d->lastSealedKey);
      } catch (...) {
      }
    }
    // Rethrows the error of the failed commit, not one from restoring memory.
    throw;
  }
  d->KeepSealed(std::move(sealed));
}

sqlite3* TDatabase::Handle() const {
  return d->db;
}

}  // namespace quenda::db
