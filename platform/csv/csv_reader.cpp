/*
 * Parses CSV bytes into a table in one forward pass, after a look ahead in the first line to
 * choose comma or semicolon. Read collects records, ReadRecord collects fields up to a line break,
 * and ReadField splits raw bytes and decodes them once the field is whole. They share the offset
 * FAt and the position FPosition, which Advance moves together, so that errors can name a line and
 * column. The first error throws ECsvError and no partial table is returned.
 */
#include "platform/csv/csv_reader.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace quenda::csv {

// The reason is filled in last, so that a percent marker in it is not replaced.
ECsvError::ECsvError(TCsvPosition position, const QString& reason)
    : std::runtime_error(QStringLiteral("line %1, column %2: %3")
                             .arg(position.Line)
                             .arg(position.Column)
                             .arg(reason)
                             .toStdString()),
      FPosition(position),
      FReason(reason) {}

namespace {

constexpr char kQuote = '"';

// Lets a column count characters, not bytes: é is C3 A9, where C3 masks to C0 and counts, and A9
// masks to 80 and does not.
bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A pass over the bytes that knows the line and column of the byte it stands on. Separators,
// quotes and line breaks are ASCII, which never occurs inside a UTF-8 sequence, so the bytes
// can be split before they are decoded.
class TCsvScanner {
 public:
  explicit TCsvScanner(const QByteArray& bytes) : FBytes(bytes) {
    if (QByteArrayView(FBytes).startsWith("\xEF\xBB\xBF"))
      FAt = 3;
  }

  TCsvTable Read() {
    TCsvTable table;
    table.Separator = FindSeparator();
    // Each record takes at least one byte, so the loop ends. A final line break adds no record,
    // while an empty line gives a record with one empty field.
    while (FAt < FBytes.size()) {
      table.Records.push_back(ReadRecord(table.Separator.toLatin1()));
    }
    return table;
  }

 private:
  // Only a reference: the bytes must outlive the scanner.
  const QByteArray& FBytes;
  // A field may start with U+FEFF, which QString::fromUtf8 would drop as a byte-order mark.
  QStringDecoder FDecoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                      QStringConverter::Flag::ConvertInitialBom};
  qsizetype FAt = 0;
  TCsvPosition FPosition;

  QChar FindSeparator() const {
    bool quoted = false;
    // The first separator outside quotes wins: "a,b";c gives the semicolon. A doubled quote flips
    // the state twice and so changes nothing. A first line without a separator falls back to the
    // comma.
    for (qsizetype i = FAt; i < FBytes.size(); ++i) {
      const char byte = FBytes[i];
      if (byte == kQuote)
        quoted = !quoted;
      else if (!quoted && (byte == ',' || byte == ';'))
        return QLatin1Char(byte);
      else if (!quoted && (byte == '\n' || byte == '\r'))
        break;
    }
    return QLatin1Char(',');
  }

  bool AtEnd() const { return FAt >= FBytes.size(); }
  char Current() const { return FBytes[FAt]; }
  bool AtLineBreak() const { return !AtEnd() && (Current() == '\n' || Current() == '\r'); }

  // Steps over one byte, or over a whole CRLF.
  void Advance() {
    const char byte = Current();
    ++FAt;
    if (byte == '\r' && !AtEnd() && Current() == '\n')
      ++FAt;
    // LF, CR and CRLF each count as one line.
    if (byte == '\n' || byte == '\r') {
      ++FPosition.Line;
      FPosition.Column = 1;
    } else if (!IsContinuationByte(byte)) {
      ++FPosition.Column;
    }
  }

  [[noreturn]] void Fail(const QString& reason) const { throw ECsvError(FPosition, reason); }

  TCsvRecord ReadRecord(char separator) {
    TCsvRecord record;
    for (;;) {
      record.Fields.push_back(ReadField(separator));
      if (AtEnd() || AtLineBreak()) {
        record.End = FPosition;
        if (!AtEnd())
          Advance();
        return record;
      }
      // Another field always follows a separator, so "a," at the end of the input gives two
      // fields, the second empty.
      Advance();  // the separator
    }
  }

  TCsvField ReadField(char separator) {
    TCsvField field;
    field.Position = FPosition;
    QByteArray text;
    if (!AtEnd() && Current() == kQuote) {
      Advance();
      for (;;) {
        if (AtEnd()) {
          // Reported where the field began, as the end of the input would not show which quote is
          // open.
          throw ECsvError(field.Position, QStringLiteral("the quoted field is never closed"));
        }
        const char byte = Current();
        if (byte == kQuote) {
          // A second quote right after this one stands for a literal quote and is appended below:
          // "a""b" reads as a"b. Otherwise the field is closed.
          Advance();
          if (AtEnd() || Current() != kQuote)
            break;
        }
        CheckNotNul();
        // Inside quotes a CRLF is kept as two characters, as it was written.
        text.append(byte);
        // Advance steps over both bytes of a CRLF, so the LF must be added here or it would be
        // lost.
        if (byte == '\r' && FAt + 1 < FBytes.size() && FBytes[FAt + 1] == '\n') {
          text.append('\n');
        }
        Advance();
      }
      if (!AtEnd() && !AtLineBreak() && Current() != separator) {
        Fail(QStringLiteral("expected \"%1\" or the end of the line after the closing quote")
                 .arg(QLatin1Char(separator)));
      }
    } else {
      const qsizetype start = FAt;
      while (!AtEnd() && !AtLineBreak() && Current() != separator) {
        if (Current() == kQuote)
          Fail(QStringLiteral("a quote inside a field that does not start with one"));
        CheckNotNul();
        Advance();
      }
      text = FBytes.mid(start, FAt - start);
    }
    // Checked first, because the decoder would put replacement characters for bad bytes instead of
    // failing.
    if (!QByteArrayView(text).isValidUtf8())
      throw ECsvError(field.Position, QStringLiteral("the field is not UTF-8 text"));
    field.Text = FDecoder.decode(text);
    return field;
  }

  void CheckNotNul() const {
    if (Current() == '\0')
      Fail(QStringLiteral("a NUL character"));
  }
};

}  // namespace

TCsvTable ReadCsv(const QByteArray& bytes) {
  return TCsvScanner(bytes).Read();
}

}  // namespace quenda::csv
