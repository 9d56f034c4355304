#pragma once

// A widget and its children captured as a picture: their own painting recorded into an
// enhanced metafile, lines and text as drawing commands rather than pixels.

#include <QWidget>
#include <memory>

#include "platform/emf/metafile.h"

namespace quenda::preview {

// A new metafile of the widget's size, referenced to the screen, holding what the widget and its
// visible children paint at (0, 0).
std::unique_ptr<emf::TMetafile> CreateWinControlImage(QWidget& winControl);

}  // namespace quenda::preview
