#pragma once

#include <QtGlobal>

namespace quenda::emf {

// Command-line tools never need a display: fonts and images work on Qt's offscreen platform.
// Call before the QGuiApplication is made; a platform the user chose is kept.
inline void UseOffscreenPlatformUnlessSet() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
}

}  // namespace quenda::emf
