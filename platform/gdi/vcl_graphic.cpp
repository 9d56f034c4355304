#include "platform/gdi/vcl_graphic.h"

#include <QFile>

#include "platform/app/file_errors.h"
#include "platform/app/safe_file.h"
#include "platform/gdi/gdi_error.h"

namespace quenda::gdi::vcl {
namespace {

TGdiError FileError(app::TFileFailure failure, const QString& fileName, const QString& reason) {
  return TGdiError(app::FileErrorMessage(failure, fileName, reason));
}

}  // namespace

void TGraphic::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError(app::TFileFailure::Open, fileName, file.errorString());
  }
  LoadFromStream(file);
}

void TGraphic::SaveToFile(const QString& fileName) const {
  // Written beside the old file and renamed over it, so a failed save leaves the old one; the
  // drawing layer's callers catch its own error.
  try {
    app::WriteFileSafely(fileName, [this](QIODevice& file) { SaveToStream(file); });
  } catch (const app::EFileCreateError& error) {
    throw TGdiError(error.what());
  } catch (const app::EFileWriteError& error) {
    throw TGdiError(error.what());
  }
}

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent)
    return;
  FTransparent = value;
  Changed();
}

}  // namespace quenda::gdi::vcl
