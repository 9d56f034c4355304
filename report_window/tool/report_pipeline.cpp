#include "report_window/tool/report_pipeline.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace quenda::report::tool {

namespace {

// What a step raised, as the reason given to the user.
QString Reason(const std::exception_ptr& failure) {
  QString reason;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    reason = QString::fromStdString(error.what());
  } catch (...) {
  }
  // An empty reason would read as success.
  return reason.isEmpty() ? QStringLiteral("unknown error") : reason;
}

}  // namespace

TReportPipeline::TReportPipeline(TSteps steps, int writers)
    : FSteps(std::move(steps)), FWriterCount(std::max(writers, 1)) {
  FWriters.setMaxThreadCount(FWriterCount);
  FWriters.setExpiryTimeout(-1);
  for (int slot = SlotCount() - 1; slot >= 0; --slot) {
    FFreeSlots.push_back(slot);
  }
}

TReportPipeline::~TReportPipeline() {
  for (TWriting& writing : FWriting) {
    writing.Error.wait();
  }
}

void TReportPipeline::Add(int loan) {
  // A slot is free: at most one report per writer is being written.
  const int slot = FFreeSlots.back();
  FFreeSlots.pop_back();
  QString buildError;
  try {
    FSteps.Build(slot, loan);
  } catch (...) {
    buildError = Reason(std::current_exception());
  }
  if (!buildError.isEmpty()) {
    Flush();  // the reports before it are told first
    FSteps.Finish(slot, loan, buildError);
    FFreeSlots.push_back(slot);
    return;
  }
  if (static_cast<int>(FWriting.size()) == FWriterCount) {
    FinishOldest();
  }
  auto written = std::make_shared<std::promise<QString>>();
  FWriting.push_back({slot, loan, written->get_future()});
  FWriters.start([this, written, slot, loan] {
    try {
      FSteps.Write(slot, loan);
      written->set_value(QString());
    } catch (...) {
      written->set_value(Reason(std::current_exception()));
    }
  });
}

void TReportPipeline::Flush() {
  while (!FWriting.empty()) {
    FinishOldest();
  }
}

void TReportPipeline::FinishOldest() {
  TWriting writing = std::move(FWriting.front());
  FWriting.pop_front();
  FSteps.Finish(writing.Slot, writing.Loan, writing.Error.get());
  FFreeSlots.push_back(writing.Slot);
}

}  // namespace quenda::report::tool
