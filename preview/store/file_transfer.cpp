#include "preview/store/file_transfer.h"

#include <QFile>
#include <QSaveFile>

#include "preview/store/stream_errors.h"

namespace quenda::preview {

namespace {

template <typename TError>
[[noreturn]] void Fail(const char* what, const QString& fileName, const QFileDevice& file) {
  throw TError(QStringLiteral("%1 \"%2\". %3")
                   .arg(QLatin1String(what), fileName, file.errorString())
                   .toStdString());
}

}  // namespace

void ReadFromFile(const QString& fileName, const std::function<void(QIODevice&)>& read) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    Fail<EFOpenError>("Cannot open file", fileName, file);
  }
  read(file);
}

void WriteToFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    Fail<EFCreateError>("Cannot create file", fileName, file);
  }
  write(file);  // on an exception the save file discards what was written
  if (!file.commit()) {
    Fail<EWriteError>("cannot complete", fileName, file);
  }
}

}  // namespace quenda::preview
