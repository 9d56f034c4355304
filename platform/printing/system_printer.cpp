/*
 * Prints to a CUPS queue through one QPrinter, which keeps the paper, orientation and colour
 * between jobs. SetDeviceMode changes that object, DeviceMode and Metrics read it, and BeginDoc
 * lends it to a job by reference, so the device must outlive its jobs. A job for the queue paints
 * into a temporary file, and EndDoc closes the painter, puts the printer's output name back and
 * then sends the file. With an output file name set, the job paints straight into that file and
 * nothing is submitted.
 */
#include "platform/printing/system_printer.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryFile>
#include <cmath>
#include <optional>

#include "platform/printing/paper_codes.h"
#include "platform/printing/printer_error.h"

namespace quenda::printing {

// A job for a queue is spooled into a file of its own and handed to CUPS only once it is whole,
// through the call whose answer says whether the queue took it: Qt's CUPS engine submits
// whatever was drawn when its painter ends, aborted or not, and ignores a refusal. A job that is
// aborted, fails or prints no page therefore leaves nothing in the queue, and its spool file goes
// with the job.
class TSystemPrinter::TJob : public TPrintJob {
 public:
  TJob(QPrinter& printer, const QString& queue, const QString& title, const QString& outputFileName)
      : FPrinter(printer), FQueue(queue), FTitle(title) {
    FPrinter.setDocName(title);
    if (outputFileName.isEmpty()) {
      // No ".pdf" on its name, so that Qt keeps its CUPS engine and the queue's page settings.
      FSpool.emplace(QDir(QDir::tempPath()).filePath(QStringLiteral("quenda-print-XXXXXX")));
      // Opening creates the file under a unique name. Closing it below leaves it on disk for Qt to
      // write by name, since QTemporaryFile removes it only when destroyed.
      if (!FSpool->open()) {
        throw EPrinterError(QString("The job \"%1\" could not be spooled: %2")
                                .arg(title, FSpool->errorString())
                                .toStdString());
      }
      FSpool->close();
      FPrinter.setOutputFileName(FSpool->fileName());
    }
    if (!FPainter.begin(&FPrinter)) {
      // The destructor does not run when a constructor throws, so the printer's output name has to
      // be put back here. FSpool is already built and removes its file by itself.
      Finish();
      throw EPrinterError(QString("The printer \"%1\" could not start the job \"%2\".")
                              .arg(FQueue, title)
                              .toStdString());
    }
  }
  // A job dropped while its painter is active, for instance when an exception unwinds the caller,
  // counts as aborted. After EndDoc, Discard or Abort the painter is closed and nothing happens
  // here.
  ~TJob() override {
    if (FPainter.isActive()) {
      Abort();
    }
  }

  QPainter& Painter() override { return FPainter; }
  QPaintDevice& Device() override { return FPrinter; }
  void NewPage() override {
    if (!FPrinter.newPage()) {
      throw EPrinterError("The printer could not start a new page.");
    }
  }
  void EndDoc() override {
    // Ending the painter makes Qt finish the file, so the printer's state is asked only
    // afterwards, and only if the end succeeded.
    const bool written = FPainter.end() && FPrinter.printerState() != QPrinter::Error;
    // Paper and copies are read while the printer is still set up as the job was drawn, before
    // Finish changes its output name.
    const QString media = FPrinter.pageLayout().pageSize().key();
    const int copies = FPrinter.copyCount();
    Finish();
    if (!written) {
      throw EPrinterError(QString("The printer \"%1\" did not accept the job \"%2\".")
                              .arg(FQueue, FTitle)
                              .toStdString());
    }
    // Without a spool file the job was meant for a named file, which is now complete. Such a job
    // gets no request id.
    if (FSpool) {
      Submit(media, copies);
    }
  }
  void Discard() override { Abort(); }
  void Abort() override {
    FPainter.end();
    Finish();
  }
  QString RequestId() const override { return FRequestId; }

 private:
  // Clears the output name only if this job set it. Otherwise the printer would go on naming a
  // spool file that vanishes with the job. A name the caller gave through SetOutputFileName stays
  // for the next job.
  void Finish() {
    if (FSpool) {
      FPrinter.setOutputFileName({});
    }
  }

  // Each cupsAddOption may reallocate the array and returns the new count, so the count is passed
  // on from call to call. A4 in 3 copies gives media=A4 and copies=3, count 2; a single copy sends
  // the media alone.
  void Submit(const QString& media, int copies) {
    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", media.toUtf8().constData(), 0, &options);
    if (copies > 1) {
      count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    }
    // The answer is the job's number, or 0 when the job was not taken. The options are freed
    // before that check so that the throw does not leak them. Job 12 on the queue "office" becomes
    // "office-12", the form WaitForJobEnd takes.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, FQueue.toUtf8().constData(),
                                   QFile::encodeName(FSpool->fileName()).constData(),
                                   FTitle.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0) {
      throw EPrinterError(QString("The printer \"%1\" did not accept the job \"%2\": %3")
                              .arg(FQueue, FTitle, QString::fromUtf8(cupsLastErrorString()))
                              .toStdString());
    }
    FRequestId = QString("%1-%2").arg(FQueue).arg(job);
  }

  QPrinter& FPrinter;
  QString FQueue;
  QString FTitle;
  // Holds a value only for a job bound for the queue. It is declared before FPainter, so the
  // painter is destroyed before the file is removed.
  std::optional<QTemporaryFile> FSpool;
  QPainter FPainter;
  // Empty until CUPS has taken the job.
  QString FRequestId;
};

