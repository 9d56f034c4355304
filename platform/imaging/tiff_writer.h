#pragma once

#include <QImage>
#include <QString>
#include <stdexcept>

typedef struct tiff TIFF;

namespace quenda::imaging {

class ETiffError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a multi-page TIFF file one frame at a time, so that only the frame being written is
// in memory. Frames are 8-bit RGB, compressed losslessly with Deflate and a horizontal predictor
// (rendered pages are mostly flat paper and thin strokes, which that packs tightly, and every
// TIFF reader opens it), and carry their resolution.
class TMultiPageTiffWriter {
 public:
  TMultiPageTiffWriter() = default;
  ~TMultiPageTiffWriter();
  TMultiPageTiffWriter(const TMultiPageTiffWriter&) = delete;
  TMultiPageTiffWriter& operator=(const TMultiPageTiffWriter&) = delete;

  // Creates (or replaces) the file; throws ETiffError naming it when it cannot.
  void Open(const QString& fileName);
  bool IsOpen() const { return FTiff != nullptr; }
  // Appends a frame; the image's alpha, if any, is dropped. Throws ETiffError on failure.
  void AddFrame(const QImage& frame, double pixelsPerInchX, double pixelsPerInchY);
  int FrameCount() const { return FFrames; }
  // Finishes the file; also done by the destructor.
  void Close();

 private:
  TIFF* FTiff = nullptr;
  QString FFileName;
  int FFrames = 0;
};

}  // namespace quenda::imaging
