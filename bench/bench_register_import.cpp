// What a lender moving to the register waits for: `quenda-register import` of a book of 100,000
// loans (10,000 agents, 100,000 clients), against the floor of writing the same rows to a plain
// SQLite file with the same tables and indexes in one transaction. The import's time holds
// reading and checking the CSV file, matching names, the three tables' bulk writes and the
// three sealed commits; the one key derivation of opening the register is measured apart
// (BM_OpenNewRegister), as it does not grow with the book.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "loan_register/register_csv_columns.h"
#include "loan_register/register_import.h"
#include "platform/csv/csv_writer.h"

namespace {

using namespace quenda::loan_register;

constexpr int kAgents = 10000;
constexpr int kLoans = 100000;  // one per client
const QString kPassword = QStringLiteral("20261215");

// One row of the book: an agent's values, then a client's, then a loan's.
std::vector<QString> BookRow(int i) {
  const int agent = i % kAgents;
  return {QStringLiteral("Agente %1").arg(agent),
          QStringLiteral("0021807000%1").arg(agent, 8, 10, QLatin1Char('0')),
          QStringLiteral("Guadalajara"),
          QStringLiteral("Préstamos %1 S.A.").arg(agent),
          QStringLiteral("Su crédito, hoy"),
          QStringLiteral("Cliente %1").arg(i),
          QStringLiteral("33%1").arg(i, 8, 10, QLatin1Char('0')),
          QStringLiteral("Av. Juárez %1, Zapopan").arg(i),
          QDate(2026, 1, 1).addDays(i % 365).toString(Qt::ISODate),
          QString::number(1000 + i % 50000),
          QStringLiteral("2.5")};
}

QString WriteBook(const QTemporaryDir& dir) {
  QByteArray text;
  std::vector<quenda::csv::TCsvCell> header;
  for (const char* name : kCsvColumnNames)
    header.push_back({QString::fromLatin1(name), false});
  text += quenda::csv::CsvLine(header);
  for (int i = 0; i < kLoans; ++i) {
    std::vector<quenda::csv::TCsvCell> cells;
    for (const QString& value : BookRow(i))
      cells.push_back({value, true});
    text += quenda::csv::CsvLine(cells);
  }
  const QString path = dir.filePath("book.csv");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    throw std::runtime_error("cannot write the book");
  return path;
}

void BM_ImportRegisterCsv(benchmark::State& state) {
  QTemporaryDir books;
  const QString book = WriteBook(books);
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    {
      TLoanStore store;
      store.Open(dir.path(), kPassword);
      state.ResumeTiming();
      const TImportCounts counts = ImportRegisterCsv(store, book, true);
      benchmark::DoNotOptimize(counts);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLoans);
}
BENCHMARK(BM_ImportRegisterCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenNewRegister(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir dir;
    TLoanStore store;
    store.Open(dir.path(), kPassword);
  }
}
BENCHMARK(BM_OpenNewRegister)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

void BindText(sqlite3_stmt* stmt, int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The floor: the same rows (agents once each) into a plain SQLite file with the register's
// tables and indexes, one transaction, committed to disk.
void BM_PlainSqliteInsert(benchmark::State& state) {
  std::vector<std::vector<QString>> rows;
  for (int i = 0; i < kLoans; ++i)
    rows.push_back(BookRow(i));
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath("plain.sqlite"));
    state.ResumeTiming();
    sqlite3* db = nullptr;
    sqlite3_open(file.constData(), &db);
    Exec(db,
         "CREATE TABLE Agente (Key INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT, CLABE TEXT, "
         "Ciudad TEXT, Empresa TEXT, Slogan TEXT);"
         "CREATE TABLE Clientes (Key INTEGER, Id INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT, "
         "Movil TEXT, Direccion TEXT);"
         "CREATE INDEX \"Clientes.ByKey\" ON Clientes (Key);"
         "CREATE TABLE Prestamos (Id INTEGER, FechaInicial TEXT, Capital INTEGER, Interes REAL);"
         "CREATE INDEX \"Prestamos.ById\" ON Prestamos (Id);"
         "BEGIN");
    sqlite3_stmt* agent = nullptr;
    sqlite3_stmt* client = nullptr;
    sqlite3_stmt* loan = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Agente (Nombre, CLABE, Ciudad, Empresa, Slogan) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)",
                       -1, &agent, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO Clientes (Nombre, Movil, Direccion, Key) "
                       "VALUES (?1, ?2, ?3, ?4)",
                       -1, &client, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO Prestamos (FechaInicial, Capital, Interes, Id) "
                       "VALUES (?1, ?2, ?3, ?4)",
                       -1, &loan, nullptr);
    for (int i = 0; i < kLoans; ++i) {
      const std::vector<QString>& row = rows[static_cast<std::size_t>(i)];
      if (i < kAgents) {
        for (int c = ccAgent; c <= ccSlogan; ++c)
          BindText(agent, c + 1, row[static_cast<std::size_t>(c)]);
        sqlite3_step(agent);
        sqlite3_reset(agent);
      }
      for (int c = ccClient; c <= ccAddress; ++c)
        BindText(client, c - ccClient + 1, row[static_cast<std::size_t>(c)]);
      sqlite3_bind_int(client, 4, i % kAgents + 1);
      sqlite3_step(client);
      sqlite3_reset(client);
      BindText(loan, 1, row[ccDate]);
      sqlite3_bind_int(loan, 2, row[ccCapital].toInt());
      sqlite3_bind_double(loan, 3, row[ccRate].toDouble());
      sqlite3_bind_int(loan, 4, i + 1);
      sqlite3_step(loan);
      sqlite3_reset(loan);
    }
    sqlite3_finalize(agent);
    sqlite3_finalize(client);
    sqlite3_finalize(loan);
    Exec(db, "COMMIT");
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * kLoans);
}
BENCHMARK(BM_PlainSqliteInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
