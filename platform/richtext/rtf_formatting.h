#pragma once

// The character and paragraph properties of rich text as a group carries them, in the file's
// own units (half points, twips, table indexes), and their translation into Qt's formats.

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>
#include <cstdint>
#include <map>
#include <vector>

namespace quenda::richtext {

struct TRtfFont {
  QString Name;
  int Charset = 0;
  int CodePage = 0;  // \cpg, 0 when the font names none
};

struct TRtfCharProps {
  int Font = -1;  // -1: the document's default font
  int HalfPoints = 24;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strike = false;
  bool Hidden = false;
  int Foreground = 0;  // colour table index; 0 is the automatic colour
  int Background = 0;
  enum class TVertical { Normal, Super, Sub } Vertical = TVertical::Normal;
};

struct TRtfParaProps {
  enum class TAlign { Left, Center, Right, Justify } Align = TAlign::Left;
  int LeftIndent = 0;  // twips
  int RightIndent = 0;
  int FirstIndent = 0;
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  int LineSpacing = 0;  // \sl: > 0 at least, < 0 exactly, 0 single
  bool LineMultiple = false;
  QList<QTextOption::Tab> Tabs;
  QTextOption::TabType NextTabType = QTextOption::LeftTab;
  bool InTable = false;
  bool PageBreakBefore = false;
};

// The fonts and colours the document declares.
struct TRtfTables {
  std::map<int, TRtfFont> Fonts;  // by number
  std::vector<QColor> Colors;     // invalid QColor: automatic
  int DefaultFont = 0;
  int CodePage = 1252;

  const TRtfFont* FindFont(int number) const;
  // The code page text in `props` is written in.
  int CodePageOf(const TRtfCharProps& props) const;
};

// Lengths of Qt's text formats are pixels of a 96-dpi screen; the layout scales them to the
// device it lays out for.
inline double TwipsToFormatPixels(int twips) {
  return twips / 15.0;
}

QTextCharFormat ToCharFormat(const TRtfCharProps& props, const TRtfTables& tables);
QTextBlockFormat ToBlockFormat(const TRtfParaProps& props);

}  // namespace quenda::richtext
