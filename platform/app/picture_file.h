#pragma once

#include <QImage>
#include <QString>

namespace quenda::app {

// Writes `picture` to `fileName` in the format its extension names (png, bmp, jpg...), the way
// every file of the suite is written (WriteFileSafely): beside the target, put in its place once
// whole. The picture is encoded in memory first, so that the encoder never meets the disk's
// failure (libpng would print its own complaint) and the message is the file's. A name whose
// extension is no picture format Qt writes is refused before anything is written.
void SavePictureSafely(const QString& fileName, const QImage& picture);

}  // namespace quenda::app
