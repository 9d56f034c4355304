#pragma once

#include <cstdint>

namespace quenda::preview {

// How the zoom is chosen: by value, or to fit the page's width, height or the whole page into
// the view.
enum TZoomState : std::uint8_t { zsZoomOther, zsZoomToWidth, zsZoomToHeight, zsZoomToFit };

}  // namespace quenda::preview
