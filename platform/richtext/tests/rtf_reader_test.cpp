// The reader on small documents that show one feature each: code pages, Unicode escapes, special
// characters, skipped destinations, formatting, tables, pictures, and input it must refuse.
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <string>

#include "platform/emf/emf_recorder.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/richtext/plain_text.h"
#include "platform/richtext/tests/richtext_test_support.h"

namespace quenda::richtext {
namespace {

using testing::Hex;
using testing::PngOf;
using testing::Read;
using testing::ReadDocument;

// Text leaves out the final line end, which the test adds for each case. Name becomes part of the
// test's name, so it has to be unique in the table and made of letters, digits or underscores.
struct TTextCase {
  const char* Name;
  std::string Rtf;
  QString Text;
};

class RtfTextTest : public ::testing::TestWithParam<TTextCase> {};

// The last paragraph gets a line end too, hence the added one. A case whose RTF closes with \par
// expects two, because \par opens one more, empty paragraph.
TEST_P(RtfTextTest, ReadsTheTextAWordProcessorShows) {
  const auto document = ReadDocument(GetParam().Rtf);
  EXPECT_EQ(PlainText(*document), GetParam().Text + u'\n');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTextTest,
    ::testing::Values(
        TTextCase{"Accents", R"({\rtf1\ansi Caf\'e9 na\'efve \'c0 l'\'e9t\'e9})",
                  QStringLiteral("Café naïve À l'été")},
        TTextCase{"GreekCharset",
                  R"({\rtf1\ansi{\fonttbl{\f0\fcharset161 Arial;}}\f0 \'c1\'e8\'de\'ed\'e1})",
                  QStringLiteral("Αθήνα")},
        TTextCase{
            "DocumentCodePageForTheDefaultCharset",
            R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2})",
            QStringLiteral("Привет")},
        TTextCase{"FontCodePageWinsOverCharset",
                  R"({\rtf1\ansi{\fonttbl{\f0\fcharset0\cpg1253 Arial;}}\f0 \'e1})",
                  QStringLiteral("α")},
        // Shift-JIS pairs, the second with a trail byte written as a plain letter.
        TTextCase{
            "DoubleByteCodePage",
            R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 Mincho;}}\f0 \'93\'fa\'96\'7b\'83e})",
            QStringLiteral("日本テ")},
        TTextCase{"DoubleByteCutOffAtTheEnd",
                  R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 Mincho;}}{\f0 \'93}{\f0 a}})",
                  QStringLiteral("\uFFFDa")},
        TTextCase{"UnicodeWithOneFallback", R"({\rtf1\ansi \u8364?\u937? x})",
                  QStringLiteral("€Ω x")},
        TTextCase{"UnicodeFallbackCountFollowsTheGroup",
                  R"({\rtf1\ansi\uc2 \u26085\'93\'fa!{\uc0 \u26412}\u26412\'96\'7b})",
                  QStringLiteral("日!本本")},
        TTextCase{"NegativeUnicodeAndSurrogatePairs", R"({\rtf1\ansi \u-10179?\u-9047? \u-3?})",
                  QStringLiteral("💩 \uFFFD")},
        // No NUL reaches the text, and what no 16-bit unit can hold is the replacement character.
        TTextCase{"NulIsNoCharacter", R"({\rtf1\ansi a\u0?b\'00c})", QStringLiteral("abc")},
        TTextCase{"UnicodeOutOfRange", R"({\rtf1\ansi \u-2147483648?\u99999?\u2147483647?.})",
                  QStringLiteral("\uFFFD\uFFFD\uFFFD.")},
        // A line may break in a run of data read as text, so laying it out stays linear.
        TTextCase{"RunsLongerThanAWordGetABreak",
                  "{\\rtf1 " + std::string(1500, 'x') + "{\\b " + std::string(600, 'y') + "} z}",
                  QString(1000, u'x') + QChar(0x200B) + QString(500, u'x') + QString(500, u'y') +
                      QChar(0x200B) + QString(100, u'y') + QStringLiteral(" z")},
        TTextCase{
            "SpecialCharacters",
            R"({\rtf1\ansi a\emdash b\endash c\bullet d\lquote e\rquote f\ldblquote g\rdblquote h\~i\_j\-k\tab l\line m\{\}\\})",
            QStringLiteral("a—b–c•d‘e’f“g”h i‑j\u00ADk\tl\nm{}\\")},
        TTextCase{
            "SkippedDestinations",
            R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\header H}{\footerr F}{\*\unknown U}{\*\generator G;}{\footnote N}Body})",
            QStringLiteral("Body")},
        TTextCase{"FieldsKeepTheirResult",
                  R"({\rtf1 See {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt the link}}.})",
                  QStringLiteral("See the link.")},
        TTextCase{"UnicodeHalfOfAnAnsiPair", R"({\rtf1 {\upr{A}{\*\ud{B}}}})", QStringLiteral("B")},
        TTextCase{"HiddenTextIsNotShown", R"({\rtf1 {\v gone }shown\v  too\v0  back})",
                  QStringLiteral("shown back")},
        TTextCase{"FootnoteMarksStay", R"({\rtf1 Text\chftn{\footnote\chftn  note} end})",
                  QStringLiteral("Text1 end")},
        TTextCase{"ParagraphsAndBackslashLineBreak", "{\\rtf1 One\\par Two\\\nThree}",
                  QStringLiteral("One\nTwo\nThree")},
        TTextCase{"UnknownWordsAreIgnored", R"({\rtf1 \nosuchword12 plain\ltrch  text})",
                  QStringLiteral("plain text")},
        TTextCase{"TableCellsInOrder",
                  R"({\rtf1 Before\par\trowd\cellx1000\cellx2000\intbl A\cell B\cell\row)"
                  R"(\trowd\cellx1000\cellx2000\intbl C\cell D\cell\row\pard After\par})",
                  QStringLiteral("Before\n\nA\nB\nC\nD\nAfter\n")}),
    [](const ::testing::TestParamInfo<TTextCase>& item) { return std::string(item.param.Name); });

