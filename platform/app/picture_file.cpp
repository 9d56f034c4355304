/*
 * Saves a picture in stages: the name's suffix picks the encoder, the picture is encoded into a
 * byte array, and WriteFileSafely puts the bytes on disk. Failures of the first two stages leave
 * the target untouched.
 */
#include "platform/app/picture_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <cerrno>
#include <stdexcept>

#include "platform/app/file_errors.h"
#include "platform/app/safe_file.h"

namespace quenda::app {

void SavePictureSafely(const QString& fileName, const QImage& picture) {
  // SCAN.PNG gives "png", as Qt lists formats in lower case; a name without a suffix gives an
  // empty format and is refused.
  const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
  if (!QImageWriter::supportedImageFormats().contains(format)) {
    throw std::runtime_error(FileErrorMessage(
        TFileFailure::Create, fileName,
        QStringLiteral("\"%1\" names no picture format.").arg(QString::fromLatin1(format))));
  }
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (picture.isNull() || !writer.write(picture)) {
    throw std::runtime_error(FileErrorMessage(
        TFileFailure::Write, fileName,
        picture.isNull() ? QStringLiteral("The picture is empty.") : writer.errorString()));
  }
  WriteFileSafely(fileName, [&](QIODevice& file) {
    errno = 0;
    if (file.write(encoded) != encoded.size()) {
      throw EFileWriteError(
          FileErrorMessage(TFileFailure::Write, fileName, WriteFailureReason(file, errno)));
    }
  });
}

}  // namespace quenda::app
