// Prints through a real CUPS queue on the PDF back end (set up by scripts/test-services.sh) and
// reads the paper of the resulting PDF back.
#include "platform/printing/system_printer.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "platform/printing/printer.h"

namespace quenda::printing {
namespace {

constexpr char kQueue[] = "QuendaPDF";

// Where the CUPS PDF back end puts a job of this user.
QString PdfOutputFolder() {
  QFile conf("/etc/cups/cups-pdf.conf");
  QString out = "${HOME}/PDF";
  if (conf.open(QIODevice::ReadOnly)) {
    for (const QString& line : QString::fromUtf8(conf.readAll()).split('\n')) {
      if (line.startsWith("Out ")) {
        out = line.mid(4).trimmed();
      }
    }
  }
  // The back end takes the home folder from the user database, not from the environment.
  const passwd* user = getpwuid(getuid());
  const QString home = user != nullptr ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
  return out.replace("${HOME}", home);
}

QString WaitForPdf(const QString& folder, const QString& title) {
  for (int attempt = 0; attempt < 120; ++attempt) {
    for (const QString& name : QDir(folder).entryList({"*.pdf"}, QDir::Files)) {
      if (name.contains(title)) {
        return QDir(folder).filePath(name);
      }
    }
    QThread::msleep(250);
  }
  return {};
}

// The bounding box of the dark pixels of the PDF's first page.
QRect InkOf(const QString& pdf) {
  const QString png = pdf + ".png";
  QProcess render;
  render.start("pdftoppm", {"-r", "20", "-gray", "-png", "-singlefile", pdf, pdf});
  render.waitForFinished(30000);
  const QImage page(png);
  QFile::remove(png);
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

// "612 x 792" from pdfinfo's "Page size:" line.
QString PageSizeInPoints(const QString& pdf) {
  QProcess info;
  info.start("pdfinfo", {pdf});
  info.waitForFinished(30000);
  const QRegularExpression size(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)");
  const auto match = size.match(QString::fromUtf8(info.readAllStandardOutput()));
  if (!match.hasMatch()) {
    return {};
  }
  return QString("%1 x %2")
      .arg(qRound(match.captured(1).toDouble()))
      .arg(qRound(match.captured(2).toDouble()));
}

TEST(SystemPrinter, PaperCodeAndOrientationReachTheSpooledJob) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(kQueue);
  if (info.isNull()) {
    GTEST_SKIP() << "no CUPS queue \"" << kQueue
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

    const QString pdf = WaitForPdf(PdfOutputFolder(), title);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << title.toStdString() << " in "
                                << PdfOutputFolder().toStdString();
    // The back end writes the file in place; it is complete once it parses.
    QString points;
    for (int attempt = 0; attempt < 40 && points.isEmpty(); ++attempt) {
      points = PageSizeInPoints(pdf);
      if (points.isEmpty()) {
        QThread::msleep(250);
      }
    }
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
