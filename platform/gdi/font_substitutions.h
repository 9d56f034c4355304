#pragma once

// The fonts the programs name are Windows fonts. Once per process this registers Wine's Tahoma
// when it is installed and maps every other name onto a metric-compatible or similar font, so
// that QFont("Arial") finds Liberation Sans. Needs a QGuiApplication.

namespace quenda::gdi {

void InstallFontSubstitutions();

}  // namespace quenda::gdi
