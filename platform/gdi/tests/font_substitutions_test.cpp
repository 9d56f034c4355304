// The Windows font names the programs use find installed fonts with the right metrics.

#include "platform/gdi/font_substitutions.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/gdi/log_font.h"

namespace quenda::gdi {
namespace {

// QFontInfo tells the family that was really matched; QFont::family would merely repeat the
// requested name.
QString Resolved(const char* face) {
  TLogFont font;
  font.FaceName = QString::fromLatin1(face);
  return QFontInfo(FontFromLogFont(font, -20, 0, 96)).family();
}

TEST(FontSubstitutions, WindowsNamesMapToInstalledFonts) {
  // Has to run before the first lookup, as the names below are resolved through it.
  InstallFontSubstitutions();
  EXPECT_EQ(Resolved("Arial"), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(Resolved("Times New Roman"), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(Resolved("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(Resolved("Californian FB"), QStringLiteral("Liberation Serif"));
  const QString tahoma = Resolved("Tahoma");
  EXPECT_TRUE(tahoma == QStringLiteral("Tahoma") || tahoma == QStringLiteral("DejaVu Sans"))
      << tahoma.toStdString();
}

}  // namespace
}  // namespace quenda::gdi
