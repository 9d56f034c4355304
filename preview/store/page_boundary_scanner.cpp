/*
 * Collects each page's header frame from passing chunks and turns its claimed size into an extent
 * and the start of the next page. The state between calls is the next start and how much of the
 * frame is filled, so a header may be split across chunks.
 */
#include "preview/store/page_boundary_scanner.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/emf/emf_error.h"
#include "preview/store/stream_errors.h"

namespace quenda::preview {

TPageBoundaryScanner::TPageBoundaryScanner(std::int32_t pageCount, std::int64_t dataSize)
    : FPageCount(pageCount), FDataSize(dataSize) {
  FExtents.reserve(static_cast<std::size_t>(pageCount));
}

void TPageBoundaryScanner::Feed(std::span<const std::uint8_t> chunk, std::int64_t offset) {
  const std::int64_t end = offset + static_cast<std::int64_t>(chunk.size());
  // The sum is the next header byte wanted; chunks that end before it are skipped. With 20 header
  // bytes in one chunk, the other 32 come from the next.
  while (static_cast<std::int32_t>(FExtents.size()) < FPageCount && FNextStart + FFrameFill < end) {
    const std::int64_t from = FNextStart + FFrameFill;
    const std::int64_t take = std::min(kEmfFrameBytes - FFrameFill, end - from);
    std::memcpy(FFrame + FFrameFill, chunk.data() + (from - offset),
                static_cast<std::size_t>(take));
    FFrameFill += take;
    if (FFrameFill < kEmfFrameBytes) {
      return;
    }
    const std::int64_t claimed = EmfImageSize(FFrame);
    const std::int64_t rest = FDataSize - FNextStart;
    if (claimed > rest) {
      throw emf::EInvalidMetafile("page " + std::to_string(FExtents.size() + 1) + ": total size " +
                                  std::to_string(claimed) + " runs past the end of the page data");
    }
    const bool last = static_cast<std::int32_t>(FExtents.size()) + 1 == FPageCount;
    // With 500 bytes of data, pages claiming 200 and 250 give extents of 200 at 0 and 300 at 200.
    FExtents.push_back({FNextStart, last ? rest : claimed});
    FNextStart += claimed;
    FFrameFill = 0;
  }
}

const std::vector<TPageExtent>& TPageBoundaryScanner::Finish() const {
  if (static_cast<std::int32_t>(FExtents.size()) != FPageCount) {
    throw EReadError("the page data ends before page " + std::to_string(FExtents.size() + 1));
  }
  return FExtents;
}

}  // namespace quenda::preview
