#pragma once

#include <cstdint>

namespace quenda::preview {

// What to do with one page of a print or export run: take it, skip it, or stop the whole run.
enum TPageProcessingChoice : std::uint8_t { pcAccept, pcIgnore, pcCancellAll };

}  // namespace quenda::preview
