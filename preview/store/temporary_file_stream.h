#pragma once

#include <QFile>
#include <functional>

namespace quenda::preview {

// The page store's backing file: a file in the user's temporary folder that only this process
// can read and that no name leads to, so it is gone when the stream is destroyed and also when
// the process dies. When the system refuses the file the stream stays closed, and the first
// write to it fails with the stream write error.
class TTemporaryFileStream : public QFile {
  Q_OBJECT

 public:
  TTemporaryFileStream();
  ~TTemporaryFileStream() override;
};

// Runs `write`, which writes to a working file. A stream write error comes out naming the folder
// the working file lies in: the user never named that file, and must make room there.
void WriteToWorkingFile(const std::function<void()>& write);

}  // namespace quenda::preview
