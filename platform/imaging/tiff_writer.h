#pragma once

#include <QImage>
#include <QString>
#include <stdexcept>
#include <vector>

typedef struct tiff TIFF;

namespace quenda::imaging {

class ETiffError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A frame whose strips are packed already (see deflate_strips.h), to be stored as they are.
struct TPackedFrame {
  int Width = 0;  // 0: the frame has no pixels, which the writer refuses
  int Height = 0;
  int RowsPerStrip = 0;
  double PixelsPerInchX = 0;
  double PixelsPerInchY = 0;
  std::vector<std::vector<unsigned char>> Strips;
};

// Writes a multi-page TIFF file one frame at a time, so that only the frame being written is
// in memory. Frames are 8-bit RGB, compressed losslessly with Deflate and a horizontal predictor
// (rendered pages are mostly flat paper and thin strokes, which that packs tightly, and every
// TIFF reader opens it), and carry their resolution.
//
// The frames go to a working file beside the target, which takes the target's place only when
// Close() finishes it: an existing file is never left half overwritten, and a file that is put
// in place holds whole frames only.
class TMultiPageTiffWriter {
 public:
  TMultiPageTiffWriter() = default;
  // Drops the working file unless Close() put it in place.
  ~TMultiPageTiffWriter();
  TMultiPageTiffWriter(const TMultiPageTiffWriter&) = delete;
  TMultiPageTiffWriter& operator=(const TMultiPageTiffWriter&) = delete;

  // Starts the file; throws ETiffError naming it when it cannot be created.
  void Open(const QString& fileName);
  bool IsOpen() const { return FTiff != nullptr; }
  // Appends a frame; the image's alpha, if any, is dropped. Throws ETiffError on failure. A
  // frame that fails while being written is left out of the file, and as the file can no longer
  // be trusted to take more, the writer stops taking frames (the ones before stay).
  void AddFrame(const QImage& frame, double pixelsPerInchX, double pixelsPerInchY);
  // Appends a frame that others packed, as AddFrame() does.
  void AddPackedFrame(const TPackedFrame& frame);
  int FrameCount() const { return FFrames; }
  // Why the first frame left out of the file was refused, naming the file; empty while none was.
  const QString& FirstRefusal() const { return FFirstRefusal; }
  // Finishes the file and puts it in place of the target; without frames there is no file.
  // Throws ETiffError when the file cannot be completed.
  void Close();

 private:
  // Raises ETiffError for a frame left out, remembering the first such reason.
  [[noreturn]] void Refuse(const QString& reason);
  // Lets go of libtiff without writing what it holds of the frame in progress.
  void Abandon();
  // Abandon() after a frame that broke off, leaving the file with the frames before it.
  void AbandonFrame();
  void Discard();

  TIFF* FTiff = nullptr;
  QString FFileName;
  QString FWorkingFile;
  int FFrames = 0;
  QString FFirstRefusal;
};

}  // namespace quenda::imaging
