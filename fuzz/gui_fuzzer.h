#pragma once

// For fuzz targets that need Qt's fonts and painting: one GUI application on the offscreen
// platform for the whole run. Include it in exactly one file of a fuzz target.

#include <QGuiApplication>

// Fontconfig keeps its caches until the process ends, which LeakSanitizer reports as leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Left to the end of the process: destroying it among the other statics at exit would tear
  // down Qt while its font caches still need it.
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  Q_UNUSED(app);
  return 0;
}