TSystemPrinter::TSystemPrinter(const QPrinterInfo& info)
    : FInfo(info), FPrinter(std::make_unique<QPrinter>(info, QPrinter::HighResolution)) {
  FPrinter->setColorMode(info.defaultColorMode());
}

QString TSystemPrinter::Name() const {
  return FInfo.printerName();
}

TDeviceMode TSystemPrinter::DeviceMode() const {
  TDeviceMode mode;
  mode.Fields = TDeviceMode::dmOrientation | TDeviceMode::dmColor;
  // Colour is reported only when it is both chosen and offered by the queue, so colour asked of a
  // monochrome queue reads back as kMonochrome.
  mode.Color = FPrinter->colorMode() == QPrinter::Color &&
                       FInfo.supportedColorModes().contains(QPrinter::Color)
                   ? TDeviceMode::kColor
                   : TDeviceMode::kMonochrome;
  mode.Orientation = FPrinter->pageLayout().orientation() == QPageLayout::Landscape
                         ? TDeviceMode::kLandscape
                         : TDeviceMode::kPortrait;
  DescribePageSize(FPrinter->pageLayout().pageSize(), mode);
  return mode;
}

void TSystemPrinter::SetDeviceMode(const TDeviceMode& mode) {
  if (mode.Has(TDeviceMode::dmOrientation)) {
    FPrinter->setPageOrientation(mode.Orientation == TDeviceMode::kLandscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
  }
  if (mode.Has(TDeviceMode::dmColor)) {
    FPrinter->setColorMode(mode.Color == TDeviceMode::kColor ? QPrinter::Color
                                                             : QPrinter::GrayScale);
  }
  const QPageSize current = FPrinter->pageLayout().pageSize();
  const QPageSize wanted = PageSizeOf(mode, Forms(), current);
  // isEquivalentTo compares the dimensions alone. The names are compared too, so that changing to
  // a form of equal size under another name still takes effect.
  if (!wanted.isEquivalentTo(current) || wanted.name() != current.name()) {
    FPrinter->setPageSize(wanted);
  }
}

// Both rectangles come from the layout at the same resolution and follow its orientation: Letter
// at 600 dpi is 5100 x 6600 pixels in portrait and 6600 x 5100 in landscape.
TPrinterMetrics TSystemPrinter::Metrics() const {
  const int dpi = FPrinter->resolution();
  const QPageLayout layout = FPrinter->pageLayout();
  TPrinterMetrics metrics;
  metrics.PixelsPerInchX = dpi;
  metrics.PixelsPerInchY = dpi;
  metrics.PhysicalSize = layout.fullRectPixels(dpi).size();
  const QRect printable = layout.paintRectPixels(dpi);
  metrics.PhysicalOffset = printable.topLeft();
  metrics.PrintableSize = printable.size();
  return metrics;
}

std::vector<TPrinterForm> TSystemPrinter::Forms() const {
  std::vector<TPrinterForm> forms;
  for (const QPageSize& size : FInfo.supportedPageSizes()) {
    forms.push_back(FormOf(size));
  }
  forms.insert(forms.end(), FAddedForms.begin(), FAddedForms.end());
  return forms;
}

// Refuses an empty name, a size without width or height, and a name GetForm already finds.
bool TSystemPrinter::AddForm(const TPrinterForm& form) {
  TPrinterForm existing;
  if (form.Name.isEmpty() || form.Size.isEmpty() || GetForm(form.Name, existing)) {
    return false;
  }
  FAddedForms.push_back(form);
  return true;
}

// Ignores case and answers false when no added form has the name, even if the queue offers a size
// called that.
bool TSystemPrinter::DeleteForm(const QString& name) {
  // The queue's own page sizes belong to its driver; only forms the program added can go.
  return std::erase_if(FAddedForms, [&](const TPrinterForm& form) {
           return form.Name.compare(name, Qt::CaseInsensitive) == 0;
         }) > 0;
}

std::unique_ptr<TPrintJob> TSystemPrinter::BeginDoc(const QString& title) {
  // CUPS wants the queue without an instance ("queue/instance").
  return std::make_unique<TJob>(*FPrinter, Name().section('/', 0, 0), title, FOutputFileName);
}

// The name is kept twice on purpose: FOutputFileName tells the next TJob not to spool, and the
// QPrinter needs it directly because TJob does not set it in that case.
void TSystemPrinter::SetOutputFileName(const QString& fileName) {
  FOutputFileName = fileName;
  FPrinter->setOutputFileName(fileName);
}

// The default found by cupsGetDest points into the list, so its name is copied before the list is
// freed. A default with an instance reads "office/draft".
QString SystemDefaultPrinterName() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  const cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
  QString name;
  if (dest != nullptr) {
    name = QString::fromUtf8(dest->name);
    if (dest->instance != nullptr) {
      name += '/' + QString::fromUtf8(dest->instance);
    }
  }
  cupsFreeDests(count, dests);
  return name;
}

// Makes new devices at each call, so settings and added forms do not carry over from an earlier
// list.
std::vector<std::shared_ptr<TPrinterDevice>> SystemPrinters() {
  std::vector<std::shared_ptr<TPrinterDevice>> printers;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    printers.push_back(std::make_shared<TSystemPrinter>(info));
  }
  return printers;
}

}  // namespace quenda::printing
