#include "preview/store/file_transfer.h"

#include <QFile>

#include "platform/app/file_errors.h"
#include "platform/app/safe_file.h"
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
  // The engine's callers tell a file they could not create from one they could not fill.
  try {
    app::WriteFileSafely(fileName, write);
  } catch (const app::EFileCreateError& error) {
    throw EFCreateError(error.what());
  } catch (const app::EFileWriteError& error) {
    throw EWriteError(TWholeMessage{error.what()});
  }
}

}  // namespace quenda::preview
