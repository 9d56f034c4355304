// The report's rich-text control: default lines and font, loading a file, and a failed load
// that keeps what the control held.
#include "platform/richtext/rich_edit.h"

#include <gtest/gtest.h>

#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/tests/richtext_test_support.h"

namespace quenda::richtext {
namespace {

TEST(RichEditTest, DefaultLinesAndFont) {
  TRichEdit edit;
  edit.SetFont(QFont(QStringLiteral("Arial"), 8));
  edit.SetLines({QStringLiteral("The \"ZazeVivo.rtf\" "), QStringLiteral("file "),
                 QStringLiteral("could not be "), QStringLiteral("found!")});
  EXPECT_EQ(edit.Document().toPlainText(),
            QStringLiteral("The \"ZazeVivo.rtf\" \nfile \ncould not be \nfound!"));
  EXPECT_EQ(edit.TextLength(), 19 + 5 + 13 + 6 + 3);  // the lines and three paragraph ends
  EXPECT_EQ(edit.Font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(edit.Font().pointSize(), 8);
  EXPECT_EQ(TRichTextLayout(edit.Document()).TextLength(), edit.TextLength());
}

TEST(RichEditTest, LoadsAFileAndKeepsItsTextWhenALoadFails) {
  TRichEdit edit;
  edit.SetFont(QFont(QStringLiteral("Arial"), 8));
  edit.LoadFromFile(testing::SamplesFolder() + QStringLiteral("/rtfparserkit-testUnicode.rtf"));
  const QString loaded = edit.Document().toPlainText();
  EXPECT_TRUE(loaded.contains(QStringLiteral("Johann Strauß")));
  EXPECT_EQ(edit.TextLength(), loaded.size());
  // Text without a font of its own takes the control's.
  EXPECT_EQ(edit.Document().defaultFont().family(), QStringLiteral("Arial"));

  const QString bad =
      testing::WriteTestFile(QStringLiteral("rich-edit-bad.rtf"), "{\\rtf1 half a \\bin999 file}");
  EXPECT_THROW(edit.LoadFromFile(bad), ERtfError);
  EXPECT_THROW(edit.LoadFromFile(bad + QStringLiteral(".missing")), ERtfError);
  EXPECT_EQ(edit.Document().toPlainText(), loaded);
}

TEST(RichEditTest, LoadWarningsSayWhatWasLeftOut) {
  TRichEdit edit;
  edit.LoadFromFile(testing::SamplesFolder() + QStringLiteral("/rtfjs-wmf.rtf"));
  ASSERT_FALSE(edit.LoadWarnings().isEmpty());
  EXPECT_TRUE(edit.LoadWarnings()[0].contains(QStringLiteral("Windows metafile")));
}

}  // namespace
}  // namespace quenda::richtext