TEST(RtfReaderTest, TablesBecomeRowsOfCellsWithTheirWidths) {
  const auto document = ReadDocument(
      R"({\rtf1\trowd\clbrdrt\brdrs\cellx1440\cellx4320\intbl A\par A2\cell B\cell\row)"
      R"(\trowd\cellx1440\cellx4320\intbl C\cell D\cell\row\pard After})");
  QTextCursor cursor(document.get());
  cursor.movePosition(QTextCursor::NextBlock);
  QTextTable* table = nullptr;
  for (QTextBlock block = document->begin(); block.isValid() && table == nullptr;
       block = block.next()) {
    table = QTextCursor(block).currentTable();
  }
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows(), 2);
  ASSERT_EQ(table->columns(), 2);
  // Selects from the first to the last position of one cell. selectedText puts U+2029 where a
  // paragraph ends, so a \par inside a cell shows up as that character and not as a new row.
  const auto cellText = [&](int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
  };
  EXPECT_EQ(cellText(0, 0), QStringLiteral("A\u2029A2"));
  EXPECT_EQ(cellText(0, 1), QStringLiteral("B"));
  EXPECT_EQ(cellText(1, 0), QStringLiteral("C"));
  EXPECT_EQ(cellText(1, 1), QStringLiteral("D"));
  // \cellx gives the right edge of a cell, so a width is the distance from the edge before: the
  // second is 4320 - 1440 = 2880 twips. At 1440 twips and 96 pixels to the inch that is 192
  // pixels.
  const auto widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 96.0);   // 1440 twips: an inch
  EXPECT_DOUBLE_EQ(widths[1].rawValue(), 192.0);  // two inches
  EXPECT_EQ(document->lastBlock().text(), QStringLiteral("After"));
  EXPECT_EQ(QTextCursor(document->lastBlock()).currentTable(), nullptr);
}

