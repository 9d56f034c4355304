/*
 * Words file failures as std::string, the form the exceptions of std::runtime_error's family take.
 */
#include "platform/app/file_errors.h"

namespace quenda::app {

std::string FileErrorMessage(TFileFailure failure, const QString& fileName, const QString& reason) {
  const char* verb = "open";
  if (failure == TFileFailure::Create) {
    verb = "create";
  } else if (failure == TFileFailure::Write) {
    verb = "write";
  }
  // Both values go in with one call, so a "%1" in the file name is not replaced in turn.
  QString message = QStringLiteral("Cannot %1 file \"%2\".").arg(QLatin1String(verb), fileName);
  if (!reason.isEmpty()) {
    message += QLatin1Char(' ') + reason;
  }
  return message.toStdString();
}

std::string MalformedFileMessage(const QString& fileName, qint64 offset,
                                 const std::string& detail) {
  return QStringLiteral("%1: at byte %2: ").arg(fileName).arg(offset).toStdString() + detail;
}

}  // namespace quenda::app
