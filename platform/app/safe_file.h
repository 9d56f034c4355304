#pragma once

#include <sys/types.h>

#include <QIODevice>
#include <QString>
#include <functional>
#include <stdexcept>

namespace quenda::app {

// The working file could not be made, or the target may not be replaced.
class EFileCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What was written did not all reach the disk, or could not be put in the target's place.
class EFileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the file `fileName` as `write` fills it, the way every file of the suite is written: into
// a working file beside it, renamed over it only once whole, so that a failure (a full disk, an
// exception from `write`) leaves no file and an existing one as it was. An existing file keeps its
// permissions, and one the user may not write is refused, as cp refuses it. Failures raise the
// errors above, worded by FileErrorMessage, naming `fileName`, never the working file.
void WriteFileSafely(const QString& fileName, const std::function<void(QIODevice& file)>& write);

// The same for writers that take a file name rather than a device (the PDF, TIFF and page-file
// writers): `write` makes the file it is given, a hidden working file beside `fileName`, which then
// takes the target's place. A writer's message naming the working file names the target instead.
void WriteFileSafelyByName(const QString& fileName,
                           const std::function<void(const QString& workingFile)>& write);

// Why a write to `device` failed: its own error text, or the system's (`error`, the errno the
// write left) where Qt has none, as when the disk took part of a buffer ("Unknown error").
QString WriteFailureReason(const QIODevice& device, int error);

// For writers that put a finished file in place themselves: refuses (EFileCreateError) an
// existing `target` the user may not write, and answers the mode the new file takes, the existing
// one's or else what the user's umask gives.
mode_t ModeForReplacing(const QString& target);

// Why the user may not replace an existing `target` (the system's reason, as cp gives it), or
// empty when it does not exist or may be replaced. Every writer asks, as a rename beside the
// target would replace it all the same.
QString UnwritableTargetReason(const QString& target);

}  // namespace quenda::app
