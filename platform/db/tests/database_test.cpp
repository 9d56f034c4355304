// The sealed file: create and reopen, what lies on disk, refusals that leave the file alone,
// durability and the writer lock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/sealed_file.h"
#include "test_support.h"

namespace quenda::db::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The accented letters make its UTF-8 bytes differ from other encodings, so
// FileHoldsNothingReadable also searches for the plain ASCII pieces "Zacar" and "Xil".
const QString kSecretName = QStringLiteral("Zacarías Ñandú Xilófono 4711");

// A database file holding one agent named kSecretName.
QString MakeDatabaseWithOneAgent(const TScratch& scratch) {
  const QString fileName = scratch.File("Quenda.abs");
  // Both locals are destroyed at the return, the table before its database, so the caller gets a
  // closed file whose writer lock is free again.
  TDatabase db;
  OpenDb(db, fileName);
  TTable agents(db, AgenteDef());
  agents.Open();
  agents.Append();
  agents.SetFieldValue("Nombre", kSecretName);
  agents.SetFieldValue("Ciudad", "Oaxaca");
  agents.Post();
  return fileName;
}

// The block ends the first TDatabase before a second one opens the same file, so the name and key
// checked at the end can only have come from disk. Created() tells the two opens apart: true when
// Open made the file, false when it found one.
TEST(DatabaseTest, MissingFileIsCreatedEmptyAndReopens) {
  TScratch scratch;
  const QString fileName = scratch.File("Quenda.abs");
  {
    TDatabase db;
    OpenDb(db, fileName);
    EXPECT_TRUE(db.Connected());
    EXPECT_TRUE(db.Created());
    EXPECT_TRUE(QFileInfo::exists(fileName));
    TTable agents(db, AgenteDef());
    agents.Open();
    EXPECT_TRUE(agents.IsEmpty());
    agents.Append();
    agents.SetFieldValue("Nombre", kSecretName);
    agents.Post();
    EXPECT_EQ(agents.AsInteger("Key"), 1);
    // Called here rather than left to the destructor, because Connected() can only be asked while
    // db still exists.
    db.Close();
    EXPECT_FALSE(db.Connected());
  }
  TDatabase db;
  OpenDb(db, fileName);
  EXPECT_FALSE(db.Created());
  TTable agents(db, AgenteDef());
  agents.Open();
  ASSERT_EQ(agents.RecordCount(), 1);
  EXPECT_EQ(agents.AsString("Nombre"), kSecretName);
  EXPECT_EQ(agents.AsInteger("Key"), 1);
}

TEST(DatabaseTest, FileHoldsNothingReadable) {
  TScratch scratch;
  const QString fileName = MakeDatabaseWithOneAgent(scratch);
  const QByteArray bytes = ReadBytes(fileName);
  ASSERT_GT(bytes.size(), 64);
  EXPECT_TRUE(bytes.startsWith("QuendaDB"));
  // The list covers record values, the table and field names of the schema, SQLite's own file
  // signature and the password. Only the "QuendaDB" mark at the front is expected in clear.
  for (const QByteArray& plain : {kSecretName.toUtf8(), QByteArray("Zacar"), QByteArray("Xil"),
                                  QByteArray("Oaxaca"), QByteArray("Agente"), QByteArray("Nombre"),
                                  QByteArray("SQLite format"), kPassword.toUtf8()})
    EXPECT_FALSE(bytes.contains(plain)) << plain.constData();
  // Nothing else was left beside it but the lock file.
  const QStringList entries = QFileInfo(fileName).dir().entryList(QDir::Files);
  EXPECT_EQ(entries, QStringList({"Quenda.abs", "Quenda.abs.lock"}));
}

// Reads version and cost straight from the sealed bytes; neither password nor key is needed, since
// the header is not encrypted.
detail::TSealParams HeaderOf(const QByteArray& bytes) {
  return detail::ParseHeader(reinterpret_cast<const unsigned char*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size()), QStringLiteral("header"));
}