// 1500 rows have to come out as exactly two tables. Where the split falls is left open: only the
// sum of the rows and the text of the last one are fixed.
TEST(RtfReaderTest, VeryLongTablesContinueInANewTable) {
  std::string rtf = "{\\rtf1\\trowd\\cellx1000\\cellx2000 ";
  for (int row = 0; row < 1500; ++row) {
    rtf += "\\intbl r" + std::to_string(row) + "\\cell x\\cell\\row ";
  }
  const auto document = ReadDocument(rtf + "}");
  std::vector<QTextTable*> tables;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    QTextTable* table = QTextCursor(block).currentTable();
    // Blocks of one table follow each other and give the same pointer, so comparing with the last
    // one found lists each table once.
    if (table != nullptr && (tables.empty() || tables.back() != table)) {
      tables.push_back(table);
    }
  }
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0]->rows() + tables[1]->rows(), 1500);
  EXPECT_EQ(tables[1]->cellAt(tables[1]->rows() - 1, 0).firstCursorPosition().block().text(),
            QStringLiteral("r1499"));
}

// Each letter of the sample marks one formatting state, and the checks look the letters up in the
// resulting text, nbbiuxstchpqrz.
TEST(RtfReaderTest, CharacterFormattingFollowsGroupsAndPlain) {
  const auto document = ReadDocument(
      R"({\rtf1\deff1{\fonttbl{\f0 Times New Roman;}{\f1 Arial;}})"
      R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
      R"(n{\b b{\i bi}}{\ul u\ulnone x}{\strike s}{\f0\fs40 t}{\cf1\cb2 c}{\highlight1 h})"
      R"({\super p\nosupersub q}{\sub r}\b\i\plain z})");
  const QString text = document->toPlainText();
  const auto formatOf = [&](QChar c) {
    // indexOf gives the first match. For b that is the one that is only bold, not the bold italic
    // one in the inner group.
    const int position = static_cast<int>(text.indexOf(c));
    QTextCursor cursor(document.get());
    // charFormat reports the character before the cursor, so the cursor goes one past the letter.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
  };
  // No \f or \fs precedes n: the font comes from \deff1, and the size is RTF's default of 24
  // half-points.
  EXPECT_EQ(formatOf(u'n').fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
  EXPECT_EQ(formatOf(u'n').fontPointSize(), 12.0);
  EXPECT_EQ(formatOf(u'n').fontWeight(), QFont::Normal);
  EXPECT_EQ(formatOf(u'b').fontWeight(), QFont::Bold);
  EXPECT_FALSE(formatOf(u'b').fontItalic());
  EXPECT_TRUE(formatOf(u'i').fontItalic());
  EXPECT_TRUE(formatOf(u'u').fontUnderline());
  EXPECT_FALSE(formatOf(u'x').fontUnderline());
  EXPECT_TRUE(formatOf(u's').fontStrikeOut());
  EXPECT_EQ(formatOf(u't').fontFamilies().toStringList(),
            QStringList{QStringLiteral("Times New Roman")});
  EXPECT_EQ(formatOf(u't').fontPointSize(), 20.0);
  // The colour table opens with an empty entry, number 0, so red is 1 and blue is 2.
  EXPECT_EQ(formatOf(u'c').foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatOf(u'c').background().color(), QColor(0, 0, 255));
  EXPECT_EQ(formatOf(u'h').background().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatOf(u'p').verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(formatOf(u'q').verticalAlignment(), QTextCharFormat::AlignNormal);
  EXPECT_EQ(formatOf(u'r').verticalAlignment(), QTextCharFormat::AlignSubScript);
  // \b and \i were set outside any inner group, so no closing brace ends them before z; \plain has
  // to.
  EXPECT_EQ(formatOf(u'z').fontWeight(), QFont::Normal);
  EXPECT_FALSE(formatOf(u'z').fontItalic());
}

// Paragraph properties carry over to the next paragraph until \pard resets them. Lengths are in
// twips, 15 to a pixel at 96 pixels per inch, so \li720 gives 48, \fi-360 gives -24 and \sb120
// gives 8.
TEST(RtfReaderTest, ParagraphFormattingHoldsUntilPard) {
  const auto document = ReadDocument(
      R"({\rtf1\qc\li720\ri360\fi-360\sb120\sa240\sl360\slmult1\tqr\tx2880\tx4320 one\par)"
      R"(\qj two\par\pard\qr\sl-300\slmult0 three\par\pard\sl400 four\par\qc last})");
  const QTextBlock one = document->begin();
  const QTextBlockFormat first = one.blockFormat();
  EXPECT_EQ(first.alignment(), Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(first.leftMargin(), 48.0);
  EXPECT_DOUBLE_EQ(first.rightMargin(), 24.0);
  EXPECT_DOUBLE_EQ(first.textIndent(), -24.0);
  EXPECT_DOUBLE_EQ(first.topMargin(), 8.0);
  EXPECT_DOUBLE_EQ(first.bottomMargin(), 16.0);
  // With \slmult1 the value counts in 240ths of a single line: 360 / 240 is 150 percent.
  EXPECT_EQ(first.lineHeightType(), QTextBlockFormat::ProportionalHeight);
  EXPECT_DOUBLE_EQ(first.lineHeight(), 150.0);
  // \tqr sets the kind of the next \tx only, so the stop at 2880 twips is a right tab and the one
  // at 4320 is a left tab again.
  ASSERT_EQ(first.tabPositions().size(), 2);
  EXPECT_EQ(first.tabPositions()[0].type, QTextOption::RightTab);
  EXPECT_DOUBLE_EQ(first.tabPositions()[0].position, 192.0);
  EXPECT_EQ(first.tabPositions()[1].type, QTextOption::LeftTab);
  const QTextBlockFormat second = one.next().blockFormat();
  EXPECT_EQ(second.alignment(), Qt::AlignJustify);
  EXPECT_DOUBLE_EQ(second.leftMargin(), 48.0);
  const QTextBlockFormat third = one.next().next().blockFormat();
  EXPECT_EQ(third.alignment(), Qt::AlignRight);
  EXPECT_DOUBLE_EQ(third.leftMargin(), 0.0);
  // A negative \sl is an exact height, 300 / 15 = 20 pixels; the positive one of the fourth
  // paragraph, without \slmult1, is a minimum.
  EXPECT_EQ(third.lineHeightType(), QTextBlockFormat::FixedHeight);
  EXPECT_DOUBLE_EQ(third.lineHeight(), 20.0);
  EXPECT_TRUE(third.tabPositions().isEmpty());
  const QTextBlockFormat fourth = one.next().next().next().blockFormat();
  EXPECT_EQ(fourth.lineHeightType(), QTextBlockFormat::MinimumHeight);
  // The last paragraph needs no \par to keep its properties.
  EXPECT_EQ(document->lastBlock().text(), QStringLiteral("last"));
  EXPECT_EQ(document->lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
}

// Builds a metafile with one green rectangle. The frame is in hundredths of a millimetre: 2540 by
// 1270 is one inch by half an inch, so 96 by 48 pixels when shown at 96 pixels per inch.
QByteArray GreenMetafile() {
  gdi::TDeviceMetrics reference;
  reference.HorzRes = 96;
  reference.VertRes = 96;
  reference.HorzSizeMm = 25;
  reference.VertSizeMm = 25;
  emf::TEmfRecorder recorder(reference, "test", "green", gdi::TRect{0, 0, 2540, 1270});
  gdi::TLogBrush green;
  green.Color = gdi::Rgb(0, 200, 0);
  const gdi::TGdiHandle brush = recorder.CreateBrushIndirect(green);
  recorder.FillRect({0, 0, 96, 48}, brush);
  recorder.DeleteObject(brush);
  return recorder.Finish();
}

// The pictures of the document in order: the image and the size it is shown at.
std::vector<std::pair<QImage, QSizeF>> PicturesOf(const QTextDocument& document) {
  std::vector<std::pair<QImage, QSizeF>> pictures;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
      if (format.isValid()) {
        // The format holds the name and the shown size; the pixels are a resource of the document
        // under that name. A name without a resource would give a null image, which still takes
        // its place in the list.
        const QImage image =
            document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        pictures.emplace_back(image, QSizeF(format.width(), format.height()));
      }
    }
  }
  return pictures;
}

// Four pictures go in and three come out: the Windows metafile is left out with a warning. The
// letters show that reading goes on correctly after each picture.
TEST(RtfReaderTest, PicturesInHexBinaryAndAsMetafiles) {
  const QByteArray red = PngOf(Qt::red, {4, 3});
  const QByteArray blue = PngOf(Qt::blue, {2, 2});
  // The first picture's goal of 1440 by 720 twips wins over its 4 by 3 pixels. The second has no
  // goal, so its 2 by 2 pixels are scaled by 200 and 50 percent to 4 by 1. \bin is followed by its
  // byte count, one space and the raw bytes, zeros included, which toStdString keeps.
  const std::string rtf = "{\\rtf1 a{\\pict\\pngblip\\picw4\\pich3\\picwgoal1440\\pichgoal720\n" +
                          Hex(red) + "}b{\\pict\\pngblip\\picscalex200\\picscaley50\\bin" +
                          std::to_string(blue.size()) + " " + blue.toStdString() +
                          "}c{\\pict\\emfblip\\picw2540\\pich1270 " + Hex(GreenMetafile()) +
                          "}d{\\pict\\wmetafile8\\picw100\\pich100 0100090000}e}";
  const TRtfDocument read = Read(rtf);
  EXPECT_EQ(PlainText(*read.Document), QStringLiteral("abcde\n"));
  const auto pictures = PicturesOf(*read.Document);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].first.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(pictures[0].second, QSizeF(96, 48));  // the goal size, twips to screen pixels
  EXPECT_EQ(pictures[1].first.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(pictures[1].second, QSizeF(4, 1));  // its own size, scaled
  EXPECT_EQ(pictures[2].first.pixelColor(10, 10), QColor(0, 200, 0));
  EXPECT_EQ(pictures[2].second, QSizeF(96, 48));  // 25.4 mm x 12.7 mm
  ASSERT_EQ(read.Warnings.size(), 1);
  EXPECT_TRUE(read.Warnings[0].contains(QStringLiteral("Windows metafile")))
      << read.Warnings[0].toStdString();
}

TEST(RtfReaderTest, PicturesThatCannotBeShownAreLeftOutWithTheirOffset) {
  TRtfLimits limits;
  limits.MaxPictureBytes = 16;
  limits.MaxPicturePixels = 100;
  // The first picture holds five bytes that are no PNG, the second four bytes, too few for a
  // metafile header; both fit the byte limit and fail on their content. The third has 20 x 20 =
  // 400 pixels against 100 allowed. The last is 40 hexadecimal digits, 20 bytes against 16.
  const std::string rtf =
      "{\\rtf1 a{\\pict\\pngblip 0102030405}b{\\pict\\emfblip 01000000}c"
      "{\\pict\\pngblip " +
      Hex(PngOf(Qt::red, {20, 20})) + "}d{\\pict\\jpegblip " + std::string(40, 'a') + "}e}";
  const TRtfDocument read = Read(rtf, limits);
  EXPECT_EQ(PlainText(*read.Document), QStringLiteral("abcde\n"));
  EXPECT_TRUE(PicturesOf(*read.Document).empty());
  ASSERT_EQ(read.Warnings.size(), 4) << read.Warnings.join(u'\n').toStdString();
  // Offset 9 is the backslash of the first \pict: the a stands at 7 and the opening brace at 8.
  EXPECT_TRUE(read.Warnings[0].startsWith(QStringLiteral("offset 9: the picture's data")));
  EXPECT_TRUE(read.Warnings[1].contains(QStringLiteral("metafile cannot be played")));
  EXPECT_TRUE(read.Warnings[2].contains(QStringLiteral("larger than")));
  EXPECT_TRUE(read.Warnings[3].contains(QStringLiteral("larger than")));
}

// Offset counts bytes of the input from 0. Reason is a piece of the message, so the wording around
// it may change without breaking the case.
struct TErrorCase {
  const char* Name;
  std::string Rtf;
  std::int64_t Offset;
  const char* Reason;
};

class RtfErrorTest : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(RtfErrorTest, RefusesWithTheOffset) {
  try {
    Read(GetParam().Rtf);
    FAIL() << "read without an error";
  } catch (const ERtfError& e) {
    EXPECT_EQ(e.Offset(), GetParam().Offset) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().Reason), std::string::npos) << e.what();
  }
}

