/*
 * Checks the bytes CsvLine produces, then sends texts through CsvLine, ReadCsv and UnguardedText
 * to show that they come back unchanged.
 */
#include "platform/csv/csv_writer.h"

#include <gtest/gtest.h>

#include "platform/csv/csv_reader.h"

namespace quenda::csv {
namespace {

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvLine({{"plain"}, {"a,b"}, {"a;b"}, {"say \"hi\""}, {"two\nlines"}, {"cr\r"}, {""}}),
            QByteArray("plain,\"a,b\",\"a;b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",\r\n"));
}

TEST(CsvWriter, GuardsTextThatASpreadsheetWouldRunButNotNumbers) {
  // The same kind of leading "-" is guarded in a text cell and left alone in a cell marked as not
  // text.
  EXPECT_EQ(
      CsvLine({{"=SUM(A1)"}, {"+1"}, {"-1"}, {"@x"}, {"\tx"}, {"-5", false}, {"-1.5", false}}),
      QByteArray("'=SUM(A1),'+1,'-1,'@x,'\tx,-5,-1.5\r\n"));
}

TEST(CsvWriter, GuardedTextReadsBackAsTyped) {
  // The last text needs quoting, doubled quotes, a line break and multi-byte characters at once.
  for (const QString text : {"=1+1", "+52 55", "-x", "@SUM", "\tindent", "\rreturn", "'", "''",
                             "'=x", "'abc", "a'", "plain", "", "José, \"Pepe\"\nNúñez"}) {
    SCOPED_TRACE(text.toStdString());
    const TCsvTable table = ReadCsv(CsvLine({{text}, {"x"}}));
    ASSERT_EQ(table.Records.size(), 1u);
    EXPECT_EQ(UnguardedText(table.Records[0].Fields[0].Text), text);
  }
}

TEST(CsvWriter, UnguardingLeavesAQuoteThatGuardsNothing) {
  // GuardedText never yields "'abc", so the quote is the text's own and stays.
  EXPECT_EQ(UnguardedText("'abc"), "'abc");
  EXPECT_EQ(UnguardedText("'"), "'");
  EXPECT_EQ(UnguardedText("'=1"), "=1");
}

}  // namespace
}  // namespace quenda::csv