TEST(DatabaseTest, NewFilesUseTheFileKeyCostAndEveryWriteAFreshNonce) {
  TScratch scratch;
  const QString fileName = scratch.File("Quenda.abs");
  TDatabase db;
  // Set up by hand instead of through OpenDb, with no cost given, so the file gets the default
  // one, kFileKeyCost.
  db.SetDatabaseFileName(fileName);
  db.SetPassword(kPassword);
  db.Open();
  const QByteArray first = ReadBytes(fileName);
  const detail::TSealParams params = HeaderOf(first);
  EXPECT_EQ(params.Version, 2u);
  EXPECT_EQ(params.Cost.OpsLimit, kFileKeyCost.OpsLimit);
  EXPECT_EQ(params.Cost.MemLimit, kFileKeyCost.MemLimit);
  // Nothing was changed since Open, yet Commit seals and writes the file again. The contents keep
  // their size, so the two files can be compared position by position.
  db.Commit();
  const QByteArray second = ReadBytes(fileName);
  ASSERT_EQ(first.size(), second.size());
  // Bytes 0 to 47 are the fixed part of the header, 48 to 71 the nonce, and from 72 on comes the
  // sealed payload. The key stays the same between writes, so the fresh nonce is what makes the
  // payload bytes differ.
  EXPECT_EQ(first.left(48), second.left(48));  // same settings, salt and subkey
  EXPECT_NE(first.mid(48, 24), second.mid(48, 24));
  EXPECT_NE(first.mid(72), second.mid(72));
}

// The register's demo files as the program sealed them before the password key was shared.
QString LegacyFile(const char* name) {
  // The three pieces before the name are joined at compile time, so QUENDA_TESTING_DATA has to be
  // a string literal.
  return QStringLiteral(QUENDA_TESTING_DATA "/register-v1/") + QLatin1String(name);
}

// Walks a table of its own, so the current record of a caller's table on the same database does
// not move. No index is set, so the names come in key order and can be compared with a fixed list.
// The database must already be open.
std::vector<QString> AgentNames(TDatabase& db) {
  TTable agents(db, AgenteDef());
  agents.Open();
  std::vector<QString> names;
  for (agents.First(); !agents.Eof(); agents.Next())
    names.push_back(agents.AsString("Nombre"));
  return names;
}

// Follows one version 1 file through its change to version 2: opening leaves its bytes alone, and
// the first Post rewrites it. Afterwards the three demo names must still come first with the new
// one behind them, and a wrong password must still be refused.
TEST(DatabaseTest, AnOldFormatFileOpensAndIsWrittenTheCurrentWayFromTheNextPost) {
  TScratch scratch;
  const QString fileName = scratch.File("Quenda.abs");
  ASSERT_TRUE(QFile::copy(LegacyFile("Quenda.abs"), fileName));
  const QByteArray old = ReadBytes(fileName);
  ASSERT_EQ(HeaderOf(old).Version, 1u);
  const std::vector<QString> demo{"Dulvo Rova", "Marta Ibarra", "Ramón Quiroz"};
  {
    TDatabase db;
    OpenDb(db, fileName);
    EXPECT_EQ(AgentNames(db), demo);
    EXPECT_EQ(ReadBytes(fileName), old);  // opening rewrites nothing
    TTable agents(db, AgenteDef());
    agents.Open();
    AppendAgent(agents, "Eva Soto");
  }
  // Read after the block, when the database that wrote the file is gone.
  const detail::TSealParams params = HeaderOf(ReadBytes(fileName));
  EXPECT_EQ(params.Version, 2u);
  EXPECT_EQ(params.Cost.OpsLimit, kQuickKeyCost.OpsLimit);
  EXPECT_EQ(params.Cost.MemLimit, kQuickKeyCost.MemLimit);
  TDatabase db;
  // The refused open leaves db closed but usable; the same object opens the file with the right
  // password next.
  EXPECT_THAT(ErrorOf([&] { OpenDb(db, fileName, "20261216"); }),
              HasSubstr("wrong password or damaged file"));
  OpenDb(db, fileName);
  std::vector<QString> now = demo;
  now.push_back("Eva Soto");
  EXPECT_EQ(AgentNames(db), now);
}

