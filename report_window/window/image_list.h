#pragma once

#include <QIcon>

namespace quenda::report_window {

// The report window's pictures for its buttons and menu items, by their place in the window's
// image list (0..42); a place outside it gives no icon.
inline constexpr int kImageListCount = 43;
QIcon ImageList(int index);

}  // namespace quenda::report_window
