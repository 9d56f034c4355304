// What the loan register pays for its databases: opening one at start, every Post, and a
// click in the agents grid that re-applies the clients range.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdint>
#include <memory>

#include "bench/clients_table.h"
#include "platform/db/database.h"
#include "platform/db/keyring.h"
#include "platform/db/table.h"

namespace {

using namespace quenda::db;

using quenda::bench::ClientesDef;
const QString& kPassword = quenda::bench::kBenchPassword;

void OpenDb(TDatabase& db, const QString& fileName) {
  db.SetDatabaseFileName(fileName);
  db.SetPassword(kPassword);
  db.Open();
}

// A clients file of `count` records spread over 50 agents.
QString MakeClients(const QTemporaryDir& dir, int count) {
  const QString fileName = dir.filePath("Ferlo.abs");
  TDatabase db;
  OpenDb(db, fileName);
  TTable clients(db, ClientesDef());
  clients.Open();
  for (int i = 0; i < count; ++i) {
    clients.Append();
    clients.SetFieldValue("Key", i % 50 + 1);
    clients.SetFieldValue("Nombre", QStringLiteral("Cliente %1").arg(i));
    clients.SetFieldValue("Movil", QStringLiteral("555-%1").arg(i, 4, 10, QLatin1Char('0')));
    clients.SetFieldValue("Direccion", QStringLiteral("Calle %1, Oaxaca").arg(i));
    clients.Post();
  }
  return fileName;
}

void BM_OpenDatabase(benchmark::State& state) {
  QTemporaryDir dir;
  const QString fileName = MakeClients(dir, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TDatabase db;
    OpenDb(db, fileName);
    TTable clients(db, ClientesDef());
    clients.Open();
    benchmark::DoNotOptimize(clients.RecordCount());
  }
}
BENCHMARK(BM_OpenDatabase)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

// A clients database of `count` records, open.
struct TOpenClients {
  explicit TOpenClients(int count) : fileName(MakeClients(dir, count)), clients(db, ClientesDef()) {
    OpenDb(db, fileName);
    clients.Open();
  }
  QTemporaryDir dir;
  QString fileName;
  TDatabase db;
  TTable clients;
};

void BM_PostRecord(benchmark::State& state) {
  TOpenClients open(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    open.clients.Edit();
    open.clients.SetFieldValue("Movil", QString::number(++n));
    open.clients.Post();
  }
}
BENCHMARK(BM_PostRecord)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ApplyRange(benchmark::State& state) {
  TOpenClients open(static_cast<int>(state.range(0)));
  open.clients.SetIndexName("ByKey");
  int key = 0;
  for (auto _ : state) {
    key = key % 50 + 1;
    open.clients.SetRangeStart(key);
    open.clients.SetRangeEnd(key);
    open.clients.ApplyRange();
    benchmark::DoNotOptimize(open.clients.AsInteger("Id"));
  }
}
BENCHMARK(BM_ApplyRange)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The register's start-up: its three files opened with one password. Each file gets a keyring
// of its own at `cost` (what every file paid before the password key was shared: an Argon2id
// derivation each), or the three share one (one derivation, a subkey per file).
void OpenThree(const QTemporaryDir& dir, const TKeyCost& cost, bool shareKeyring) {
  const auto shared = std::make_shared<TKeyring>(kPassword, cost);
  TDatabase databases[3];
  const char* files[3] = {"Quenda.abs", "Ferlo.abs", "ZUR4.abs"};
  for (int i = 0; i < 3; ++i) {
    databases[i].SetDatabaseFileName(dir.filePath(files[i]));
    databases[i].SetKeyring(shareKeyring ? shared : std::make_shared<TKeyring>(kPassword, cost));
    databases[i].Open();
    TTable clients(databases[i], ClientesDef());
    clients.Open();
    benchmark::DoNotOptimize(clients.RecordCount());
  }
}

void ThreeFileStartup(benchmark::State& state, const TKeyCost& cost, bool shareKeyring) {
  QTemporaryDir dir;
  OpenThree(dir, cost, shareKeyring);  // creates them
  for (auto _ : state)
    OpenThree(dir, cost, shareKeyring);
}

// Before: a key of its own per file at 2 passes / 64 MiB (libsodium's INTERACTIVE).
void BM_ThreeFileStartupBefore(benchmark::State& state) {
  ThreeFileStartup(state, TKeyCost{2, std::uint64_t{64} << 20}, false);
}
BENCHMARK(BM_ThreeFileStartupBefore)->Iterations(5)->Unit(benchmark::kMillisecond);

// Now: one derivation at the files' cost for the three.
void BM_ThreeFileStartupNow(benchmark::State& state) {
  ThreeFileStartup(state, kFileKeyCost, true);
}
BENCHMARK(BM_ThreeFileStartupNow)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
