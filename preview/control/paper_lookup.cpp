/*
 * Finds a paper by printer code with a linear scan, so table order decides between equal codes.
 */
#include "preview/control/paper_lookup.h"

namespace quenda::preview {

TPaperType FindPaperTypeByID(std::int32_t id) {
  for (int type = 0; type < kPaperTypeCount; ++type) {
    if (PaperSizes[static_cast<std::size_t>(type)].ID == id) {
      return static_cast<TPaperType>(type);
    }
  }
  return pCustom;
}

}  // namespace quenda::preview
