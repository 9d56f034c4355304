/*
 * Finds the PDF files the CUPS back end writes and reads them back through the pdfinfo and
 * pdftotext tools. WaitForPdf answers as soon as a file's name matches, which can be before it is
 * fully written, so WaitForPageSize should follow before pages or text are read. A tool that
 * cannot run leaves empty output, and so an empty or zero result.
 */
#include "platform/printing/tests/cups_pdf.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace quenda::printing::testing {
namespace {

QString PdfInfo(const QString& pdf) {
  QProcess info;
  info.start("pdfinfo", {pdf});
  info.waitForFinished(30000);
  return QString::fromUtf8(info.readAllStandardOutput());
}

}  // namespace

// The last line starting with "Out " wins; without one the default stays. With the home folder
// /home/test, the default gives /home/test/PDF.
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

// Looks 120 times, 250 ms apart. An older file whose name contains the title matches as well, so
// titles should be unique.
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

QString PageSizeInPoints(const QString& pdf) {
  const QRegularExpression size(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)");
  const auto match = size.match(PdfInfo(pdf));
  if (!match.hasMatch()) {
    return {};
  }
  // Rounding hides the fractions of metric paper: 595.28 x 841.89 becomes "595 x 842".
  return QString("%1 x %2")
      .arg(qRound(match.captured(1).toDouble()))
      .arg(qRound(match.captured(2).toDouble()));
}

// Gives up after 40 tries, about 10 seconds, with an empty answer.
QString WaitForPageSize(const QString& pdf) {
  QString points;
  for (int attempt = 0; attempt < 40 && points.isEmpty(); ++attempt) {
    points = PageSizeInPoints(pdf);
    if (points.isEmpty()) {
      QThread::msleep(250);
    }
  }
  return points;
}

int PageCountOf(const QString& pdf) {
  const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(PdfInfo(pdf));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString TextOf(const QString& pdf) {
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  text.waitForFinished(30000);
  return QString::fromUtf8(text.readAllStandardOutput());
}

}  // namespace quenda::printing::testing
