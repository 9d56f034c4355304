/*
 * Builds one CSV record from cells: text cells are guarded against being run as formulas, each
 * field is quoted where needed, and the joined line ends as UTF-8 bytes. UnguardedText undoes the
 * guard after reading.
 */
#include "platform/csv/csv_writer.h"

namespace quenda::csv {

namespace {

constexpr QChar kGuard = QLatin1Char('\'');

bool StartsFormula(QChar c) {
  return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
         c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

QString Quoted(const QString& text) {
  // A semicolon is quoted too: a reader that takes the separator from the first line must not
  // find one there outside quotes.
  const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char(';')) ||
                           text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
                           text.contains(QLatin1Char('\r'));
  if (!needsQuotes)
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString GuardedText(const QString& text) {
  // A leading guard character is guarded as well, or "'=1" typed by a user would lose its quote on
  // reading: it is written "''=1" and comes back as "'=1".
  if (!text.isEmpty() && (StartsFormula(text.front()) || text.front() == kGuard))
    return kGuard + text;
  return text;
}

QString UnguardedText(const QString& text) {
  if (text.size() >= 2 && text.front() == kGuard && (StartsFormula(text[1]) || text[1] == kGuard))
    return text.mid(1);
  return text;
}

QByteArray CsvLine(const std::vector<TCsvCell>& cells) {
  QString line;
  for (const TCsvCell& cell : cells) {
    if (&cell != &cells.front())
      line += QLatin1Char(',');
    // Guarding comes before quoting, so "-a,b" is written "\"'-a,b\"", with the guard inside the
    // quotes.
    line += Quoted(cell.IsText ? GuardedText(cell.Text) : cell.Text);
  }
  line += QLatin1String("\r\n");
  return line.toUtf8();
}

}  // namespace quenda::csv
