#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "preview/store/emf_image_frame.h"

namespace quenda::preview {

struct TPageExtent {
  std::int64_t Offset = 0;
  std::int64_t Size = 0;
};

// Finds where each page of a page-list block begins while its data streams past in chunks, so
// a large document can be copied to the temporary file without reading it twice or decoding
// it. Each page is as long as its header's total-size field says; the last page takes the rest.
class TPageBoundaryScanner {
 public:
  // `pageCount` * kMinEmfImageSize must not exceed `dataSize`: the caller refuses such counts.
  TPageBoundaryScanner(std::int32_t pageCount, std::int64_t dataSize);

  // Chunks must arrive in order; `offset` is the chunk's place in the page data.
  void Feed(std::span<const std::uint8_t> chunk, std::int64_t offset);
  // The extents of all pages. Raises EReadError when the data ended before the last page began.
  const std::vector<TPageExtent>& Finish() const;

 private:
  std::int32_t FPageCount;
  std::int64_t FDataSize;
  std::int64_t FNextStart = 0;
  std::int64_t FFrameFill = 0;
  std::uint8_t FFrame[kEmfFrameBytes] = {};
  std::vector<TPageExtent> FExtents;
};

}  // namespace quenda::preview
