/*
 * Checks ReadCsv with tables of small inputs: well-formed bytes against the expected separator and
 * texts, malformed bytes against the expected position and reason. Field positions have a test of
 * their own, because Texts() drops them before rows are compared.
 */
#include "platform/csv/csv_reader.h"

#include <gtest/gtest.h>

namespace quenda::csv {
namespace {

using Rows = std::vector<std::vector<QString>>;

// Keeps only the texts, so a mismatch prints as plain nested lists and the expected rows need no
// positions.
Rows Texts(const TCsvTable& table) {
  Rows rows;
  for (const TCsvRecord& record : table.Records) {
    std::vector<QString> texts;
    for (const TCsvField& field : record.Fields)
      texts.push_back(field.Text);
    rows.push_back(texts);
  }
  return rows;
}

struct TWellFormed {
  const char* name;
  QByteArray bytes;
  char separator;
  Rows rows;
};

TEST(CsvReader, ReadsWhatRfc4180AndSpreadsheetsWrite) {
  // The byte-order mark stands in a literal of its own because a hex escape takes in every hex
  // digit after it: written together, "\xBF" and "a" would be one escape. With two marks at the
  // start only the first is dropped; the second belongs to the field.
  const std::vector<TWellFormed> cases = {
      {"plain", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
      {"no final line break", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}},
      {"CRLF", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}},
      {"lone CR", "a,b\r1,2\r", ',', {{"a", "b"}, {"1", "2"}}},
      {"semicolon from the header", "a;b\n1,5;2\n", ';', {{"a", "b"}, {"1,5", "2"}}},
      {"comma before a later semicolon", "a,b;c\n", ',', {{"a", "b;c"}}},
      {"separator inside header quotes is not one", "\"a;x\",b\n", ',', {{"a;x", "b"}}},
      {"one column", "a\n1\n", ',', {{"a"}, {"1"}}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "a,b\n",
       ',',
       {{"a", "b"}}},
      {"a field starting with U+FEFF keeps it",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "a,\xEF\xBB\xBF"
       "b\n",
       ',',
       {{QChar(0xFEFF) + QString("a"), QChar(0xFEFF) + QString("b")}}},
      {"quoted separator, quote and line breaks",
       "a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"1\n2\",\"3\r\n4\"\n",
       ',',
       {{"a", "b"}, {"x,y", "say \"hi\""}, {"1\n2", "3\r\n4"}}},
      {"empty fields", "a,b,c\n,,\n\"\",x,\n", ',', {{"a", "b", "c"}, {"", "", ""}, {"", "x", ""}}},
      {"blank line", "a\n\nb\n", ',', {{"a"}, {""}, {"b"}}},
      {"accents", "nombre\nJosé Núñez\n", ',', {{"nombre"}, {"José Núñez"}}},
      {"spaces kept", " a , b \n", ',', {{" a ", " b "}}},
      {"empty file", "", ',', {}},
  };
  for (const TWellFormed& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty file gives no records, while a blank line gives a record with one empty field.
    const TCsvTable table = ReadCsv(c.bytes);
    EXPECT_EQ(table.Separator, QLatin1Char(c.separator));
    EXPECT_EQ(Texts(table), c.rows);
  }
}

TEST(CsvReader, PlacesFieldsAtTheirLineAndColumn) {
  // Columns count characters: "é" is two bytes, the byte-order mark none, and a line break inside
  // quotes starts a new line.
  const TCsvTable table = ReadCsv(
      "\xEF\xBB\xBF"
      "é,b\r\n\"x\ny\",zz;,w\n");
  // A fatal check, since the lookups below index Records without bounds checks.
  ASSERT_EQ(table.Records.size(), 2u);
  const auto at = [&](std::size_t record, std::size_t field) {
    const TCsvPosition p = table.Records[record].Fields[field].Position;
    return std::pair(p.Line, p.Column);
  };
  EXPECT_EQ(at(0, 0), std::pair(1, 1));
  EXPECT_EQ(at(0, 1), std::pair(1, 3));
  EXPECT_EQ(at(1, 0), std::pair(2, 1));
  EXPECT_EQ(at(1, 1), std::pair(3, 4));
  // The header settled on a comma, so the semicolon at column 6 is plain text and the next field
  // starts after the comma at 7.
  EXPECT_EQ(at(1, 2), std::pair(3, 8));
  EXPECT_EQ(table.Records[0].End.Line, 1);
  // "é", the comma and "b" take columns 1 to 3, so the record ends at the CR in column 4.
  EXPECT_EQ(table.Records[0].End.Column, 4);
}

struct TMalformed {
  const char* name;
  QByteArray bytes;
  int line;
  int column;
  const char* reason;
};

TEST(CsvReader, RefusesMalformedContentNamingWhere) {
  // The position depends on the error. A stray quote, a stray character after a closing quote or a
  // NUL is placed at itself; an unclosed quote or bad UTF-8 at the start of its field, so
  // "caf\xE9" gives column 3. The NUL case passes an explicit length, as the bytes would otherwise
  // end at the NUL.
  const std::vector<TMalformed> cases = {
      {"quote inside an unquoted field", "a,b\n1,x\"y\n", 2, 4,
       "a quote inside a field that does not start with one"},
      {"text after the closing quote", "a,b\n\"x\"y,2\n", 2, 4,
       "expected \",\" or the end of the line after the closing quote"},
      {"text after the closing quote, semicolon file", "a;b\n\"x\" ;2\n", 2, 4,
       "expected \";\" or the end of the line after the closing quote"},
      {"quoted field never closed", "a,b\n1,\"x\ny\n", 2, 3, "the quoted field is never closed"},
      {"NUL", QByteArray("a,b\n1,x\0y\n", 11), 2, 4, "a NUL character"},
      {"not UTF-8", "a,b\n1,caf\xE9\n", 2, 3, "the field is not UTF-8 text"},
      {"truncated UTF-8 in quotes", "a\n\"\xC3\"\n", 2, 1, "the field is not UTF-8 text"},
  };
  for (const TMalformed& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadCsv(c.bytes);
      // Reached only when ReadCsv accepts the input; without it such a case would pass unnoticed.
      ADD_FAILURE() << "read";
    } catch (const ECsvError& e) {
      EXPECT_EQ(e.Position().Line, c.line);
      EXPECT_EQ(e.Position().Column, c.column);
      EXPECT_EQ(e.Reason(), QString::fromUtf8(c.reason));
    }
  }
}

}  // namespace
}  // namespace quenda::csv
