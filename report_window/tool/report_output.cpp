#include "report_window/tool/report_output.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/app/file_errors.h"
#include "platform/app/safe_file.h"
#include "preview/document/preview_document.h"

namespace quenda::report::tool {

namespace {

std::runtime_error WriteError(const QString& target, const QString& reason) {
  return std::runtime_error(app::FileErrorMessage(app::TFileFailure::Write, target, reason));
}

void WriteTiff(preview::TPreviewDocument& document, const QString& file) {
  if (!document.CanSaveAsTIF()) {
    throw std::runtime_error("TIFF export is turned off (QUENDA_SMOOTH_DRAWING=0)");
  }
  if (document.SaveAsTIF(file, 0) != document.TotalPages()) {
    throw std::runtime_error("the TIFF file did not take every page");
  }
}

}  // namespace

void WriteReplacing(const QString& target, const std::function<void(const QString& file)>& write) {
  const QFileInfo info(target);
  const mode_t mode = app::ModeForReplacing(target);
  // A hidden name of its own beside the target, so that the rename stays on one file system.
  QTemporaryFile partial(
      info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
  partial.setAutoRemove(true);
  if (!partial.open()) {
    throw std::runtime_error(
        app::FileErrorMessage(app::TFileFailure::Create, target, partial.errorString()));
  }
  partial.close();
  try {
    write(partial.fileName());
  } catch (const std::exception& error) {
    // The writer names the file it was given; the user knows only the target.
    throw std::runtime_error(
        QString::fromStdString(error.what()).replace(partial.fileName(), target).toStdString());
  }
  ::chmod(QFile::encodeName(partial.fileName()).constData(), mode);
  if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                  QFile::encodeName(target).constData()) != 0) {
    throw WriteError(target, QString::fromLocal8Bit(std::strerror(errno)));
  }
  partial.setAutoRemove(false);
}

void WriteReport(preview::TPreviewDocument& document, const QString& target) {
  const QString format = QFileInfo(target).suffix().toLower();
  WriteReplacing(target, [&](const QString& file) {
    if (format == QLatin1String("ppv")) {
      document.SaveToFile(file);
    } else if (format == QLatin1String("tif")) {
      WriteTiff(document, file);
    } else {
      document.SaveAsPDF(file);
    }
  });
}

QString ReportFileName(const QString& clientName, int loanNumber, const QString& format) {
  QString name = clientName.simplified();
  for (QChar& c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) {
      c = QLatin1Char('_');
    }
  }
  // A name of dots alone would climb out of the folder or hide the file.
  while (name.startsWith(QLatin1Char('.'))) {
    name.remove(0, 1);
  }
  // At most four bytes a character in the file system's UTF-8: well within a name's 255 bytes.
  constexpr qsizetype kMaxNameUnits = 60;
  if (name.size() > kMaxNameUnits) {
    name.truncate(name.at(kMaxNameUnits - 1).isHighSurrogate() ? kMaxNameUnits - 1 : kMaxNameUnits);
  }
  if (name.isEmpty()) {
    name = QStringLiteral("client");
  }
  return QStringLiteral("%1 - loan %2.%3").arg(name).arg(loanNumber).arg(format);
}

}  // namespace quenda::report::tool
