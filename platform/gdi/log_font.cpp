#include "platform/gdi/log_font.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/gdi/font_substitutions.h"

namespace quenda::gdi {
namespace {

// GDI's size for a height of 0.
constexpr double kDefaultCellHeight = 16;
// Beyond this glyphs would cost more memory and time than any page needs.
constexpr double kMaxPixels = 8192;

QFont WithPixelSize(QFont font, double pixels, int deviceDpiY) {
  // Point sizes keep the fraction that a pixel size would round away.
  font.setPointSizeF(std::clamp(pixels, 0.1, kMaxPixels) * 72.0 / deviceDpiY);
  return font;
}

}  // namespace

QFont FontFromLogFont(const TLogFont& logFont, double heightPixels, double widthPixels,
                      int deviceDpiY) {
  InstallFontSubstitutions();
  QFont font(logFont.FaceName.isEmpty() ? QStringLiteral("Arial") : logFont.FaceName);
  font.setWeight(static_cast<QFont::Weight>(
      std::clamp(logFont.Weight == 0 ? kFwNormal : logFont.Weight, 1, 1000)));
  font.setItalic(logFont.Italic != 0);
  font.setUnderline(logFont.Underline != 0);
  font.setStrikeOut(logFont.StrikeOut != 0);
  font.setKerning(false);  // GDI does not kern unless asked
  font.setHintingPreference(QFont::PreferNoHinting);

  // Measured at a whole pixel size, which does not depend on any screen's resolution.
  constexpr int kProbe = 100;
  QFont probeFont = font;
  probeFont.setPixelSize(kProbe);
  const QFontMetricsF probe(probeFont);
  double em = std::fabs(heightPixels);
  if (logFont.Height >= 0) {
    // A cell height: the em is the cell less the internal leading.
    const double cell = logFont.Height == 0 ? kDefaultCellHeight : em;
    const double probeCell = probe.ascent() + probe.descent();
    em = probeCell > 0 ? cell * kProbe / probeCell : cell;
  }
  if (widthPixels != 0) {
    const double average = probe.averageCharWidth() * em / kProbe;
    if (average > 0) {
      font.setStretch(std::clamp(
          static_cast<int>(std::lround(std::fabs(widthPixels) * 100 / average)), 1, 4000));
    }
  }
  return WithPixelSize(font, em, deviceDpiY);
}

}  // namespace quenda::gdi
