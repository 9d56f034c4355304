#include "preview/store/file_transfer.h"

#include <QFile>
#include <QSaveFile>

#include "platform/app/file_errors.h"
#include "platform/emf/emf_error.h"
#include "preview/store/preview_errors.h"
#include "preview/store/stream_errors.h"

namespace quenda::preview {

void ReadFromFile(const QString& fileName, const std::function<void(QIODevice&)>& read) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EFOpenError(app::FileErrorMessage(app::TFileFailure::Open, fileName, file.errorString()));
  }
  // Content that is not what it should be is told with the file's name and where reading
  // stopped; the error keeps its kind.
  const auto located = [&](const std::exception& error) {
    return app::MalformedFileMessage(fileName, file.pos(), error.what());
  };
  try {
    read(file);
  } catch (const EPreviewLoadError& error) {
    throw EPreviewLoadError(TWholeMessage{located(error)});
  } catch (const EReadError& error) {
    throw EReadError(TWholeMessage{located(error)});
  } catch (const emf::EInvalidMetafile& error) {
    throw emf::EInvalidMetafile(located(error));
  }
}

void WriteToFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    throw EFCreateError(
        app::FileErrorMessage(app::TFileFailure::Create, fileName, file.errorString()));
  }
  write(file);  // on an exception the save file discards what was written
  if (!file.commit()) {
    throw EWriteError(TWholeMessage{
        app::FileErrorMessage(app::TFileFailure::Write, fileName, file.errorString())});
  }
}

}  // namespace quenda::preview
