#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

namespace quenda::preview {

// Opens `fileName` for reading and hands it to `read`. Raises EFOpenError when it cannot.
void ReadFromFile(const QString& fileName, const std::function<void(QIODevice&)>& read);

// Writes through `write` into a new file beside `fileName` and puts it in place of `fileName`
// only once it is complete, so a failed save leaves the old file as it was. Raises
// EFCreateError when the file cannot be made, EWriteError when it cannot be finished.
void WriteToFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write);

}  // namespace quenda::preview
