// Fuzz targets of platform/db (see database.cmake). Both must end every input in either a
// database that works or a clean EDatabaseError, never a crash, and a refused file must keep
// its bytes.
//
// QUENDA_FUZZ_WRITE_SEEDS=DIR writes this target's seed files into DIR and exits; the files in
// fuzz/seeds/fuzz_database*/ were made so.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/db/database.h"
#include "platform/db/sealed_file.h"
#include "platform/db/table.h"

using namespace quenda::db;

namespace {

const char kPassword[] = "12345678";

TTableDef AgenteDef() {
  return {"Agente",
          {{"Key", TFieldType::ftAutoInc, 0},
           {"Nombre", TFieldType::ftString, 125},
           {"CLABE", TFieldType::ftString, 100},
           {"Ciudad", TFieldType::ftString, 200},
           {"Empresa", TFieldType::ftString, 125},
           {"Slogan", TFieldType::ftString, 125}},
          {}};
}
TTableDef ClientesDef() {
  return {"Clientes",
          {{"Id", TFieldType::ftAutoInc, 0},
           {"Key", TFieldType::ftInteger, 0},
           {"Nombre", TFieldType::ftString, 125},
           {"Movil", TFieldType::ftString, 40},
           {"Direccion", TFieldType::ftString, 200}},
          {{"ByKey", "Key"}}};
}
TTableDef PrestamosDef() {
  return {"Prestamos",
          {{"Id", TFieldType::ftInteger, 0},
           {"FechaInicial", TFieldType::ftDate, 0},
           {"Capital", TFieldType::ftInteger, 0},
           {"Interes", TFieldType::ftFloat, 0}},
          {{"ById", "Id"}}};
}

QString g_fileName;
bool g_verbose = false;  // QUENDA_FUZZ_VERBOSE=1 prints why each input was refused

// The cheapest settings a file may carry, with a fixed salt: derived once.
constexpr TKeyCost kFuzzKeyCost{detail::kMinOpsLimit, detail::kMinMemLimit};

// The salt bytes count 0, 1, 2 and so on, so every file SealImage makes carries the same
// parameters, and the one key FuzzKey holds fits them all.
const detail::TSealParams& FuzzParams() {
  static const detail::TSealParams params = [] {
    detail::TSealParams p;
    for (std::size_t i = 0; i < p.Salt.size(); ++i)
      p.Salt[i] = static_cast<unsigned char>(i);
    p.Cost = kFuzzKeyCost;
    p.SubkeyId = 1;
    return p;
  }();
  return params;
}

// Deriving a key from a password is slow by design, so the static keeps the result for later
// inputs. The parameters go into both steps: DeriveKey works on the password, and FileKey turns
// its result into the key Seal takes.
const detail::TSecureBytes& FuzzKey() {
  static const detail::TSecureBytes key = [] {
    detail::InitSodium();
    detail::TSecureBytes password(std::strlen(kPassword));
    std::memcpy(password.Data(), kPassword, password.Size());
    return detail::FileKey(detail::DeriveKey(password, FuzzParams(), QStringLiteral("fuzz")),
                           FuzzParams());
  }();
  return key;
}

std::vector<unsigned char> SealImage(const uint8_t* data, size_t size) {
  return detail::Seal(data, size, FuzzKey(), FuzzParams());
}

// A file that cannot be opened reads as empty, so in OpenAndUse a database file that vanished
// during a refusal differs from an input that had bytes.
QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mode "wb" truncates, so a short input leaves no tail of a longer one before it. A failed write
// aborts, because the database would otherwise be tested on bytes other than the input's.
void WriteAll(const QString& fileName, const unsigned char* data, size_t size) {
  FILE* f = std::fopen(QFile::encodeName(fileName).constData(), "wb");
  if (f == nullptr)
    abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size)
    abort();
  std::fclose(f);
}

