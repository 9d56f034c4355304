// The register's two back ends side by side: posts per second (a new client posted) and range
// switches per second (a click on an agent re-applying the clients range), with one client and
// with four at once, on the sealed file and on PostgreSQL (the server of
// scripts/test-postgres.sh, which make bench starts).
//
// The sealed file admits one writer: four posting clients each post to a register file of their
// own (four offices apart), while on the server the four share one database. Four clients
// switching ranges read one file (readers take no lock) or the one database.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "bench/clients_table.h"
#include "platform/db/database.h"
#include "platform/db/keyring.h"
#include "platform/db/table.h"
#include "testing/test_postgres.h"

namespace {

using namespace quenda::db;

using quenda::bench::ClientesDef;
const QString& kPassword = quenda::bench::kBenchPassword;
constexpr int kClients = 1000;
constexpr int kAgents = 50;

// Where the benchmarks' register lies: a sealed file to copy, and a database on the server.
struct TRegisters {
  QTemporaryDir folder;
  QString file;
  std::optional<quenda::testing::TTestServer> server;
  std::unique_ptr<quenda::testing::TTestDatabase> database;
  QString serverProblem;
};

TRegisters* registers = nullptr;

void Fill(TDatabase& db) {
  TTable clients(db, ClientesDef());
  clients.Open();
  std::vector<std::vector<QVariant>> records;
  for (int i = 0; i < kClients; ++i)
    records.push_back({i % kAgents + 1, QStringLiteral("Cliente %1").arg(i),
                       QStringLiteral("555-%1").arg(i, 4, 10, QLatin1Char('0')),
                       QStringLiteral("Calle %1, Oaxaca").arg(i)});
  clients.AppendRecords({"Key", "Nombre", "Movil", "Direccion"}, records);
}

enum class TBackEnd { SealedFile, PostgreSQL };

// Opens the register as one client does; false (and the benchmark skipped) without a server.
bool Open(benchmark::State& state, TBackEnd backEnd, TDatabase& db, bool ownFile,
          QTemporaryDir& own) {
  if (backEnd == TBackEnd::PostgreSQL) {
    if (!registers->database) {
      const std::string problem = registers->serverProblem.toStdString();
      state.SkipWithError(problem.c_str());
      return false;
    }
    db.SetServerUrl(registers->database->Url(), registers->server->Password);
  } else {
    QString file = registers->file;
    if (ownFile) {
      file = own.filePath("Ferlo.abs");
      QFile::copy(registers->file, file);
    } else {
      db.SetReadOnly(true);
    }
    db.SetDatabaseFileName(file);
    db.SetPassword(kPassword);
  }
  db.Open();
  return true;
}

void BM_Posts(benchmark::State& state, TBackEnd backEnd) {
  QTemporaryDir own;
  TDatabase db;
  if (!Open(state, backEnd, db, true, own))
    return;
  TTable clients(db, ClientesDef());
  clients.Open();
  int n = 0;
  for (auto _ : state) {
    clients.Append();
    clients.SetFieldValue("Key", n % kAgents + 1);
    clients.SetFieldValue("Nombre", QStringLiteral("Nuevo %1").arg(n++));
    clients.Post();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RangeSwitches(benchmark::State& state, TBackEnd backEnd) {
  QTemporaryDir own;
  TDatabase db;
  if (!Open(state, backEnd, db, false, own))
    return;
  TTable clients(db, ClientesDef());
  clients.SetIndexName("ByKey");
  clients.Open();
  int agent = state.thread_index();
  for (auto _ : state) {
    agent = agent % kAgents + 1;
    clients.SetRangeStart(agent);
    clients.SetRangeEnd(agent);
    clients.ApplyRange();
    benchmark::DoNotOptimize(clients.RecordCount());
  }
  state.SetItemsProcessed(state.iterations());
}

// Real time: four clients at once are judged by the wall clock, as the offices see it.
BENCHMARK_CAPTURE(BM_Posts, SealedFile, TBackEnd::SealedFile)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Posts, PostgreSQL, TBackEnd::PostgreSQL)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RangeSwitches, SealedFile, TBackEnd::SealedFile)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RangeSwitches, PostgreSQL, TBackEnd::PostgreSQL)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRegisters made;
  registers = &made;
  made.file = made.folder.filePath("Ferlo.abs");
  {
    TDatabase db;
    db.SetDatabaseFileName(made.file);
    db.SetPassword(kPassword);
    db.Open();
    Fill(db);
  }
  made.server = quenda::testing::FindTestServer(&made.serverProblem);
  if (made.server) {
    made.database = std::make_unique<quenda::testing::TTestDatabase>(*made.server);
    TDatabase db;
    db.SetServerUrl(made.database->Url(), made.server->Password);
    db.Open();
    Fill(db);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
