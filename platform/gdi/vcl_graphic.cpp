#include "platform/gdi/vcl_graphic.h"

#include <QFile>
#include <QSaveFile>

#include "platform/gdi/gdi_error.h"

namespace quenda::gdi::vcl {
namespace {

TGdiError FileError(const char* what, const QString& fileName, const QString& reason) {
  return TGdiError(QStringLiteral("%1 \"%2\". %3")
                       .arg(QString::fromLatin1(what), fileName, reason)
                       .toStdString());
}

}  // namespace

void TGraphic::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError("Cannot open file", fileName, file.errorString());
  }
  LoadFromStream(file);
}

void TGraphic::SaveToFile(const QString& fileName) const {
  // Written beside the old file and renamed over it, so a failed save leaves the old one.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    throw FileError("Cannot create file", fileName, file.errorString());
  }
  SaveToStream(file);
  if (!file.commit()) {
    throw FileError("Cannot write file", fileName, file.errorString());
  }
}

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent)
    return;
  FTransparent = value;
  Changed();
}

}  // namespace quenda::gdi::vcl
