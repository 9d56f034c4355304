#pragma once

#include <QString>
#include <QThreadPool>
#include <functional>
#include <future>
#include <optional>

namespace quenda::report::tool {

// Makes reports in two slots that take turns: the calling thread builds a report in one slot
// while the pipeline's writer thread writes the report before it from the other, so both cores
// work and no more than two reports are held at once. Each report's outcome comes back on the
// calling thread, in the order the reports were added, while its slot still holds it.
class TReportPipeline {
 public:
  struct TSteps {
    // Builds `loan`'s report in `slot` (0 or 1) on the calling thread.
    std::function<void(int slot, int loan)> Build;
    // Writes the report built in `slot`, on the writer thread.
    std::function<void(int slot, int loan)> Write;
    // Takes a report's outcome on the calling thread: an empty `error` when it was built and
    // written, else the reason it was not.
    std::function<void(int slot, int loan, const QString& error)> Finish;
  };

  explicit TReportPipeline(TSteps steps);
  // Waits for a write still running; its outcome is dropped.
  ~TReportPipeline();
  TReportPipeline(const TReportPipeline&) = delete;
  TReportPipeline& operator=(const TReportPipeline&) = delete;

  // Builds `loan`'s report, finishes the report before it once that one is written, and starts
  // writing this one, which the next Add or Flush finishes.
  void Add(int loan);
  // Finishes the report still being written.
  void Flush();

 private:
  struct TWriting {
    int Slot;
    int Loan;
    std::future<QString> Error;
  };

  TSteps FSteps;
  // One thread that stays for the whole run, so what it caches (fonts) serves every report.
  QThreadPool FWriter;
  std::optional<TWriting> FWriting;
  int FNextSlot = 0;
};

}  // namespace quenda::report::tool
