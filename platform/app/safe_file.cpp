#include "platform/app/safe_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/app/file_errors.h"

namespace quenda::app {

void WriteFileSafely(const QString& fileName, const std::function<void(QIODevice& file)>& write) {
  // QSaveFile refuses a target the user may not write; the working file takes the target's
  // permissions here, as Qt leaves it with the owner's alone.
  QSaveFile file(fileName);
  const QFileInfo existing(fileName);
  if (!file.open(QIODevice::WriteOnly) ||
      (existing.exists() && !file.setPermissions(existing.permissions()))) {
    throw EFileCreateError(FileErrorMessage(TFileFailure::Create, fileName, file.errorString()));
  }
  try {
    write(file);  // on an exception the save file drops the working file
  } catch (...) {
    // A write the disk did not take is told as the file's failure, with the system's reason.
    if (file.error() != QFileDevice::NoError) {
      throw EFileWriteError(FileErrorMessage(TFileFailure::Write, fileName, file.errorString()));
    }
    throw;
  }
  // What still waits in the buffer must reach the disk before the file may take the target's
  // place: a small file's whole content would otherwise fail only here, unseen by commit().
  if (!file.flush() || !file.commit()) {
    throw EFileWriteError(FileErrorMessage(TFileFailure::Write, fileName, file.errorString()));
  }
}

mode_t ModeForReplacing(const QString& target) {
  const QByteArray path = QFile::encodeName(target);
  struct stat existing {};
  if (::stat(path.constData(), &existing) != 0) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
  if (::access(path.constData(), W_OK) != 0) {
    throw EFileCreateError(FileErrorMessage(TFileFailure::Create, target, "Permission denied"));
  }
  return existing.st_mode & 07777;
}

}  // namespace quenda::app
