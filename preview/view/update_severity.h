#pragma once

namespace quenda::preview {

// How much of a sheet a change of its look affects: nothing drawn, the frame's colours with the
// same geometry, or the geometry itself.
enum TUpdateSeverity { usNone, usRedraw, usRecreate };

}  // namespace quenda::preview
