#pragma once

#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "platform/printing/printer_device.h"

namespace quenda::printing {

// A printer of the system (a CUPS queue) through Qt's print support. Its forms are the page sizes
// the queue offers plus the forms the program added while it runs; CUPS keeps no forms of its
// own, so added forms live as long as this object.
class TSystemPrinter : public TPrinterDevice {
 public:
  explicit TSystemPrinter(const QPrinterInfo& info);

  QString Name() const override;
  TDeviceMode DeviceMode() const override;
  void SetDeviceMode(const TDeviceMode& mode) override;
  TPrinterMetrics Metrics() const override;
  std::vector<TPrinterForm> Forms() const override;
  bool AddForm(const TPrinterForm& form) override;
  bool DeleteForm(const QString& name) override;
  std::unique_ptr<TPrintJob> BeginDoc(const QString& title) override;

  // Where the job goes instead of the queue, for a job saved as PDF; empty for the queue.
  void SetOutputFileName(const QString& fileName);

 private:
  class TJob;

  QPrinterInfo FInfo;
  std::unique_ptr<QPrinter> FPrinter;
  std::vector<TPrinterForm> FAddedForms;
  QString FOutputFileName;
};

// The printer CUPS takes when none is named (the user's lpoptions default, else the server's);
// empty when there is none.
QString SystemDefaultPrinterName();

// Every printer the system knows, in the system's order.
std::vector<std::shared_ptr<TPrinterDevice>> SystemPrinters();

}  // namespace quenda::printing
