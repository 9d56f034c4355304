#pragma once

#include <cstdint>

namespace quenda::preview {

// What the preview document is doing; every operation but reading runs in psReady.
enum TPreviewState : std::uint8_t {
  psReady,
  psCreating,
  psPrinting,
  psEditing,
  psReplacing,
  psInserting,
  psLoading,
  psSaving,
  psSavingPDF,
  psSavingTIF
};

}  // namespace quenda::preview
