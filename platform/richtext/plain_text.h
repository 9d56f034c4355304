#pragma once

#include <QString>
#include <QTextDocument>

namespace quenda::richtext {

// The document's text as a plain-text file holds it: each paragraph (and each table cell) on a
// line of its own, line breaks inside a paragraph as line ends, pictures left out.
QString PlainText(const QTextDocument& document);

}  // namespace quenda::richtext
