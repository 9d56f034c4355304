#pragma once

#include <QFile>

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

}  // namespace quenda::preview