// A version 1 file is not rewritten at opening, so this Post is its first write in the current
// format. When that write fails, the record already inserted in memory has to be taken out again.
TEST(DatabaseTest, AFailedFirstWriteOfAnOldFormatFileUndoesTheChange) {
  TScratch scratch;
  const QString folder = scratch.File("sub");
  QDir().mkpath(folder);
  const QString fileName = folder + "/Quenda.abs";
  ASSERT_TRUE(QFile::copy(LegacyFile("Quenda.abs"), fileName));
  TDatabase db;
  OpenDb(db, fileName);
  TTable agents(db, AgenteDef());
  agents.Open();
  QDir(folder).removeRecursively();  // nowhere to write now
  agents.Append();
  agents.SetFieldValue("Nombre", "Eva Soto");
  EXPECT_THAT(ErrorOf([&] { agents.Post(); }), HasSubstr("cannot create a temporary file"));
  // The failed Post leaves the table inserting. Cancel drops that edit, and Refresh then reads the
  // rows from the database in memory: 3 demo records, where a change not undone would show 4.
  agents.Cancel();
  agents.Refresh();
  EXPECT_EQ(agents.RecordCount(), 3);  // memory was put back from the old file's bytes
}

// The keyring turns the password into one key for both files, and each file derives its own key
// from that and the subkey id in its header. Equal cost and salt with different subkey ids show
// this from outside.
TEST(DatabaseTest, FilesOfOneKeyringShareThePasswordKeyButNotTheirKeys) {
  TScratch scratch;
  const auto keyring = std::make_shared<TKeyring>(kPassword, kQuickKeyCost);
  TDatabase agents;
  TDatabase clients;
  for (auto [db, name] : {std::pair{&agents, "Quenda.abs"}, std::pair{&clients, "Ferlo.abs"}}) {
    db->SetDatabaseFileName(scratch.File(name));
    db->SetKeyring(keyring);
    db->Open();
  }
  // Has to come after both opens, which still need the password for the derivation. From here on
  // the files are written with keys already held.
  keyring->ForgetPassword();
  TTable agentsTable(agents, AgenteDef());
  agentsTable.Open();
  AppendAgent(agentsTable, "Eva Soto");  // writing needs no password any more
  const QByteArray a = ReadBytes(scratch.File("Quenda.abs"));
  const QByteArray c = ReadBytes(scratch.File("Ferlo.abs"));
  EXPECT_EQ(a.mid(12, 28), c.mid(12, 28));  // cost and salt of the password key
  EXPECT_NE(a.mid(40, 8), c.mid(40, 8));    // each file its own subkey

  // One file's contents under the other's header: refused, its key is not the other's.
  const QString spliced = scratch.File("Spliced.abs");
  // Bytes 0 to 39 and everything from 48 on belong to Ferlo.abs; only the subkey id at 40 to 47 is
  // taken from Quenda.abs. As cost and salt agree, the password key comes out right, but the file
  // key is the other file's and the payload does not pass its check.
  WriteBytes(spliced, c.left(40) + a.mid(40, 8) + c.mid(48));
  TDatabase db;
  EXPECT_THAT(ErrorOf([&] { OpenDb(db, spliced); }), HasSubstr("wrong password or damaged file"));
}

TEST(DatabaseTest, AMissingFileIsRefusedWhenItMayNotBeCreated) {
  TScratch scratch;
  const QString fileName = scratch.File("Quenda.abs");
  TDatabase db;
  // Must be set before Open, which would otherwise create the file and succeed.
  db.SetCreateIfMissing(false);
  EXPECT_THAT(ErrorOf([&] { OpenDb(db, fileName); }), HasSubstr("does not exist"));
  EXPECT_FALSE(QFileInfo::exists(fileName));
}

TEST(DatabaseTest, WrongPasswordIsRefusedAndFileUntouched) {
  TScratch scratch;
  const QString fileName = MakeDatabaseWithOneAgent(scratch);
  const QByteArray before = ReadBytes(fileName);
  TDatabase db;
  const std::string message = ErrorOf([&] { OpenDb(db, fileName, "99999999"); });
  EXPECT_THAT(message, HasSubstr("wrong password or damaged file"));
  EXPECT_THAT(message, HasSubstr(fileName.toStdString()));
  // Error messages get shown and logged, so the password that was tried must not be repeated in
  // them.
  EXPECT_THAT(message, Not(HasSubstr("99999999")));
  EXPECT_FALSE(db.Connected());
  EXPECT_EQ(ReadBytes(fileName), before);
  // The refused attempt left the lock free: the right password opens it.
  OpenDb(db, fileName);
  EXPECT_TRUE(db.Connected());
}

