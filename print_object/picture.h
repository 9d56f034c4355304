#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/vcl_graphic.h"

namespace quenda::print_object {

// A picture as a report hands it to the print object: the graphic and how its picture control
// shows it.
struct TMWPicture {
  bool AutoSize = false;
  bool Stretch = false;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::unique_ptr<gdi::vcl::TGraphic> Graphic;
};

}  // namespace quenda::print_object
