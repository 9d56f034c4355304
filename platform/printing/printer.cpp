/*
 * Keeps a list of printers, the selected index and at most one running job, and passes page calls
 * on to that job. BeginDoc gets the job from the selected device; the calls that continue or end
 * it go through Job(), which throws when none runs. The selection cannot change during a job. One
 * program-wide object is made on demand, and SetGlobal exchanges its contents.
 */
#include "platform/printing/printer.h"

#include <utility>

#include "platform/printing/printer_error.h"
#include "platform/printing/system_printer.h"

namespace quenda::printing {
namespace {

std::unique_ptr<TPrinter>& GlobalPrinter() {
  static std::unique_ptr<TPrinter> printer;
  return printer;
}

std::unique_ptr<TPrinter> SystemPrinterObject() {
  auto devices = SystemPrinters();
  const QString defaultName = SystemDefaultPrinterName();
  // Stays -1 when no device bears the default name; the constructor then selects the first printer
  // but records no default.
  int selected = -1;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (devices[i]->Name() == defaultName) {
      selected = static_cast<int>(i);
    }
  }
  return std::make_unique<TPrinter>(std::move(devices), selected);
}

}  // namespace

TPrinter::TPrinter(std::vector<std::shared_ptr<TPrinterDevice>> devices, int selected)
    : FDevices(std::move(devices)) {
  // Checked apart from the selection, which falls back to the first printer: with three printers
  // and `selected` 5, FDefault is -1 and FSelected 0.
  FDefault = selected >= 0 && selected < static_cast<int>(FDevices.size()) ? selected : -1;
  SetPrinterIndex(selected);
}

TPrinter::~TPrinter() {
  if (FJob) {
    FJob->Abort();
  }
}

TPrinter& TPrinter::Global() {
  if (!GlobalPrinter()) {
    GlobalPrinter() = SystemPrinterObject();
  }
  return *GlobalPrinter();
}

void TPrinter::SetGlobal(std::unique_ptr<TPrinter> printer) {
  // Nobody holds a reference yet, so the pointer itself can be stored. A null one leaves the
  // system's printers to be fetched by the next Global().
  if (!GlobalPrinter()) {
    GlobalPrinter() = std::move(printer);
    return;
  }
  if (!printer) {
    printer = SystemPrinterObject();
  }
  // Exchanges the contents, not the object, so references from Global() stay valid.
  GlobalPrinter()->Swap(*printer);
  // `printer` now holds the printers replaced; their job, if any, is aborted as it goes.
}

// Must cover every data member; one left out would stay behind with the wrong printers.
void TPrinter::Swap(TPrinter& other) noexcept {
  std::swap(FDevices, other.FDevices);
  std::swap(FSelected, other.FSelected);
  std::swap(FDefault, other.FDefault);
  std::swap(FTitle, other.FTitle);
  std::swap(FJob, other.FJob);
  std::swap(FAborted, other.FAborted);
  std::swap(FPageNumber, other.FPageNumber);
  std::swap(FLastRequestId, other.FLastRequestId);
}

QStringList TPrinter::Printers() const {
  QStringList names;
  for (const auto& device : FDevices) {
    names << device->Name();
  }
  return names;
}

// An index outside the list keeps the present selection, and picks the first printer only when
// none is selected.
void TPrinter::SetPrinterIndex(int index) {
  if (FJob) {
    throw EPrinterError("The printer cannot be changed while it is printing.");
  }
  if (FDevices.empty()) {
    FSelected = -1;
  } else if (index >= 0 && index < static_cast<int>(FDevices.size())) {
    FSelected = index;
  } else if (FSelected < 0) {
    FSelected = 0;
  }
}

void TPrinter::SelectNamed(const std::optional<QString>& name) {
  if (!Installed()) {
    throw EPrinterError("no printer is installed");
  }
  if (!name) {
    if (FDefault < 0) {
      throw EPrinterError("the system has no default printer: name one");
    }
    SetPrinterIndex(FDefault);
    return;
  }
  if (name->isEmpty()) {
    throw EPrinterError("the printer's name is empty");
  }
  // The name must match exactly, case included.
  const qsizetype index = Printers().indexOf(*name);
  if (index < 0) {
    throw EPrinterError(QString("there is no printer named \"%1\"").arg(*name).toStdString());
  }
  SetPrinterIndex(static_cast<int>(index));
}

TPrinterDevice* TPrinter::Device() const {
  return FSelected < 0 ? nullptr : FDevices[static_cast<std::size_t>(FSelected)].get();
}

void TPrinter::BeginDoc() {
  if (FJob) {
    throw EPrinterError("Printing in progress");
  }
  TPrinterDevice* device = Device();
  if (device == nullptr) {
    throw EPrinterError("There is no default printer currently selected");
  }
  FAborted = false;
  FLastRequestId.clear();
  // When the device throws, FJob stays empty and a new BeginDoc is possible.
  FJob = device->BeginDoc(FTitle);
  FPageNumber = 1;
}

void TPrinter::NewPage() {
  Job().NewPage();
  // Counted only once the job has taken the new page.
  ++FPageNumber;
}

void TPrinter::EndDoc() {
  Job();  // throws when no job is running
  // The job is over whatever its end reports; one the queue refused counts as aborted.
  const std::unique_ptr<TPrintJob> job = std::move(FJob);
  // FJob is already empty here, so Printing() is false even if the job's EndDoc throws.
  FPageNumber = 0;
  FLastRequestId.clear();
  try {
    job->EndDoc();
    FLastRequestId = job->RequestId();
  } catch (...) {
    FAborted = true;
    throw;
  }
}

void TPrinter::EndDocWithoutPages() {
  // FAborted stays false and the request id stays empty, as BeginDoc left them.
  Job().Discard();
  FJob.reset();
  FPageNumber = 0;
}

void TPrinter::Abort() {
  Job().Abort();
  FJob.reset();
  FAborted = true;
  FPageNumber = 0;
}

TPrintJob& TPrinter::Job() const {
  if (!FJob) {
    throw EPrinterError("Printer is not currently printing");
  }
  return *FJob;
}

}  // namespace quenda::printing