TEST(DatabaseTest, OpenConsumesThePassword) {
  TScratch scratch;
  const QString fileName = MakeDatabaseWithOneAgent(scratch);
  TDatabase db;
  OpenDb(db, fileName);
  db.Close();
  // Close keeps the file name but the password went with the first Open, so a second Open fails
  // until SetPassword is called again.
  const std::string message = ErrorOf([&] { db.Open(); });
  EXPECT_THAT(message, HasSubstr("no password"));
  EXPECT_THAT(message, HasSubstr(fileName.toStdString()));
  db.SetPassword(kPassword);
  db.Open();
  EXPECT_TRUE(db.Connected());
}

TEST(DatabaseTest, TruncatedFilesAreRefusedAndUntouched) {
  TScratch scratch;
  const QString original = MakeDatabaseWithOneAgent(scratch);
  const QByteArray whole = ReadBytes(original);
  const QString fileName = scratch.File("Cut.abs");
  // The sizes sit around the borders of the format: 72 is the whole header, and 88 adds the 16
  // bytes of the tag, the shortest length a sealed file can have. An empty file counts as damaged
  // too and is not taken for a new one to be filled.
  for (int size :
       {0, 1, 5, 8, 20, 63, 64, 71, 72, 87, 88, 100, static_cast<int>(whole.size()) - 1}) {
    SCOPED_TRACE(size);
    const QByteArray cut = whole.left(size);
    WriteBytes(fileName, cut);
    TDatabase db;
    const std::string message = ErrorOf([&] { OpenDb(db, fileName); });
    EXPECT_THAT(message, HasSubstr(fileName.toStdString()));
    // Below 88 bytes the length alone gives the damage away. From 88 on the header can be read and
    // the check under the key fails, which cannot tell a wrong password from a cut file. "damaged
    // file" is part of both messages, hence the longer text in the second case.
    if (size < 88)
      EXPECT_THAT(message, HasSubstr("damaged file"));
    else
      EXPECT_THAT(message, HasSubstr("wrong password or damaged file"));
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(ReadBytes(fileName), cut);
  }
}

TEST(DatabaseTest, CorruptFilesAreRefusedAndUntouched) {
  TScratch scratch;
  const QString original = MakeDatabaseWithOneAgent(scratch);
  const QByteArray whole = ReadBytes(original);
  const QString fileName = scratch.File("Corrupt.abs");
  // One byte to alter and the message it must lead to. The offsets follow the header: version at
  // 8, cost and salt from 12, subkey id from 40, nonce from 48, payload from 72, with the tag at
  // the very end.
  struct TCase {
    int offset;
    const char* expected;
  };
  // Version, limits (to other valid values), salt, subkey id, nonce, payload and tag.
  for (const TCase& c :
       {TCase{8, "unsupported Quenda database version"},
        TCase{12, "wrong password or damaged file"}, TCase{20, "invalid key-derivation settings"},
        TCase{30, "wrong password or damaged file"}, TCase{44, "wrong password or damaged file"},
        TCase{50, "wrong password or damaged file"}, TCase{72, "wrong password or damaged file"},
        TCase{static_cast<int>(whole.size()) / 2, "wrong password or damaged file"},
        TCase{static_cast<int>(whole.size()) - 1, "wrong password or damaged file"}}) {
    SCOPED_TRACE(c.offset);
    QByteArray bad = whole;
    // XOR with a value other than zero is certain to change the byte. At offset 12 flipping the
    // lowest bit keeps the limit within its valid range, so the settings are accepted and the
    // failure comes from the different key they give; 0x40 at offset 20 makes them invalid
    // instead.
    bad[c.offset] = static_cast<char>(bad[c.offset] ^ (c.offset == 12 ? 0x01 : 0x40));
    WriteBytes(fileName, bad);
    TDatabase db;
    const std::string message = ErrorOf([&] { OpenDb(db, fileName); });
    EXPECT_THAT(message, HasSubstr(c.expected));
    EXPECT_THAT(message, HasSubstr(fileName.toStdString()));
    EXPECT_EQ(ReadBytes(fileName), bad);
  }
}

