#pragma once

#include <QImage>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/imaging/tiff_writer.h"

namespace quenda::imaging {

// Adds frames to a multi-page TIFF writer on a thread of its own, so that whoever makes the
// frames makes the next one while this one is compressed. At most one frame waits besides the
// one being written, so memory stays that of a few frames however many the file gets.
//
// Frames go into the file in the order they are given. A frame the writer refuses is left out,
// as the writer leaves it out (its FrameCount tells how many went in); any other failure stops
// the writing and is raised on the caller's thread by its next call.
class TTiffEncodingThread {
 public:
  // The writer must be open and stays in use until Finish() or the end of this object.
  explicit TTiffEncodingThread(TMultiPageTiffWriter& writer);
  // Drops a frame still waiting, lets the one being written finish and stops.
  ~TTiffEncodingThread();
  TTiffEncodingThread(const TTiffEncodingThread&) = delete;
  TTiffEncodingThread& operator=(const TTiffEncodingThread&) = delete;

  // Queues a frame, first waiting while another one waits.
  void AddFrame(QImage frame, double pixelsPerInchX, double pixelsPerInchY);
  // Waits until every frame given is written or left out and stops the thread; the writer is
  // the caller's again.
  void Finish();

 private:
  struct TFrame {
    QImage Image;
    double PixelsPerInchX;
    double PixelsPerInchY;
  };

  void Run();
  void Stop(bool dropWaitingFrame);
  void RaiseFailure() const;

  TMultiPageTiffWriter& FWriter;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::optional<TFrame> FWaiting;
  bool FStopping = false;
  std::exception_ptr FFailure;
  std::thread FThread;  // last, so that it starts with every member it uses made
};

}  // namespace quenda::imaging
