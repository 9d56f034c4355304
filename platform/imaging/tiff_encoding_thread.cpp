/*
 * Passes frames to the writer on a second thread through a single slot, FWaiting, guarded by
 * FMutex. AddFrame() fills the slot once it is empty, and Run() empties it before it starts
 * writing, so the next frame can be queued meanwhile. Both sides sleep on FChanged. Finish() lets
 * a waiting frame be written before the thread ends, while the destructor drops it.
 */
#include "platform/imaging/tiff_encoding_thread.h"

#include <utility>

namespace quenda::imaging {

TTiffEncodingThread::TTiffEncodingThread(TMultiPageTiffWriter& writer)
    : FWriter(writer), FThread([this] { Run(); }) {}

TTiffEncodingThread::~TTiffEncodingThread() {
  Stop(true);
}

void TTiffEncodingThread::AddFrame(QImage frame, double pixelsPerInchX, double pixelsPerInchY) {
  std::unique_lock lock(FMutex);
  FChanged.wait(lock, [this] { return !FWaiting || FFailure; });
  RaiseFailure();
  FWaiting = TFrame{std::move(frame), pixelsPerInchX, pixelsPerInchY};
  lock.unlock();
  FChanged.notify_all();
}

void TTiffEncodingThread::Finish() {
  Stop(false);
  const std::lock_guard lock(FMutex);
  RaiseFailure();
}

void TTiffEncodingThread::Run() {
  for (;;) {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return FWaiting || FStopping; });
    // The slot decides, not FStopping, so a frame queued before Finish() is still written.
    if (!FWaiting) {
      return;
    }
    const TFrame frame = *std::exchange(FWaiting, std::nullopt);
    lock.unlock();
    FChanged.notify_all();  // the caller may queue the next frame while this one is written
    try {
      FWriter.AddFrame(frame.Image, frame.PixelsPerInchX, frame.PixelsPerInchY);
    } catch (const ETiffError&) {
      // Left out of the file, as the writer leaves it out.
    } catch (...) {
      lock.lock();
      // Kept for the caller, as an exception leaving the thread's function would end the program.
      FFailure = std::current_exception();
      FWaiting.reset();
      lock.unlock();
      FChanged.notify_all();
      return;
    }
  }
}

void TTiffEncodingThread::Stop(bool dropWaitingFrame) {
  if (!FThread.joinable()) {
    return;
  }
  {
    const std::lock_guard lock(FMutex);
    FStopping = true;
    if (dropWaitingFrame) {
      FWaiting.reset();
    }
  }
  FChanged.notify_all();
  FThread.join();
}

void TTiffEncodingThread::RaiseFailure() const {
  // FFailure is not cleared, so later calls raise it again.
  if (FFailure) {
    std::rethrow_exception(FFailure);
  }
}

}  // namespace quenda::imaging