// The offset names where the faulty item begins: in {\rtf1 ab\'zz} the backslash of the escape is
// byte 9. For DeepNesting the outer group is the first and the inner braces start at byte 7, so
// the brace at 7 + 255 would open group 257; 256 open groups are still accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfErrorTest,
    ::testing::Values(
        TErrorCase{"NotRichText", "Hello", 0, "not rich text"},
        TErrorCase{"NotRtfWord", "{\\rtx1 Hello}", 1, "not rich text"},
        TErrorCase{"Empty", "", 0, "not rich text"},
        TErrorCase{"BadHexEscape", "{\\rtf1 ab\\'zz}", 9, "hexadecimal"},
        TErrorCase{"HexEscapeAtTheEnd", "{\\rtf1 ab\\'4", 9, "hexadecimal"},
        TErrorCase{"BinaryPastTheEnd", "{\\rtf1 {\\pict\\bin100 ab}}", 13, "past the end"},
        TErrorCase{"NegativeBinaryLength", "{\\rtf1 \\bin-5 ab}", 7, "past the end"},
        TErrorCase{"LongControlWord", "{\\rtf1 \\" + std::string(40, 'a') + "}", 7, "32 letters"},
        TErrorCase{"LongNumber", "{\\rtf1 \\fs123456789012}", 7, "too long"},
        TErrorCase{"BackslashAtTheEnd", "{\\rtf1 a\\", 8, "backslash ends"},
        TErrorCase{"DeepNesting", "{\\rtf1 " + std::string(300, '{'), 7 + 255, "nested"}),
    [](const ::testing::TestParamInfo<TErrorCase>& item) { return std::string(item.param.Name); });

