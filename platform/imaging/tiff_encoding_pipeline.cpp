/*
 * Packs and writes TIFF frames on two threads, the caller's and a helper, which share a queue of
 * jobs guarded by FMutex. Claim() hands out strips, oldest frame first; PackOne() packs one with
 * the lock released and stores it in its job; WriteCompletedFrames() gives the front frame to the
 * writer once all its strips are back. Jobs are known by number, and FFirstJob moves on as they
 * leave the queue, so a number stays valid while indexes shift.
 */
#include "platform/imaging/tiff_encoding_pipeline.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quenda::imaging {
namespace {

// A limit above the job numbers in use, so that Claim() looks at all jobs held.
constexpr std::size_t kAnyJob = std::numeric_limits<std::size_t>::max();

// The frame just given, the one whose last strips the helper packs, and one being written:
// more means the file takes frames more slowly than they are packed.
constexpr std::size_t kMostFramesHeld = 3;

}  // namespace

TTiffEncodingPipeline::TTiffEncodingPipeline(TMultiPageTiffWriter& writer)
    : FWriter(writer), FHelper([this] { RunHelper(); }) {}

TTiffEncodingPipeline::~TTiffEncodingPipeline() {
  {
    const std::lock_guard lock(FMutex);
    // Moving the number past the dropped jobs makes PackOne() discard a strip that is still being
    // packed for one of them.
    FFirstJob += FJobs.size();
    FJobs.clear();
  }
  Stop();
}

void TTiffEncodingPipeline::AddFrame(const QImage& frame, double pixelsPerInchX,
                                     double pixelsPerInchY) {
  TJob job;
  if (!frame.isNull()) {
    job.Pixels = frame.convertToFormat(QImage::Format_RGB32);
    // The strip count below rounds up: at width 40 a strip has 546 rows, so 3000 rows give (3000 +
    // 545) / 546 = 6 strips.
    const int rows = StripRows(job.Pixels.width());
    job.Frame = {job.Pixels.width(),
                 job.Pixels.height(),
                 rows,
                 pixelsPerInchX,
                 pixelsPerInchY,
                 std::vector<std::vector<unsigned char>>(
                     static_cast<std::size_t>((job.Pixels.height() + rows - 1) / rows))};
  }
  TLock lock(FMutex);
  RaiseFailure();
  // The number the new job gets. As the limit for PackOne() below, it lets this call pack earlier
  // frames' strips and leaves the new frame to the helper.
  const std::size_t number = FFirstJob + FJobs.size();
  FJobs.push_back(std::move(job));
  FChanged.notify_all();
  WriteCompletedFrames(lock);  // a frame without pixels goes to the writer, which refuses it
  while (PackOne(lock, FCallerDeflater, number)) {
  }
  while (!FFailure && FramesHeld() > kMostFramesHeld) {
    if (!PackOne(lock, FCallerDeflater, kAnyJob)) {
      FChanged.wait(lock);
    }
  }
  RaiseFailure();
}

void TTiffEncodingPipeline::Finish() {
  {
    TLock lock(FMutex);
    while (PackOne(lock, FCallerDeflater, kAnyJob)) {
    }
    // An empty queue is not enough, because a frame being written has already left FJobs.
    FChanged.wait(lock, [this] { return FFailure || (FJobs.empty() && !FWriting); });
  }
  Stop();
  const std::lock_guard lock(FMutex);
  RaiseFailure();
}

std::optional<TTiffEncodingPipeline::TClaim> TTiffEncodingPipeline::Claim(std::size_t limit) {
  for (std::size_t index = 0; index < FJobs.size() && FFirstJob + index < limit; ++index) {
    TJob& job = FJobs[index];
    if (job.Taken < job.Frame.Strips.size()) {
      // Counted when taken, not when packed, so that no strip goes to both threads. The last strip
      // may be shorter: of 3000 rows at 546 a strip, strip 5 gets 3000 - 2730 = 270.
      const std::size_t strip = job.Taken++;
      const int top = static_cast<int>(strip) * job.Frame.RowsPerStrip;
      return TClaim{FFirstJob + index, strip, job.Pixels, top,
                    std::min(job.Frame.RowsPerStrip, job.Frame.Height - top)};
    }
  }
  return std::nullopt;
}

