// Prints through a real CUPS queue on the PDF back end (set up by scripts/test-services.sh) and
// reads the paper of the resulting PDF back.
#include "platform/printing/system_printer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPainter>

#include "platform/printing/printer.h"
#include "testing/cups_pdf.h"

namespace quenda::printing {
namespace {

// The bounding box of the dark pixels of the PDF's first page.
QRect InkOf(const QString& pdf) {
  const QImage page = testing::cups::RenderPdfPage(pdf, 1, 20);
  QRect ink;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (qGray(page.pixel(x, y)) < 128) {
        ink |= QRect(x, y, 1, 1);
      }
    }
  }
  return ink;
}

TEST(SystemPrinter, PaperCodeAndOrientationReachTheSpooledJob) {
  const QPrinterInfo info = testing::cups::PdfQueue();
  if (info.isNull()) {
    GTEST_SKIP() << "no CUPS queue \"" << testing::cups::kPdfQueue
                 << "\" (scripts/test-services.sh adds it where CUPS can run)";
  }
  auto device = std::make_shared<TSystemPrinter>(info);
  TPrinter printer({device}, 0);
  struct Case {
    std::int16_t code;
    std::int16_t orientation;
    const char* points;  // a landscape job is printed turned on the portrait sheet
  };
  for (const Case& c : {Case{1, TDeviceMode::kPortrait, "612 x 792"},
                        Case{9, TDeviceMode::kLandscape, "595 x 842"}}) {
    TDeviceMode mode;
    mode.Fields = TDeviceMode::dmPaperSize | TDeviceMode::dmOrientation;
    mode.PaperSize = c.code;
    mode.Orientation = c.orientation;
    device->SetDeviceMode(mode);
    EXPECT_EQ(device->DeviceMode().PaperSize, c.code);
    EXPECT_EQ(device->DeviceMode().Orientation, c.orientation);

    const QString title =
        QString("quenda-%1-%2").arg(c.code).arg(QDateTime::currentMSecsSinceEpoch());
    printer.SetTitle(title);
    printer.BeginDoc();
    // A band along the top of the page as the job sees it.
    const QRect page(QPoint(0, 0), device->Metrics().PrintableSize);
    printer.Job().Painter().fillRect(QRect(0, 0, page.width(), page.height() / 20), Qt::black);
    printer.EndDoc();

    const QString pdf = testing::cups::WaitForPdf(title);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << title.toStdString() << " in "
                                << testing::cups::PdfOutputFolder().toStdString();
    const QString points = testing::cups::PageSizeInPoints(pdf);
    EXPECT_EQ(points, c.points) << pdf.toStdString();
    const QRect ink = InkOf(pdf);
    ASSERT_FALSE(ink.isEmpty());
    if (c.orientation == TDeviceMode::kLandscape) {
      EXPECT_GT(ink.height(), ink.width()) << "the band should run down the sheet";
    } else {
      EXPECT_GT(ink.width(), ink.height()) << "the band should run across the sheet";
    }
    QFile::remove(pdf);
  }
}

}  // namespace
}  // namespace quenda::printing
