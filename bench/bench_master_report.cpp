// The Master Report: building the fourteen pages of one loan into a preview document, and
// quenda-report --all over registers of 10, 1,000 and 10,000 loans (loans per second, which
// should not fall as the register grows, the processor time a loan, and the program's peak
// memory, which should stay flat).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>

#include "bench/gui_benchmark_main.h"
#include "loan_register/demo_data.h"
#include "loan_register/loan_tables.h"
#include "loan_register/register_records.h"
#include "preview/document/preview_document.h"
#include "report_window/report/master_report.h"
#include "report_window/report/report_dates.h"

// POSIX leaves this declaration to the program; posix_spawn below hands it to the child, which is
// how the password set by setenv gets there.
extern char** environ;

namespace {

using namespace quenda;

// Creates the registers and is also given to the spawned program, so both sides must use this one
// value.
constexpr char kPassword[] = "48151623";

void BM_BuildMasterReport(benchmark::State& state) {
  preview::TPreviewDocument document;
  report::TMasterReport masterReport(document);
  report::TMasterReportData data;
  data.ClientName = "Ana López";
  data.AgentName = "Dulvo Rova";
  data.AgentCity = "Guadalajara";
  data.AgentCLABE = "002180700012345678";
  data.StartDate = report::StartDateText(QDate(2026, 1, 31));
  data.Installment = "946";
  data.Picture = QImage(240, 160, QImage::Format_RGB32);
  // A new QImage has uninitialised pixels, so it is filled before use.
  data.Picture.fill(QColor(48, 144, 207));
  masterReport.SetData(data);
  for (auto _ : state) {
    masterReport.GeneratePages();
    // Every pass generates into the same document, so this also checks that pages are replaced: a
    // second pass that appended would give 28 and stop the run.
    if (document.TotalPages() != 14) {
      state.SkipWithError("the report did not have 14 pages");
      break;
    }
  }
  // The counter is multiplied by the iterations and divided by the time: 100 passes in 2 s give 14
  // * 100 / 2 = 700 pages/s.
  state.counters["pages/s"] = benchmark::Counter(14, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildMasterReport)->Unit(benchmark::kMillisecond);

// A register of `loans` loans of 100 clients under 10 agents, made once per size and run.
const QTemporaryDir& Register(int loans) {
  // Static, so each folder lasts until the program exits and is then deleted by its QTemporaryDir.
  // A size seen for the first time gets a null pointer from operator[], which triggers the filling
  // below.
  static std::map<int, std::unique_ptr<QTemporaryDir>> registers;
  std::unique_ptr<QTemporaryDir>& folder = registers[loans];
  if (!folder) {
    folder = std::make_unique<QTemporaryDir>();
    // Local to this block, so the store is destroyed before the caller starts another program on
    // the folder.
    loan_register::TLoanStore store;
    store.Open(folder->path(), kPassword);
    loan_register::WriteDemoPicture(folder->path());
    std::vector<int> clients;
    for (int agent = 1; agent <= 10; ++agent) {
      const int key = AddAgent(store, {QString("Agente %1").arg(agent), "002180700012345678",
                                       "Guadalajara", "Dulvo", "Prestamos"});
      for (int client = 1; client <= 10; ++client) {
        clients.push_back(AddClient(
            store, {key, QString("Cliente %1-%2 Pérez").arg(agent).arg(client), "33", "Centro"}));
      }
    }
    std::vector<loan_register::TLoanRecord> records;
    // Loans go round the 100 clients in order: loan 100 returns to the first client, and a
    // register of 10 loans uses just the first agent's clients. Each loan starts a day later and
    // is larger by 1 than the one before.
    for (int loan = 0; loan < loans; ++loan) {
      records.push_back({clients[static_cast<std::size_t>(loan) % clients.size()],
                         QDate(2026, 1, 1).addDays(loan), 1000 + loan, 2.5});
    }
    AddLoans(store, records);
  }
  return *folder;
}

void BM_ReportAllLoans(benchmark::State& state) {
  const int loans = static_cast<int>(state.range(0));
  // Filled before the loop, so making the register is not timed.
  const QTemporaryDir& folder = Register(loans);
  // QUENDA_REPORT_TOOL names another build's program, to set figures side by side.
  const QByteArray program = qEnvironmentVariableIsSet("QUENDA_REPORT_TOOL")
                                 ? qgetenv("QUENDA_REPORT_TOOL")
                                 : QByteArray(QUENDA_REPORT_TOOL);
  const QByteArray input = QFile::encodeName(folder.path());
  const QByteArray output = QFile::encodeName(folder.filePath("reports"));
  setenv("QUENDA_DB_PASSWORD", kPassword, 1);
  long peakKiB = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    // Clears the reports of an earlier run before the clock starts, so neither the deletion nor
    // leftover files count.
    QDir(folder.filePath("reports")).removeRecursively();
    const auto start = std::chrono::steady_clock::now();
    // The entries point into program, input and output, which must stay alive and unchanged until
    // the spawn. The null pointer ends the list.
    std::vector<char*> argv{const_cast<char*>(program.constData()),
                            const_cast<char*>(input.constData()),
                            const_cast<char*>("--all"),
                            const_cast<char*>("-o"),
                            const_cast<char*>(output.constData()),
                            nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its progress lines would drown the figures.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // The order matters: after a failed spawn, wait4 must not run, as a child of 0 would mean any
    // child in the process group. WIFEXITED comes before WEXITSTATUS because a program killed by a
    // signal has no exit status. wait4 gives the usage of this child alone, not a total over
    // earlier ones.
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("quenda-report --all failed");
      break;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Linux gives ru_maxrss in KiB, so dividing by 1024 below yields MiB.
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
    // User and system time, each split into seconds and microseconds: 2 s and 500000 µs add 2.5.
    cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  state.counters["loans/s"] =
      benchmark::Counter(loans, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
  // Processor time a loan, both cores together: what a run costs whatever else the machine does.
  state.counters["cpu_ms/loan"] =
      benchmark::Counter(1000.0 * cpuSeconds / loans, benchmark::Counter::kAvgIterations);
}
// With manual time, loans/s is worked out from the child's wall time. The default would be this
// process's own CPU time, which is next to nothing while it waits.
BENCHMARK(BM_ReportAllLoans)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