TEST(DatabaseTest, FilesNotOursAreRefusedAndUntouched) {
  TScratch scratch;
  const QString fileName = scratch.File("Other.abs");
  // A plain SQLite database, a text file, a file of zeros.
  QByteArray sqliteFile("SQLite format 3");
  // QByteArray stops at the literal's terminator, so the NUL that ends SQLite's 16-byte signature
  // is added by hand. 15 + 1 + 4080 bytes make one 4096-byte page.
  sqliteFile.append('\0');
  sqliteFile.append(QByteArray(4080, '\x01'));
  for (const QByteArray& bytes : {sqliteFile, QByteArray("Nombre;CLABE;Ciudad\nAna;0123;Puebla\n"),
                                  QByteArray(4096, '\0'), QByteArray("Quenda")}) {
    WriteBytes(fileName, bytes);
    TDatabase db;
    const std::string message = ErrorOf([&] { OpenDb(db, fileName); });
    // These 6 bytes are the beginning of the 8-byte mark "QuendaDB", so the file is reported as
    // cut short rather than as foreign.
    if (bytes == "Quenda")
      EXPECT_THAT(message, HasSubstr("damaged file (truncated)"));
    else
      EXPECT_THAT(message, HasSubstr("not a Quenda database"));
    EXPECT_THAT(message, HasSubstr(fileName.toStdString()));
    EXPECT_EQ(ReadBytes(fileName), bytes);
  }
  // A folder where the file should be.
  const QString folder = scratch.File("Folder.abs");
  QDir().mkpath(folder);
  TDatabase db;
  EXPECT_THAT(ErrorOf([&] { OpenDb(db, folder); }), HasSubstr("not a Quenda database"));
  // A FIFO: refused at once, without waiting for a writer.
  const QString fifo = scratch.File("Fifo.abs");
  // Opening a FIFO for reading normally blocks until a writer appears, so without the check for a
  // regular file this test would hang instead of failing.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_THAT(ErrorOf([&] { OpenDb(db, fifo); }), HasSubstr("not a regular file"));
}

// A well-sealed file whose payload is hostile: the key is right, the content is not a database
// we can trust.
void SealWithPassword(const QString& fileName, const QByteArray& payload) {
  // libsodium has to be initialised before its other functions are used. The rest takes the path
  // of a real write: password to password key, that to the file key, then sealing and the atomic
  // write. OpenDb with the usual password therefore gets past the seal and meets the payload
  // itself.
  detail::InitSodium();
  const detail::TSealParams params = detail::NewParams(kQuickKeyCost);
  const QByteArray pw = kPassword.toUtf8();
  detail::TSecureBytes password(static_cast<std::size_t>(pw.size()));
  std::memcpy(password.Data(), pw.constData(), static_cast<std::size_t>(pw.size()));
  const detail::TSecureBytes key =
      detail::FileKey(detail::DeriveKey(password, params, fileName), params);
  const auto sealed = detail::Seal(reinterpret_cast<const unsigned char*>(payload.constData()),
                                   static_cast<std::size_t>(payload.size()), key, params);
  detail::WriteFileAtomically(fileName, sealed);
}

