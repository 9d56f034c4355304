#include "platform/printing/system_printer.h"

#include <QPainter>
#include <cmath>

#include "platform/printing/paper_codes.h"
#include "platform/printing/printer_error.h"

namespace quenda::printing {

class TSystemPrinter::TJob : public TPrintJob {
 public:
  TJob(QPrinter& printer, const QString& title) : FPrinter(printer) {
    FPrinter.setDocName(title);
    if (!FPainter.begin(&FPrinter)) {
      throw EPrinterError(QString("The printer \"%1\" could not start the job \"%2\".")
                              .arg(FPrinter.printerName(), title)
                              .toStdString());
    }
  }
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
    // A job the queue did not take must not pass for printed.
    if (!FPainter.end() || FPrinter.printerState() == QPrinter::Error) {
      throw EPrinterError(QString("The printer \"%1\" did not accept the job \"%2\".")
                              .arg(FPrinter.printerName(), FPrinter.docName())
                              .toStdString());
    }
  }
  // Qt starts the first sheet with the job; only dropping the job keeps it off the queue.
  void Discard() override { Abort(); }
  void Abort() override {
    FPrinter.abort();
    FPainter.end();
  }

 private:
  QPrinter& FPrinter;
  QPainter FPainter;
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
  if (!wanted.isEquivalentTo(current) || wanted.name() != current.name()) {
    FPrinter->setPageSize(wanted);
  }
}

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

bool TSystemPrinter::AddForm(const TPrinterForm& form) {
  TPrinterForm existing;
  if (form.Name.isEmpty() || form.Size.isEmpty() || GetForm(form.Name, existing)) {
    return false;
  }
  FAddedForms.push_back(form);
  return true;
}

bool TSystemPrinter::DeleteForm(const QString& name) {
  // The queue's own page sizes belong to its driver; only forms the program added can go.
  return std::erase_if(FAddedForms, [&](const TPrinterForm& form) {
           return form.Name.compare(name, Qt::CaseInsensitive) == 0;
         }) > 0;
}

std::unique_ptr<TPrintJob> TSystemPrinter::BeginDoc(const QString& title) {
  return std::make_unique<TJob>(*FPrinter, title);
}

void TSystemPrinter::SetOutputFileName(const QString& fileName) {
  FPrinter->setOutputFileName(fileName);
}

std::vector<std::shared_ptr<TPrinterDevice>> SystemPrinters() {
  std::vector<std::shared_ptr<TPrinterDevice>> printers;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    printers.push_back(std::make_shared<TSystemPrinter>(info));
  }
  return printers;
}

}  // namespace quenda::printing
