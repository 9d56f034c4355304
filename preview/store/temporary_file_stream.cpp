#include "preview/store/temporary_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cstdlib>

#include "preview/store/stream_errors.h"

namespace quenda::preview {

namespace {

// An unnamed file where the file system offers one; otherwise a "QV" file that is unlinked as
// soon as it is open. Both are readable and writable by the owner only.
int OpenUnnamedFile(const QByteArray& folder) {
  // The system names no temporary folder when the one it is told of does not exist.
  if (folder.isEmpty()) {
    return -1;
  }
  const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    return fd;
  }
  QByteArray pattern = folder + "/QVXXXXXX";
  const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) {
    ::unlink(pattern.constData());
  }
  return named;
}

}  // namespace

TTemporaryFileStream::TTemporaryFileStream() {
  const int fd = OpenUnnamedFile(QFile::encodeName(QDir::tempPath()));
  if (fd >= 0 &&
      !open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
  }
}

TTemporaryFileStream::~TTemporaryFileStream() {
  close();
}

void WriteToWorkingFile(const std::function<void()>& write) {
  try {
    write();
  } catch (const EWriteError& error) {
    throw EWriteError(TWholeMessage{QStringLiteral("%1 (the pages' working file in \"%2\")")
                                        .arg(QString::fromStdString(error.what()), QDir::tempPath())
                                        .toStdString()});
  }
}

}  // namespace quenda::preview