// A plain SQLite image built by SQL.
QByteArray ImageFromSql(const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_int64 size = 0;
  // With flags 0 SQLite returns a copy of the database in memory it allocated itself. The
  // QByteArray below copies it once more, so the buffer can be released with sqlite3_free and the
  // image outlives the connection.
  unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
  QByteArray image(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  sqlite3_free(data);
  sqlite3_close(db);
  return image;
}

// The payload checks run after decryption has succeeded, so each case is sealed under the right
// password. In order: bytes that are no database, a database with overwritten pages, one with a
// trigger, and a sound one whose table lacks fields.
TEST(DatabaseTest, HostileContentUnderTheRightKeyIsRefused) {
  TScratch scratch;
  const QString fileName = scratch.File("Hostile.abs");
  // One object serves all the cases: a refused open leaves it closed and ready for the next
  // attempt.
  TDatabase db;

  SealWithPassword(fileName, QByteArray("this is not an SQLite database at all, not at all...."));
  EXPECT_THAT(ErrorOf([&] { OpenDb(db, fileName); }), HasSubstr("damaged database contents"));

  QByteArray image = ImageFromSql(
      "CREATE TABLE Agente(Key INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT);"
      "INSERT INTO Agente(Nombre) VALUES ('a'),('b'),('c');");
  // SQLite pages are 4096 bytes by default, so a larger image is sure to have a second page to
  // damage.
  ASSERT_GT(image.size(), 4096);
  // Page 1, with SQLite's header and the schema, stays intact, so looking at the signature is not
  // enough to notice the damage. From byte 4196 every seventh byte up to the end is overwritten.
  QByteArray broken = image;
  for (int i = 4096 + 100; i < broken.size(); i += 7)
    broken[i] = '\x5a';  // smash page 2
  SealWithPassword(fileName, broken);
  EXPECT_THAT(ErrorOf([&] { OpenDb(db, fileName); }), HasSubstr("damaged database contents"));

  // This trigger would empty the table after every insert. The image is otherwise valid, so it has
  // to be refused for holding a trigger at all.
  SealWithPassword(fileName,
                   ImageFromSql("CREATE TABLE Agente(Key INTEGER PRIMARY KEY, Nombre TEXT);"
                                "CREATE TRIGGER t AFTER INSERT ON Agente BEGIN "
                                "DELETE FROM Agente; END;"));
  EXPECT_THAT(ErrorOf([&] { OpenDb(db, fileName); }), HasSubstr("triggers"));

  // A sound image opens, and a table that does not match the definition is refused by name.
  SealWithPassword(fileName, ImageFromSql("CREATE TABLE Agente(Key INTEGER PRIMARY KEY, "
                                          "Nombre TEXT);"));
  // The database opens because the contents are sound; fields are compared with the definition
  // only when a table is opened, so the error comes from agents.Open().
  OpenDb(db, fileName);
  TTable agents(db, AgenteDef());
  const std::string message = ErrorOf([&] { agents.Open(); });
  EXPECT_THAT(message, HasSubstr("Agente"));
  EXPECT_THAT(message, HasSubstr("CLABE"));
  EXPECT_FALSE(agents.Active());
}

TEST(DatabaseTest, PostIsDurableWithoutClose) {
  TScratch scratch;
  const QString fileName = scratch.File("Quenda.abs");
  TDatabase db;
  OpenDb(db, fileName);
  TTable agents(db, AgenteDef());
  agents.Open();
  AppendAgent(agents, "Durable");
  // Another reader of what is on disk right now, while the first still holds the file.
  const QString copy = scratch.File("Copy.abs");
  // The original stays locked by db, so a second TDatabase could not open it. The copy has a name
  // of its own and thus a lock of its own.
  ASSERT_TRUE(QFile::copy(fileName, copy));
  TDatabase second;
  OpenDb(second, copy);
  TTable copied(second, AgenteDef());
  copied.Open();
  ASSERT_EQ(copied.RecordCount(), 1);
  EXPECT_EQ(copied.AsString("Nombre"), "Durable");
}

TEST(DatabaseTest, ProgramKilledAfterPostLosesNothing) {
  TScratch scratch;
  const QString fileName = scratch.File("Quenda.abs");
  // The child does the writing and dies without any cleanup; the parent then opens the file as the
  // next run of the program would.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An exception must not leave this block, or the child would unwind into the test runner and
    // carry on as a second copy of it. _exit also skips destructors, so the scratch folder is
    // still there for the parent.
    try {
      TDatabase db;
      OpenDb(db, fileName);
      TTable agents(db, AgenteDef());
      agents.Open();
      AppendAgent(agents, "Sobreviviente");
      // This edit is never posted, so it must be gone afterwards while the record posted before it
      // stays.
      agents.Edit();
      agents.SetFieldValue("Nombre", "Never posted");
    } catch (...) {
      _exit(3);
    }
    // SIGKILL cannot be caught, so no destructor runs and the database is never closed. The line
    // after it is reached only if the signal could not be raised.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that ended by itself tells why through its exit code: 3 for an exception, 4 for having
  // outlived the signal.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  TDatabase db;
  OpenDb(db, fileName);  // the dead program's lock went with it
  TTable agents(db, AgenteDef());
  agents.Open();
  ASSERT_EQ(agents.RecordCount(), 1);
  EXPECT_EQ(agents.AsString("Nombre"), "Sobreviviente");
  // No temporary file was left behind.
  EXPECT_EQ(QFileInfo(fileName).dir().entryList(QDir::Files),
            QStringList({"Quenda.abs", "Quenda.abs.lock"}));
}

TEST(DatabaseTest, FailedCommitUndoesTheChangeAndKeepsTheEdit) {
  TScratch scratch;
  const QString folder = scratch.File("sub");
  QDir().mkpath(folder);
  const QString fileName = folder + "/Quenda.abs";
  TDatabase db;
  OpenDb(db, fileName);
  TTable agents(db, AgenteDef());
  agents.Open();
  AppendAgent(agents, "Primero");

  // The file is replaced through a temporary file in the same folder, so with the folder gone the
  // write fails at its first step. Unlike a folder without write permission, this also fails for
  // root.
  QDir(folder).removeRecursively();  // nowhere to write now
  agents.Append();
  agents.SetFieldValue("Nombre", "Segundo");
  const std::string message = ErrorOf([&] { agents.Post(); });
  EXPECT_THAT(message, HasSubstr(fileName.toStdString()));
  EXPECT_THAT(message, HasSubstr("cannot create a temporary file"));
  EXPECT_EQ(agents.State(), TDataSetState::dsInsert);  // the user can try again or cancel
  EXPECT_EQ(agents.AsString("Nombre"), "Segundo");
  // Counts the rows by direct SQL instead of through the table, whose view could hide a row left
  // over in memory.
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db.Handle(), "SELECT count(*) FROM Agente", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);  // memory holds what the file held
  // An unfinalized statement would keep SQLite from closing the connection in db.Close() below.
  sqlite3_finalize(stmt);

  // With the folder back, the same Post is repeated without typing anything again. The record gets
  // key 2, not 3, so the failed attempt used up no key.
  QDir().mkpath(folder);
  agents.Post();
  EXPECT_EQ(agents.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(agents.RecordCount(), 2);
  EXPECT_EQ(agents.AsInteger("Key"), 2);
  // The removed folder took the old file with it, so finding both records after reopening shows
  // that a write stores the whole database, not just the change.
  db.Close();
  OpenDb(db, fileName);
  TTable again(db, AgenteDef());
  again.Open();
  EXPECT_EQ(again.RecordCount(), 2);
}

TEST(DatabaseTest, SecondWriterIsRefused) {
  TScratch scratch;
  const QString fileName = MakeDatabaseWithOneAgent(scratch);
  TDatabase first;
  OpenDb(first, fileName);
  const QByteArray before = ReadBytes(fileName);
  TDatabase second;
  // Both objects live in one process, so the lock has to hold between two opens of the file and
  // not merely between processes.
  const std::string message = ErrorOf([&] { OpenDb(second, fileName); });
  EXPECT_THAT(message, HasSubstr("already open"));
  EXPECT_THAT(message, HasSubstr(fileName.toStdString()));
  EXPECT_FALSE(second.Connected());
  EXPECT_EQ(ReadBytes(fileName), before);
  // Close gives up the lock, and the object refused before can then open the file.
  first.Close();
  OpenDb(second, fileName);
  EXPECT_TRUE(second.Connected());
}

TEST(DatabaseTest, FileNameCannotChangeWhileOpen) {
  TScratch scratch;
  TDatabase db;
  OpenDb(db, scratch.File("A.abs"));
  // The name is checked again afterwards because a refused change must leave the old one in place.
  EXPECT_THROW(db.SetDatabaseFileName(scratch.File("B.abs")), EDatabaseError);
  EXPECT_EQ(db.DatabaseFileName(), scratch.File("A.abs"));
  EXPECT_THROW(TDatabase().Open(), EDatabaseError);  // no file name
}

}  // namespace
}  // namespace quenda::db::testing
