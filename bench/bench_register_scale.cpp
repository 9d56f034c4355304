// The loan register at a lender's scale: 10,000 agents, 100,000 clients and 100,000 loans (and a
// tenth of that, to see how each cost grows). Opening the three files with their tables (the key
// derivation included: BM_ThreeFileStartupNow of bench_database is that part), a move in the
// agents grid and in the clients grid (the range of the grid below applied again, as the
// window's clicks do), and posting a loan (sealing and syncing the whole loans file).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

#include "loan_register/loan_tables.h"
#include "loan_register/register_records.h"

namespace {

using namespace quenda::loan_register;

constexpr char kPassword[] = "48151623";

// A register of `agents` agents with ten clients each and one loan a client, made once per size
// and run through the bulk appends.
const QTemporaryDir& Register(int agents) {
  static std::map<int, std::unique_ptr<QTemporaryDir>> registers;
  std::unique_ptr<QTemporaryDir>& folder = registers[agents];
  if (!folder) {
    folder = std::make_unique<QTemporaryDir>();
    TLoanStore store;
    store.Open(folder->path(), kPassword);
    std::vector<TAgentRecord> agentRecords;
    for (int agent = 1; agent <= agents; ++agent) {
      agentRecords.push_back({QString("Agente %1").arg(agent), "002180700012345678", "Guadalajara",
                              "Dulvo", "Prestamos"});
    }
    AddAgents(store, agentRecords);
    // A new register numbers its agents and clients from 1.
    std::vector<TClientRecord> clientRecords;
    std::vector<TLoanRecord> loanRecords;
    for (int client = 1; client <= agents * 10; ++client) {
      clientRecords.push_back({(client - 1) / 10 + 1, QString("Cliente %1 Pérez").arg(client),
                               "33 1234 5678", "Centro"});
      loanRecords.push_back({client, QDate(2026, 1, 1).addDays(client % 365), 1000 + client, 2.5});
    }
    AddClients(store, clientRecords);
    AddLoans(store, loanRecords);
  }
  return *folder;
}

// Shows only the records of `table` whose indexed field holds `value`, as a grid below another.
void ShowOnly(quenda::db::TTable& table, const char* index, int value) {
  table.SetIndexName(index);
  table.SetRangeStart(value);
  table.SetRangeEnd(value);
  table.ApplyRange();
}

void BM_OpenRegister(benchmark::State& state) {
  const QTemporaryDir& folder = Register(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TLoanStore store;
    store.Open(folder.path(), kPassword);
  }
}
BENCHMARK(BM_OpenRegister)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The current agent's clients and the first one's loans, as a click in the agents grid shows
// them.
void ShowClientsAndLoans(TLoanStore& store) {
  ShowOnly(store.tClientes, "ByKey", store.tAgente.AsInteger("Key"));
  ShowOnly(store.tPrestamos, "ById", store.tClientes.AsInteger("Id"));
}

// The register opened as the window opens it: the indexes selected, the first agent shown.
void OpenAsTheWindow(TLoanStore& store, int agents) {
  store.Open(Register(agents).path(), kPassword);
  ShowClientsAndLoans(store);
}

// A click on another agent.
void BM_MoveToAnotherAgent(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  TLoanStore store;
  OpenAsTheWindow(store, agents);
  int agent = 0;
  for (auto _ : state) {
    agent = (agent + 7919) % agents;
    store.tAgente.SetRecNo(agent);
    ShowClientsAndLoans(store);
  }
}
BENCHMARK(BM_MoveToAnotherAgent)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A click on another client of the agent shown: its loans.
void BM_MoveToAnotherClient(benchmark::State& state) {
  TLoanStore store;
  OpenAsTheWindow(store, static_cast<int>(state.range(0)));
  int client = 0;
  for (auto _ : state) {
    client = (client + 1) % store.tClientes.RecordCount();
    store.tClientes.SetRecNo(client);
    ShowOnly(store.tPrestamos, "ById", store.tClientes.AsInteger("Id"));
  }
}
BENCHMARK(BM_MoveToAnotherClient)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A new loan for the client shown, posted as the navigator posts it.
void BM_PostLoan(benchmark::State& state) {
  TLoanStore store;
  OpenAsTheWindow(store, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    AddLoan(store, {store.tClientes.AsInteger("Id"), QDate(2026, 12, 18), 15000, 2.5});
  }
}
BENCHMARK(BM_PostLoan)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
