#include "platform/app/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace quenda::app {

QString DataFolder(const std::function<bool(const QString& folder)>& holdsData) {
  const QString beside = QCoreApplication::applicationDirPath();
  QString folder;
  if (holdsData(beside)) {
    folder = beside;
  } else if (const QString shared = qEnvironmentVariable("QUENDA_DATA_DIR"); !shared.isEmpty()) {
    folder = QDir(shared).absolutePath();
  } else {
    // One folder for the whole suite, so that the programs and their tools agree.
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
             QStringLiteral("/quenda");
  }
  return QDir::cleanPath(folder) + QDir::separator();
}

}  // namespace quenda::app
