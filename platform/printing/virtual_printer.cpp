/*
 * Paints print jobs into images in memory. BeginDoc adds a record to FJobs and returns a TJob,
 * which draws one page at a time on its own QImage and stores it in the record when the page ends.
 * FMode holds the current settings and Metrics works out the sheet from them; a job takes the
 * metrics once at its start, so later changes do not reach its pages. A job refers to the printer,
 * which must therefore outlive it.
 */
#include "platform/printing/virtual_printer.h"

#include <QPainter>
#include <cmath>

#include "platform/printing/paper_codes.h"
#include "platform/printing/printer_error.h"

namespace quenda::printing {

class TVirtualPrinter::TJob : public TPrintJob {
 public:
  // The first page is opened at once, so a job ended without drawing still keeps one white page.
  TJob(TVirtualPrinter& printer, std::size_t jobIndex)
      : FPrinter(printer), FJobIndex(jobIndex), FMetrics(printer.Metrics()) {
    StartPage();
  }
  ~TJob() override {
    if (FPainter.isActive()) {
      Abort();
    }
  }

  QPainter& Painter() override { return FPainter; }
  QPaintDevice& Device() override { return FPage; }

  void NewPage() override {
    FinishPage();
    StartPage();
  }
  void EndDoc() override {
    FinishPage();
    Job().Ended = true;
  }
  // Drops the page being drawn but keeps those already finished, and counts as ended, whereas
  // Abort clears the pages and marks the job aborted.
  void Discard() override {
    FPainter.end();
    Job().Ended = true;
  }
  void Abort() override {
    FPainter.end();
    Job().Pages.clear();
    Job().Aborted = true;
  }

 private:
  // Looked up by index at each use, because a later BeginDoc can grow FJobs and move its records.
  TPrintedJob& Job() { return FPrinter.FJobs[FJobIndex]; }

  void StartPage() {
    FPage = QImage(FMetrics.PhysicalSize, QImage::Format_RGB32);
    // Qt takes the resolution per metre: 100 dpi is 100 / 0.0254, rounded to 3937. Text sized in
    // points depends on it.
    FPage.setDotsPerMeterX(static_cast<int>(std::lround(FMetrics.PixelsPerInchX / 0.0254)));
    FPage.setDotsPerMeterY(static_cast<int>(std::lround(FMetrics.PixelsPerInchY / 0.0254)));
    FPage.fill(Qt::white);
    FPainter.begin(&FPage);
    // A printer draws from the corner of its printable area and cannot reach past it.
    FPainter.translate(FMetrics.PhysicalOffset);
    // Set after the translation, so the clip is in the job's coordinates: with an offset of (20,
    // 30) it begins at that sheet pixel.
    FPainter.setClipRect(QRect(QPoint(0, 0), FMetrics.PrintableSize));
  }
  void FinishPage() {
    // The painter must let go of the image before it is stored and before StartPage replaces it.
    FPainter.end();
    Job().Pages.push_back(FPage);
  }

  TVirtualPrinter& FPrinter;
  std::size_t FJobIndex;
  TPrinterMetrics FMetrics;
  QImage FPage;
  QPainter FPainter;
};

TVirtualPrinter::TVirtualPrinter(TVirtualPrinterSetup setup)
    : FSetup(std::move(setup)), FMode(FSetup.InitialMode) {
  if (!FMode.Has(TDeviceMode::dmPaperSize) && !FMode.Has(TDeviceMode::dmFormName)) {
    DescribePageSize(QPageSize(QPageSize::A4), FMode);
  }
  // From here on orientation and colour count as set, with TDeviceMode's own defaults where the
  // setup flagged nothing.
  FMode.Fields |= TDeviceMode::dmOrientation | TDeviceMode::dmColor;
}

QString TVirtualPrinter::Name() const {
  return FSetup.Name;
}

TDeviceMode TVirtualPrinter::DeviceMode() const {
  return FMode;
}

void TVirtualPrinter::SetDeviceMode(const TDeviceMode& mode) {
  if (mode.Has(TDeviceMode::dmOrientation)) {
    FMode.Orientation = mode.Orientation;
  }
  if (mode.Has(TDeviceMode::dmColor)) {
    FMode.Color = mode.Color;
  }
  const std::uint32_t paperFields = TDeviceMode::dmPaperSize | TDeviceMode::dmPaperWidth |
                                    TDeviceMode::dmPaperLength | TDeviceMode::dmFormName;
  if ((mode.Fields & paperFields) != 0) {
    // The present paper is worked out before its flags are cleared, as the fallback for the new
    // one. Clearing them keeps the flags of the old paper from lingering beside the new
    // description.
    const QPageSize paper = PageSizeOf(mode, FSetup.Forms, PageSizeOf(FMode, FSetup.Forms, {}));
    FMode.Fields &= ~paperFields;
    DescribePageSize(paper, FMode);
  }
}

TPrinterMetrics TVirtualPrinter::Metrics() const {
  const QSizeF mm =
      PageSizeOf(FMode, FSetup.Forms, QPageSize(QPageSize::A4)).size(QPageSize::Millimeter);
  QSizeF sheet(mm.width() / 25.4 * FSetup.PixelsPerInchX,
               mm.height() / 25.4 * FSetup.PixelsPerInchY);
  // Landscape swaps the millimetres, not the pixels, because the two resolutions may differ: A4 at
  // 100 x 200 dpi is 827 x 2339 upright and 1169 x 1654 turned.
  if (FMode.Orientation == TDeviceMode::kLandscape) {
    sheet = QSizeF(mm.height() / 25.4 * FSetup.PixelsPerInchX,
                   mm.width() / 25.4 * FSetup.PixelsPerInchY);
  }
  TPrinterMetrics metrics;
  metrics.PixelsPerInchX = FSetup.PixelsPerInchX;
  metrics.PixelsPerInchY = FSetup.PixelsPerInchY;
  metrics.PhysicalSize = sheet.toSize();
  metrics.PhysicalOffset =
      QPoint(FSetup.UnprintableMargins.left(), FSetup.UnprintableMargins.top());
  // Margins wider than the sheet give a printable size of 0, not a negative one.
  metrics.PrintableSize =
      metrics.PhysicalSize.shrunkBy(FSetup.UnprintableMargins).expandedTo(QSize(0, 0));
  return metrics;
}

std::vector<TPrinterForm> TVirtualPrinter::Forms() const {
  return FSetup.Forms;
}

bool TVirtualPrinter::AddForm(const TPrinterForm& form) {
  TPrinterForm existing;
  if (form.Name.isEmpty() || GetForm(form.Name, existing) || form.Size.isEmpty()) {
    return false;
  }
  FSetup.Forms.push_back(form);
  return true;
}

bool TVirtualPrinter::DeleteForm(const QString& name) {
  return std::erase_if(FSetup.Forms, [&](const TPrinterForm& form) {
           return form.Name.compare(name, Qt::CaseInsensitive) == 0;
         }) > 0;
}

std::unique_ptr<TPrintJob> TVirtualPrinter::BeginDoc(const QString& title) {
  // Thrown before a record is added, so a refused job does not appear in Jobs.
  if (FRefuseJobs) {
    throw EPrinterError(
        QString("The printer \"%1\" refused the job.").arg(FSetup.Name).toStdString());
  }
  FJobs.push_back({title, FMode, {}, false, false});
  return std::make_unique<TJob>(*this, FJobs.size() - 1);
}

}  // namespace quenda::printing
