#include "report_window/tool/report_pipeline.h"

#include <exception>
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

TReportPipeline::TReportPipeline(TSteps steps) : FSteps(std::move(steps)) {
  FWriter.setMaxThreadCount(1);
  FWriter.setExpiryTimeout(-1);
}

TReportPipeline::~TReportPipeline() {
  if (FWriting) {
    FWriting->Error.wait();
  }
}

void TReportPipeline::Add(int loan) {
  const int slot = FNextSlot;
  FNextSlot = 1 - FNextSlot;
  QString buildError;
  try {
    FSteps.Build(slot, loan);
  } catch (...) {
    buildError = Reason(std::current_exception());
  }
  Flush();
  if (!buildError.isEmpty()) {
    FSteps.Finish(slot, loan, buildError);
    return;
  }
  auto written = std::make_shared<std::promise<QString>>();
  FWriting = TWriting{slot, loan, written->get_future()};
  FWriter.start([this, written, slot, loan] {
    try {
      FSteps.Write(slot, loan);
      written->set_value(QString());
    } catch (...) {
      written->set_value(Reason(std::current_exception()));
    }
  });
}

void TReportPipeline::Flush() {
  if (!FWriting) {
    return;
  }
  TWriting writing = std::move(*FWriting);
  FWriting.reset();
  FSteps.Finish(writing.Slot, writing.Loan, writing.Error.get());
}

}  // namespace quenda::report::tool
