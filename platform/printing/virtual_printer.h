#pragma once

#include <QImage>
#include <QMargins>
#include <vector>

#include "platform/printing/printer_device.h"

namespace quenda::printing {

// What a virtual printer is: the caller sets its resolution, the unprintable border of its
// sheets, its forms and its first settings.
struct TVirtualPrinterSetup {
  QString Name = QStringLiteral("Quenda virtual printer");
  int PixelsPerInchX = 100;
  int PixelsPerInchY = 100;
  QMargins UnprintableMargins;  // device pixels at each edge of the sheet
  std::vector<TPrinterForm> Forms;
  TDeviceMode InitialMode;  // A4 portrait when no paper is flagged; colour unless flagged
};

// A printer that exists only in the program: for tests, and for a user without printers who
// still wants to see what a job would print. It keeps every job it was given, each page as an
// image of the whole sheet.
class TVirtualPrinter : public TPrinterDevice {
 public:
  struct TPrintedJob {
    QString Title;
    TDeviceMode Mode;  // the settings the job started with
    std::vector<QImage> Pages;
    bool Ended = false;
    bool Aborted = false;
  };

  explicit TVirtualPrinter(TVirtualPrinterSetup setup = {});

  QString Name() const override;
  TDeviceMode DeviceMode() const override;
  void SetDeviceMode(const TDeviceMode& mode) override;
  TPrinterMetrics Metrics() const override;
  std::vector<TPrinterForm> Forms() const override;
  bool AddForm(const TPrinterForm& form) override;
  bool DeleteForm(const QString& name) override;
  std::unique_ptr<TPrintJob> BeginDoc(const QString& title) override;

  const std::vector<TPrintedJob>& Jobs() const { return FJobs; }
  // Makes the next BeginDoc fail, as a printer that went away would.
  void SetRefuseJobs(bool refuse) { FRefuseJobs = refuse; }

 private:
  class TJob;

  TVirtualPrinterSetup FSetup;
  TDeviceMode FMode;
  std::vector<TPrintedJob> FJobs;
  bool FRefuseJobs = false;
};

}  // namespace quenda::printing
