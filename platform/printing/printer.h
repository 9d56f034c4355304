#pragma once

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/printing/printer_device.h"

namespace quenda::printing {

// The program's printer object: the printers it knows, the selected one, and the job running on
// it. No printers at all is a real state: Installed() is false and there is no device.
class TPrinter {
 public:
  TPrinter(std::vector<std::shared_ptr<TPrinterDevice>> devices, int selected);
  ~TPrinter();

  // The program-wide printer: the system's printers, the default one selected. Tests and
  // programs without a printer system put their own in its place. It stays one object for the
  // program's life, so whoever was handed it keeps it: SetGlobal exchanges what it holds (null:
  // the system's printers again), and a job of the printers replaced is aborted.
  static TPrinter& Global();
  static void SetGlobal(std::unique_ptr<TPrinter> printer);

  QStringList Printers() const;
  // The printer the system names as its default (`selected` when the object was made); -1 when
  // it names none.
  int DefaultIndex() const { return FDefault; }
  // Selects the printer a command line names, or the system's default without a name. Raises
  // EPrinterError when no printer is installed, the name is empty or unknown, or none is named
  // and the system has no default.
  void SelectNamed(const std::optional<QString>& name);
  bool Installed() const { return !FDevices.empty(); }
  int PrinterIndex() const { return FSelected; }
  void SetPrinterIndex(int index);  // an index outside the list is refused
  TPrinterDevice* Device() const;   // the selected printer; null when none is installed

  QString Title() const { return FTitle; }
  void SetTitle(const QString& title) { FTitle = title; }

  // The running job on the selected printer. BeginDoc throws EPrinterError when there is no
  // printer or a job is already running.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  // Ends a job on which no page was printed: it ends normally, and the queue gets no sheet.
  void EndDocWithoutPages();
  void Abort();
  bool Printing() const { return FJob != nullptr; }
  bool Aborted() const { return FAborted; }
  int PageNumber() const { return FPageNumber; }
  // The spooler's name for the last job EndDoc handed over; empty when it has none.
  QString LastRequestId() const { return FLastRequestId; }
  TPrintJob& Job() const;

 private:
  void Swap(TPrinter& other) noexcept;

  std::vector<std::shared_ptr<TPrinterDevice>> FDevices;
  int FSelected = -1;
  int FDefault = -1;
  QString FTitle;
  std::unique_ptr<TPrintJob> FJob;
  bool FAborted = false;
  int FPageNumber = 0;
  QString FLastRequestId;
};

}  // namespace quenda::printing
