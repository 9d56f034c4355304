#include "platform/app/safe_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/app/file_errors.h"

namespace quenda::app {
namespace {

void RefuseUnwritableTarget(const QString& target) {
  if (const QString reason = UnwritableTargetReason(target); !reason.isEmpty()) {
    throw EFileCreateError(FileErrorMessage(TFileFailure::Create, target, reason));
  }
}

}  // namespace

QString WriteFailureReason(const QIODevice& device, int error) {
  const auto* file = qobject_cast<const QFileDevice*>(&device);
  const bool qtKnowsWhy = file == nullptr
                              ? !device.errorString().isEmpty()
                              : file->error() != QFileDevice::NoError &&
                                    file->errorString() != QLatin1String("Unknown error");
  if (qtKnowsWhy || error == 0) {
    return device.errorString();
  }
  return QString::fromLocal8Bit(std::strerror(error));
}

void WriteFileSafely(const QString& fileName, const std::function<void(QIODevice& file)>& write) {
  // Refused as every other writer refuses it, with the system's reason; the working file takes the
  // target's permissions here, as Qt leaves it with the owner's alone.
  RefuseUnwritableTarget(fileName);
  QSaveFile file(fileName);
  const QFileInfo existing(fileName);
  if (!file.open(QIODevice::WriteOnly) ||
      (existing.exists() && !file.setPermissions(existing.permissions()))) {
    throw EFileCreateError(FileErrorMessage(TFileFailure::Create, fileName, file.errorString()));
  }
  errno = 0;
  try {
    write(file);  // on an exception the save file drops the working file
  } catch (...) {
    // A write the disk did not take is told as the file's failure, with the system's reason.
    if (file.error() != QFileDevice::NoError) {
      throw EFileWriteError(
          FileErrorMessage(TFileFailure::Write, fileName, WriteFailureReason(file, errno)));
    }
    throw;
  }
  // What still waits in the buffer must reach the disk before the file may take the target's
  // place: a small file's whole content would otherwise fail only here, unseen by commit().
  errno = 0;
  if (!file.flush() || !file.commit()) {
    throw EFileWriteError(
        FileErrorMessage(TFileFailure::Write, fileName, WriteFailureReason(file, errno)));
  }
}

void WriteFileSafelyByName(const QString& fileName,
                           const std::function<void(const QString& workingFile)>& write) {
  const QFileInfo info(fileName);
  const mode_t mode = ModeForReplacing(fileName);
  // A hidden name of its own beside the target, so that the rename stays on one file system.
  QTemporaryFile working(
      info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
  working.setAutoRemove(true);
  if (!working.open()) {
    throw EFileCreateError(FileErrorMessage(TFileFailure::Create, fileName, working.errorString()));
  }
  working.close();
  try {
    write(working.fileName());
  } catch (const std::exception& error) {
    throw EFileWriteError(
        QString::fromStdString(error.what()).replace(working.fileName(), fileName).toStdString());
  }
  const QByteArray from = QFile::encodeName(working.fileName());
  if (::chmod(from.constData(), mode) != 0 ||
      std::rename(from.constData(), QFile::encodeName(fileName).constData()) != 0) {
    throw EFileWriteError(FileErrorMessage(TFileFailure::Write, fileName,
                                           QString::fromLocal8Bit(std::strerror(errno))));
  }
  working.setAutoRemove(false);
}

mode_t ModeForReplacing(const QString& target) {
  const QByteArray path = QFile::encodeName(target);
  struct stat existing {};
  if (::stat(path.constData(), &existing) != 0) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
  RefuseUnwritableTarget(target);
  return existing.st_mode & 07777;
}

QString UnwritableTargetReason(const QString& target) {
  const QByteArray path = QFile::encodeName(target);
  if (::access(path.constData(), F_OK) != 0 || ::access(path.constData(), W_OK) == 0) {
    return {};
  }
  return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace quenda::app
