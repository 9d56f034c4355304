#pragma once

#include <QImage>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/imaging/deflate_strips.h"
#include "platform/imaging/tiff_writer.h"

namespace quenda::imaging {

// Adds frames to a multi-page TIFF writer while whoever makes the frames makes the next one. A
// frame's strips are packed by a helper thread and, whenever the caller would otherwise wait, by
// the caller too: AddFrame() returns once every earlier frame's strips are taken, so the helper
// packs the new frame while the caller makes the next, and the caller lends its core to the
// helper's frame before that. Both cores stay busy, and neither waits on the other's frame.
//
// Frames go into the file whole and in the order they are given, by whichever thread packs a
// frame's last strip. A few frames are held at most (a slow disk makes the caller wait), so
// memory stays flat however many frames the file gets.
//
// A frame the writer refuses is left out, as the writer leaves it out (its FrameCount tells how
// many went in); any other failure stops the writing and is raised on the caller's thread, by
// the call in which it happens or by the next.
class TTiffEncodingPipeline {
 public:
  // The writer must be open and stays in use until Finish() or the end of this object.
  explicit TTiffEncodingPipeline(TMultiPageTiffWriter& writer);
  // Drops the frames not yet written, lets a frame being written finish and stops.
  ~TTiffEncodingPipeline();
  TTiffEncodingPipeline(const TTiffEncodingPipeline&) = delete;
  TTiffEncodingPipeline& operator=(const TTiffEncodingPipeline&) = delete;

  void AddFrame(const QImage& frame, double pixelsPerInchX, double pixelsPerInchY);
  // Packs what is left, waits until every frame given is written or left out and stops the
  // helper; the writer is the caller's again.
  void Finish();

 private:
  struct TJob {
    QImage Pixels;  // Format_RGB32
    TPackedFrame Frame;
    std::size_t Taken = 0;     // strips handed to a thread
    std::size_t Returned = 0;  // strips packed and stored in Frame
  };
  struct TClaim {
    std::size_t Job;  // its number: the jobs are numbered in the order given
    std::size_t Strip;
    QImage Pixels;  // shares the job's pixels, which outlive a job dropped meanwhile
    int Top;
    int Rows;
  };
  using TLock = std::unique_lock<std::mutex>;

  // The next strip to pack of the jobs numbered below `limit`, oldest first.
  std::optional<TClaim> Claim(std::size_t limit);
  // Packs one strip of the jobs below `limit` and writes the frames it completes; false when
  // there is none to take or the writing has stopped.
  bool PackOne(TLock& lock, TStripDeflater& deflater, std::size_t limit);
  void WriteCompletedFrames(TLock& lock);
  std::size_t FramesHeld() const;
  void Fail(std::exception_ptr failure);
  void RunHelper();
  void Stop();
  void RaiseFailure() const;

  TMultiPageTiffWriter& FWriter;
  TStripDeflater FCallerDeflater;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<TJob> FJobs;     // oldest first; the front is the next frame for the file
  std::size_t FFirstJob = 0;  // the front's number
  bool FWriting = false;      // a thread is giving a frame to the writer
  bool FStopping = false;
  std::exception_ptr FFailure;
  std::thread FHelper;  // last, so that it starts with every member it uses made
};

}  // namespace quenda::imaging
