#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <stdexcept>
#include <vector>

namespace quenda::csv {

// Where something lies in the file as an editor shows it: 1-based line (every line break counts,
// also one inside a quoted field) and 1-based column (characters, not bytes, from the start of
// that line; a byte-order mark takes none).
struct TCsvPosition {
  int Line = 1;
  int Column = 1;
};

struct TCsvField {
  QString Text;
  TCsvPosition Position;  // of its first character, the opening quote of a quoted field
};

struct TCsvRecord {
  std::vector<TCsvField> Fields;
  TCsvPosition End;  // where the record's line break (or the end of the file) is
};

// Content that is not a well-formed CSV file, with where reading stopped.
class ECsvError : public std::runtime_error {
 public:
  ECsvError(TCsvPosition position, const QString& reason);
  TCsvPosition Position() const { return FPosition; }
  QString Reason() const { return FReason; }

 private:
  TCsvPosition FPosition;
  QString FReason;
};

struct TCsvTable {
  QChar Separator;
  std::vector<TCsvRecord> Records;  // the header line first
};

// Reads a whole CSV file as RFC 4180 writes it, in UTF-8 with or without a byte-order mark.
// The separator is the first comma or semicolon outside quotes on the first line (a comma when
// that line has neither). Lines end in CRLF, LF or a lone CR; a line break after the last record
// adds no record. Inside quotes every character is kept as it is, line breaks included, and a
// doubled quote stands for one. Throws ECsvError for a quote inside an unquoted field, anything
// but a separator or a line break after a closing quote, a quoted field left open, a NUL
// character, and text that is not UTF-8.
TCsvTable ReadCsv(const QByteArray& bytes);

}  // namespace quenda::csv
