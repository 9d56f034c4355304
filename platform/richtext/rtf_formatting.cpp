/*
 * Translates the character and paragraph properties gathered while reading rich text into Qt's
 * text formats. The lookups in TRtfTables turn font numbers into names and code pages, and ColorAt
 * does the same for colour indexes; the tables must therefore be filled before the text that
 * refers to them is translated. A property that has no usable value is left unset in the Qt
 * format, so the document's own default applies there.
 */
#include "platform/richtext/rtf_formatting.h"

#include <QFont>
#include <cstdlib>

#include "platform/richtext/code_page.h"

namespace quenda::richtext {

namespace {

constexpr int kSymbolCharset = 2;

// Index 0 is the automatic colour, so slot 0 is not consulted even when the table holds a colour
// there. Negative indexes and those past the table's end give an invalid QColor too, which callers
// take as "set no colour".
QColor ColorAt(const TRtfTables& tables, int index) {
  if (index <= 0 || static_cast<std::size_t>(index) >= tables.Colors.size()) {
    return {};
  }
  return tables.Colors[static_cast<std::size_t>(index)];
}

}  // namespace

// The pointer leads into the map itself and stays valid until that entry is erased.
const TRtfFont* TRtfTables::FindFont(int number) const {
  const auto found = Fonts.find(number);
  return found == Fonts.end() ? nullptr : &found->second;
}

// The most specific source wins: the font's own \cpg, then the symbol page for symbol fonts, then
// the page its charset implies, and last the document's page. An undeclared font goes straight to
// the document's page.
int TRtfTables::CodePageOf(const TRtfCharProps& props) const {
  const TRtfFont* font = FindFont(props.Font < 0 ? DefaultFont : props.Font);
  if (font == nullptr) {
    return CodePage;
  }
  if (font->CodePage != 0) {
    return font->CodePage;
  }
  if (font->Charset == kSymbolCharset || font->Name.startsWith(u"Symbol", Qt::CaseInsensitive)) {
    return kSymbolCodePage;
  }
  const int fromCharset = CodePageOfCharset(font->Charset);
  return fromCharset != 0 ? fromCharset : CodePage;
}

QTextCharFormat ToCharFormat(const TRtfCharProps& props, const TRtfTables& tables) {
  QTextCharFormat format;
  if (const TRtfFont* font = tables.FindFont(props.Font < 0 ? tables.DefaultFont : props.Font);
      font != nullptr && !font->Name.isEmpty()) {
    format.setFontFamilies({font->Name});
  }
  // Half points keep sizes such as 25, which becomes 12.5 points.
  if (props.HalfPoints > 0) {
    format.setFontPointSize(props.HalfPoints / 2.0);
  }
  format.setFontWeight(props.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(props.Italic);
  format.setFontUnderline(props.Underline);
  format.setFontStrikeOut(props.Strike);
  if (const QColor color = ColorAt(tables, props.Foreground); color.isValid()) {
    format.setForeground(color);
  }
  // The background follows the same index rule, so \highlight0 and \cb0 paint nothing.
  if (const QColor color = ColorAt(tables, props.Background); color.isValid()) {
    format.setBackground(color);
  }
  switch (props.Vertical) {
    case TRtfCharProps::TVertical::Super:
      format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
      break;
    case TRtfCharProps::TVertical::Sub:
      format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
      break;
    case TRtfCharProps::TVertical::Normal:
      break;
  }
  return format;
}

// Indents and spacing go from twips to pixels at 15 to 1, so an indent of 720 twips becomes 48
// pixels.
QTextBlockFormat ToBlockFormat(const TRtfParaProps& props) {
  QTextBlockFormat format;
  switch (props.Align) {
    case TRtfParaProps::TAlign::Left:
      format.setAlignment(Qt::AlignLeft);
      break;
    case TRtfParaProps::TAlign::Center:
      format.setAlignment(Qt::AlignHCenter);
      break;
    case TRtfParaProps::TAlign::Right:
      format.setAlignment(Qt::AlignRight);
      break;
    case TRtfParaProps::TAlign::Justify:
      format.setAlignment(Qt::AlignJustify);
      break;
  }
  format.setLeftMargin(TwipsToFormatPixels(props.LeftIndent));
  format.setRightMargin(TwipsToFormatPixels(props.RightIndent));
  format.setTextIndent(TwipsToFormatPixels(props.FirstIndent));
  format.setTopMargin(TwipsToFormatPixels(props.SpaceBefore));
  format.setBottomMargin(TwipsToFormatPixels(props.SpaceAfter));
  // Zero keeps Qt's own line height. LineMultiple is tested first because it changes the meaning
  // of the number from a length to a multiple of 240: 360 gives 150 percent with it, but a minimum
  // of 24 pixels without it. A negative length is an exact height, so its sign is dropped before
  // it is converted.
  if (props.LineSpacing != 0) {
    if (props.LineMultiple) {
      // \sl240 with \slmult1 is single spacing.
      format.setLineHeight(std::abs(props.LineSpacing) * 100.0 / 240.0,
                           QTextBlockFormat::ProportionalHeight);
    } else if (props.LineSpacing > 0) {
      format.setLineHeight(TwipsToFormatPixels(props.LineSpacing), QTextBlockFormat::MinimumHeight);
    } else {
      format.setLineHeight(TwipsToFormatPixels(-props.LineSpacing), QTextBlockFormat::FixedHeight);
    }
  }
  if (!props.Tabs.isEmpty()) {
    format.setTabPositions(props.Tabs);
  }
  if (props.PageBreakBefore) {
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  }
  return format;
}

}  // namespace quenda::richtext