bool TTiffEncodingPipeline::PackOne(TLock& lock, TStripDeflater& deflater, std::size_t limit) {
  if (FFailure) {
    return false;
  }
  const std::optional<TClaim> claim = Claim(limit);
  if (!claim) {
    return false;
  }
  // Packing uses only the claim and this thread's own deflater, so both threads can pack at once.
  lock.unlock();
  std::vector<unsigned char> packed;
  std::exception_ptr failure;
  try {
    packed = deflater.Pack(claim->Pixels, claim->Top, claim->Rows);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  if (failure) {
    Fail(failure);
    return false;
  }
  // The job is gone when the writing stopped meanwhile.
  if (claim->Job >= FFirstJob && claim->Job - FFirstJob < FJobs.size()) {
    // The index is worked out anew, as frames may have left meanwhile: job 6 is at index 2 while
    // FFirstJob is 4, and at index 1 once it is 5.
    TJob& job = FJobs[claim->Job - FFirstJob];
    job.Frame.Strips[claim->Strip] = std::move(packed);
    ++job.Returned;
    WriteCompletedFrames(lock);
  }
  return true;
}

void TTiffEncodingPipeline::WriteCompletedFrames(TLock& lock) {
  // Only one thread writes; it takes the frames others complete meanwhile too.
  while (!FWriting && !FJobs.empty() &&
         FJobs.front().Returned == FJobs.front().Frame.Strips.size()) {
    TJob job = std::move(FJobs.front());
    FJobs.pop_front();
    ++FFirstJob;
    // Set before the lock is released, so the other thread cannot write the next frame ahead of
    // this one.
    FWriting = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
      FWriter.AddPackedFrame(job.Frame);
    } catch (const ETiffError&) {
      // Left out of the file, as the writer leaves it out.
    } catch (...) {
      failure = std::current_exception();
    }
    job = TJob();  // its memory goes before the lock is taken again
    lock.lock();
    FWriting = false;
    if (failure) {
      Fail(failure);
    }
    FChanged.notify_all();
  }
}

std::size_t TTiffEncodingPipeline::FramesHeld() const {
  return FJobs.size() + (FWriting ? 1 : 0);
}

void TTiffEncodingPipeline::Fail(std::exception_ptr failure) {
  // The first failure is the one the caller gets; later ones are dropped.
  if (!FFailure) {
    FFailure = std::move(failure);
  }
  FFirstJob += FJobs.size();
  FJobs.clear();
  FChanged.notify_all();
}

void TTiffEncodingPipeline::RunHelper() {
  TLock lock(FMutex);
  std::optional<TStripDeflater> deflater;
  try {
    deflater.emplace();
  } catch (...) {
    // An exception leaving the thread's function would end the program, so it is kept for the
    // caller instead.
    Fail(std::current_exception());
    return;
  }
  for (;;) {
    while (PackOne(lock, *deflater, kAnyJob)) {
    }
    // The lock is held from this check into the wait, so a stop or a new frame cannot be signalled
    // unnoticed in between.
    if (FStopping) {
      return;
    }
    FChanged.wait(lock);
  }
}

void TTiffEncodingPipeline::Stop() {
  // True for the destructor's call after Finish(), when the thread has already been joined.
  if (!FHelper.joinable()) {
    return;
  }
  {
    const std::lock_guard lock(FMutex);
    FStopping = true;
  }
  FChanged.notify_all();
  FHelper.join();
}

void TTiffEncodingPipeline::RaiseFailure() const {
  if (FFailure) {
    std::rethrow_exception(FFailure);
  }
}

}  // namespace quenda::imaging
