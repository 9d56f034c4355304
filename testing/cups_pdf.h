#pragma once

// The PDF files the CUPS PDF back end writes for the queue scripts/test-services.sh adds, and
// what poppler's tools read from them.
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace quenda::testing::cups {

inline constexpr char kPdfQueue[] = "QuendaPDF";
// A queue on the same back end set to refuse jobs.
inline constexpr char kRejectingQueue[] = "QuendaRejects";

// The queue; null where CUPS cannot run.
inline QPrinterInfo PdfQueue() {
  return QPrinterInfo::printerInfo(kPdfQueue);
}

// Where the CUPS PDF back end puts a job of this user.
inline QString PdfOutputFolder() {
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

// What a program prints on standard output; empty when it fails.
inline QString Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF of the job whose title contains `title`, once the back end has finished writing it
// (it writes in place: the file is complete once it parses); empty after half a minute.
inline QString WaitForPdf(const QString& title) {
  const QDir folder(PdfOutputFolder());
  for (int attempt = 0; attempt < 120; ++attempt) {
    for (const QString& name : folder.entryList({"*.pdf"}, QDir::Files)) {
      if (name.contains(title) && !Run("pdfinfo", {folder.filePath(name)}).isEmpty()) {
        return folder.filePath(name);
      }
    }
    QThread::msleep(250);
  }
  return {};
}

// One field of pdfinfo's report ("Pages", "Page size", ...).
inline QString PdfInfoField(const QString& pdf, const QString& field) {
  const QRegularExpression line("^" + QRegularExpression::escape(field) + R"(:\s+(.*)$)",
                                QRegularExpression::MultilineOption);
  return line.match(Run("pdfinfo", {pdf})).captured(1).trimmed();
}

// "612 x 792": the first page's size in whole points.
inline QString PageSizeInPoints(const QString& pdf) {
  const QRegularExpression size(R"(([\d.]+) x ([\d.]+) pts)");
  const auto match = size.match(PdfInfoField(pdf, "Page size"));
  if (!match.hasMatch()) {
    return {};
  }
  return QString("%1 x %2")
      .arg(qRound(match.captured(1).toDouble()))
      .arg(qRound(match.captured(2).toDouble()));
}

// pdfinfo's page count; 0 when the file does not parse.
inline int PageCountOf(const QString& pdf) {
  return PdfInfoField(pdf, "Pages").toInt();
}

// qpdf finds nothing wrong with the file's structure or streams.
inline bool PassesQpdfCheck(const QString& pdf) {
  return Run("qpdf", {"--check", pdf}).contains("No syntax or stream encoding errors");
}

// The text pdftotext reads, laid out as on the page.
inline QString TextOf(const QString& pdf) {
  return Run("pdftotext", {"-layout", pdf, "-"});
}

// Page `page` (from 1) rendered at `dotsPerInch`.
inline QImage RenderPdfPage(const QString& pdf, int page, int dotsPerInch) {
  const QString png = pdf + QString("-%1.png").arg(page);
  QProcess render;
  render.start("pdftoppm",
               {"-r", QString::number(dotsPerInch), "-f", QString::number(page), "-l",
                QString::number(page), "-png", "-singlefile", pdf, pdf + QString("-%1").arg(page)});
  render.waitForFinished(60000);
  QImage image(png);
  QFile::remove(png);
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace quenda::testing::cups