TEST(RtfReaderTest, FileSizeIsBounded) {
  TRtfLimits limits;
  limits.MaxFileBytes = 10;
  EXPECT_THROW(Read("{\\rtf1 Hello world}", limits), ERtfError);
  // This input is exactly 10 bytes long, so a file of just the permitted size still has to load.
  EXPECT_NO_THROW(Read("{\\rtf1 Hi}", limits));
}

TEST(RtfReaderTest, TheReadablePartOfATruncatedFileIsKept) {
  const TRtfDocument read = Read("{\\rtf1 {\\b Hello\\par world");
  EXPECT_EQ(PlainText(*read.Document), QStringLiteral("Hello\nworld\n"));
  ASSERT_EQ(read.Warnings.size(), 1);
  // The offset is the length of the input, 26 bytes. The two open groups are the document's own
  // and the one that starts with \b.
  EXPECT_EQ(read.Warnings[0], QStringLiteral("offset 26: the file ends inside 2 open groups"));
}

// The first closing brace ends the document. The surplus braces, the B and the group after it
// neither become text nor cause an error.
TEST(RtfReaderTest, TextAfterTheDocumentIsIgnored) {
  EXPECT_EQ(PlainText(*ReadDocument("{\\rtf1 A}}} B {C}")), QStringLiteral("A\n"));
}

// A file that cannot be opened is reported through the same ERtfError as bad content, so a caller
// needs one handler for both.
TEST(RtfReaderTest, MissingFileIsReportedWithItsName) {
  try {
    ReadRtfFile(QStringLiteral("/nonexistent/x.rtf"));
    FAIL();
  } catch (const ERtfError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/x.rtf"), std::string::npos);
  }
}

}  // namespace
}  // namespace quenda::richtext
