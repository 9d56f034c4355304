#pragma once

#include <cstdint>

#include "preview/paper_sizes.h"

namespace quenda::preview {

// The first paper carrying the printer paper code `id`; pCustom when none does (the code of a
// user-defined size, 256, is pCustom's own).
TPaperType FindPaperTypeByID(std::int32_t id);

}  // namespace quenda::preview