// Uses an opened table the way the loan register does.
void Exercise(TTable& table, const QString& indexField) {
  table.Open();
  // SQLite lets a column hold a value of another type than the declared one, so each field goes
  // through all four conversions, Nombre as a date included.
  for (table.First(); !table.Eof(); table.Next())
    for (const TFieldDef& field : table.Definition().Fields) {
      (void)table.AsString(field.Name);
      (void)table.AsInteger(field.Name);
      (void)table.AsFloat(field.Name);
      (void)table.AsDate(field.Name);
    }
  // Stays 7 only for a table without an index. Agente is the one such table here and has no
  // ftInteger field, so the value is not written there.
  int key = 7;
  if (!table.Definition().Indexes.empty()) {
    table.SetIndexName(table.Definition().Indexes.front().Name);
    table.First();
    // Taking the bounds from a stored record gives the range something to match. In the seed image
    // the first client has Key 1, and the range 1 to 1 keeps two of the three clients.
    key = table.AsInteger(indexField);
    table.SetRangeStart(key);
    table.SetRangeEnd(key);
    table.ApplyRange();
    (void)table.RecordCount();
  }
  table.Append();
  for (const TFieldDef& field : table.Definition().Fields) {
    switch (field.Type) {
      case TFieldType::ftAutoInc:
        break;
      case TFieldType::ftInteger:
        table.SetFieldValue(field.Name, key);  // the new record stays in the range
        break;
      case TFieldType::ftFloat:
        table.SetFieldValue(field.Name, 2.5);
        break;
      case TFieldType::ftString:
        table.SetFieldValue(field.Name, QStringLiteral("fuzz"));
        break;
      case TFieldType::ftDate:
        table.SetFieldValue(field.Name, QDate(2026, 12, 15));
        break;
    }
  }
  table.Post();
  table.Delete();
  table.Refresh();
}

// `fileBytes` must be exactly what was just written to g_fileName, since a refusal is checked by
// comparing the file with it. Only EDatabaseError counts as a clean answer; another exception
// leaves the target and ends the run as a crash.
void OpenAndUse(const QByteArray& fileBytes) {
  TDatabase db;
  db.SetDatabaseFileName(g_fileName);
  db.SetKeyring(std::make_shared<TKeyring>(QString::fromLatin1(kPassword), kFuzzKeyCost));
  try {
    db.Open();
  } catch (const EDatabaseError& e) {
    if (g_verbose)
      std::fprintf(stderr, "refused: %s\n", e.what());
    if (ReadAll(g_fileName) != fileBytes) {
      std::fprintf(stderr, "a refused database file was changed\n");
      abort();
    }
    return;
  }
  TTable agents(db, AgenteDef());
  TTable clients(db, ClientesDef());
  TTable loans(db, PrestamosDef());
  // Each table has its own try block, so a damaged table that is refused does not keep the others
  // from being used.
  try {
    Exercise(agents, {});
  } catch (const EDatabaseError& e) {
    if (g_verbose)
      std::fprintf(stderr, "table refused: %s\n", e.what());
  }
  try {
    Exercise(clients, QStringLiteral("Key"));
  } catch (const EDatabaseError& e) {
    if (g_verbose)
      std::fprintf(stderr, "table refused: %s\n", e.what());
  }
  try {
    Exercise(loans, QStringLiteral("Id"));
  } catch (const EDatabaseError& e) {
    if (g_verbose)
      std::fprintf(stderr, "table refused: %s\n", e.what());
  }
}

