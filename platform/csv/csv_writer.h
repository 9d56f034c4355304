#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace quenda::csv {

// A field to write: text, which a spreadsheet must never take for a formula, or a number (or
// date) written as it is.
struct TCsvCell {
  QString Text;
  bool IsText = true;
};

// Text fields as a spreadsheet opens them safely: one that starts with "=", "+", "-", "@", a tab
// or a carriage return would be run as a formula, so it gets a leading "'" (the usual guard
// against CSV injection); so does one that starts with "'" itself, so that UnguardedText gives
// back exactly what was guarded.
QString GuardedText(const QString& text);
// A text field as it was before GuardedText: a leading "'" before one of the characters it
// guards, or before another "'", is dropped; any other text is taken as it is.
QString UnguardedText(const QString& text);

// One record of a CSV file as RFC 4180 writes it: comma-separated, a field holding a comma, a
// semicolon, a quote or a line break quoted (its quotes doubled), ended by CRLF; UTF-8, text
// fields guarded.
QByteArray CsvLine(const std::vector<TCsvCell>& cells);

// The byte-order mark a CSV file starts with, so that spreadsheets read it as UTF-8.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace quenda::csv
