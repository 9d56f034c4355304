#pragma once

#include <QString>
#include <QThread>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <future>
#include <vector>

namespace quenda::report::tool {

// Makes reports in slots that take turns: the calling thread builds a report in a free slot
// while writer threads write the reports before it from theirs, so every core works and no more
// reports are held than there are slots. Each report's outcome comes back on the calling thread,
// in the order the reports were added, while its slot still holds it.
class TReportPipeline {
 public:
  struct TSteps {
    // Builds `loan`'s report in `slot` (0 to SlotCount() - 1) on the calling thread.
    std::function<void(int slot, int loan)> Build;
    // Writes the report built in `slot`, on a writer thread.
    std::function<void(int slot, int loan)> Write;
    // Takes a report's outcome on the calling thread: an empty `error` when it was built and
    // written, else the reason it was not.
    std::function<void(int slot, int loan, const QString& error)> Finish;
  };

  // `writers` threads write, one per core unless told otherwise.
  explicit TReportPipeline(TSteps steps, int writers = QThread::idealThreadCount());
  // Waits for the writes still running; their outcomes are dropped.
  ~TReportPipeline();
  TReportPipeline(const TReportPipeline&) = delete;
  TReportPipeline& operator=(const TReportPipeline&) = delete;

  // One slot being built and one for each writer.
  int SlotCount() const { return FWriterCount + 1; }

  // Builds `loan`'s report, then finishes the oldest report being written when every writer is
  // busy, and starts writing this one; a later Add or Flush finishes it.
  void Add(int loan);
  // Finishes every report still being written, in order.
  void Flush();

 private:
  struct TWriting {
    int Slot;
    int Loan;
    std::future<QString> Error;
  };

  void FinishOldest();

  TSteps FSteps;
  int FWriterCount;
  // Threads that stay for the whole run, so what they cache (fonts) serves every report.
  QThreadPool FWriters;
  std::deque<TWriting> FWriting;
  std::vector<int> FFreeSlots;
};

}  // namespace quenda::report::tool