// A small database of the three tables, as plain SQLite image.
QByteArray SeedImage() {
  // The page size has to be set before the first table, because SQLite fixes it when the database
  // gets its first content. The index names join table and index name as in the definitions above,
  // "Clientes.ByKey" for one. The loans carry the client Ids 1, 1 and 3, so client 2 has none.
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "PRAGMA page_size = 512;"
               "CREATE TABLE \"Agente\" (\"Key\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Nombre\" "
               "TEXT, \"CLABE\" TEXT, \"Ciudad\" TEXT, \"Empresa\" TEXT, \"Slogan\" TEXT);"
               "INSERT INTO Agente(Nombre, CLABE, Ciudad, Empresa, Slogan) VALUES "
               "('Ana', '012180001234567891', 'Oaxaca', 'Quenda', 'Pronto'),"
               "('Beto', '002180009876543210', 'Puebla', 'Quenda', 'Siempre');"
               "CREATE TABLE \"Clientes\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Key\" "
               "INTEGER, \"Nombre\" TEXT, \"Movil\" TEXT, \"Direccion\" TEXT);"
               "CREATE INDEX \"Clientes.ByKey\" ON \"Clientes\" (\"Key\");"
               "INSERT INTO Clientes(Key, Nombre, Movil, Direccion) VALUES "
               "(1, 'Carla', '555-0101', 'Calle 1'), (1, 'Dario', '555-0102', 'Calle 2'),"
               "(2, 'Elena', '555-0103', 'Calle 3');"
               "CREATE TABLE \"Prestamos\" (\"Id\" INTEGER, \"FechaInicial\" TEXT, \"Capital\" "
               "INTEGER, \"Interes\" REAL);"
               "CREATE INDEX \"Prestamos.ById\" ON \"Prestamos\" (\"Id\");"
               "INSERT INTO Prestamos VALUES (1, '2026-12-15', 15000, 2.5),"
               "(1, '2027-01-31', 8000, 3.0), (3, '2026-06-01', 20000, 1.75);",
               nullptr, nullptr, nullptr);
  sqlite3_int64 size = 0;
  // With flags 0 SQLite returns a buffer the caller owns. QByteArray copies it, so it can be freed
  // before the image is returned.
  unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
  QByteArray image(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  sqlite3_free(data);
  sqlite3_close(db);
  return image;
}

void WriteSeeds(const QString& dir) {
  QDir().mkpath(dir);
  const QByteArray image = SeedImage();
#ifdef QUENDA_FUZZ_DATABASE_IMAGE
  WriteAll(dir + "/three_tables.sqlite", reinterpret_cast<const unsigned char*>(image.constData()),
           image.size());
#else
  const auto sealed =
      SealImage(reinterpret_cast<const unsigned char*>(image.constData()), image.size());
  WriteAll(dir + "/three_tables.abs", sealed.data(), sealed.size());
  // A proper seal around zero bytes gives the fuzzer a start where the file is well sealed but
  // holds no SQLite image.
  const auto empty = SealImage(nullptr, 0);
  WriteAll(dir + "/empty_payload.abs", empty.data(), empty.size());
#endif
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  detail::InitSodium();
  if (const char* seeds = getenv("QUENDA_FUZZ_WRITE_SEEDS")) {
    WriteSeeds(QString::fromLocal8Bit(seeds));
    // Leaves before the scratch folder is made, so writing seeds has nothing to clean up.
    std::exit(0);
  }
  g_verbose = getenv("QUENDA_FUZZ_VERBOSE") != nullptr;
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  // mkdtemp replaces the X's in place, so `pattern` then holds the real folder name, and runs side
  // by side do not share a file.
  QByteArray pattern = QByteArray(base) + "/quenda-fuzz-db-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    abort();
  g_fileName = QFile::decodeName(pattern) + QStringLiteral("/fuzz.abs");
  // g_fileName is constructed before this handler is registered, so the handler runs before its
  // destructor and can still read it. abort() skips exit handlers, so after a finding the folder
  // and its last input stay.
  std::atexit([] { QDir(QFileInfo(g_fileName).absolutePath()).removeRecursively(); });
  return 0;
}

// In the image build the input is a plain SQLite image that gets sealed here, so changed bytes
// reach SQLite instead of failing at the seal. In the other build the input is the sealed file
// itself, which tests the unsealing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef QUENDA_FUZZ_DATABASE_IMAGE
  // Inputs over 1,048,576 bytes are skipped; returning -1 tells libFuzzer to keep them out of the
  // corpus.
  if (size > (1u << 20))
    return -1;
  const auto sealed = SealImage(data, size);
  WriteAll(g_fileName, sealed.data(), sealed.size());
  OpenAndUse(QByteArray(reinterpret_cast<const char*>(sealed.data()),
                        static_cast<qsizetype>(sealed.size())));
#else
  WriteAll(g_fileName, data, size);
  OpenAndUse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
#endif
  return 0;
}
