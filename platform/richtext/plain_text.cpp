/*
 * Flattens a rich document to text without picture placeholders.
 */
#include "platform/richtext/plain_text.h"

namespace quenda::richtext {

QString PlainText(const QTextDocument& document) {
  QString text = document.toPlainText();
  text.remove(QChar::ObjectReplacementCharacter);
  // Tested after the removal, so a lone picture gives empty text, not a newline.
  if (!text.isEmpty()) {
    text.append(QChar(u'\n'));
  }
  return text;
}

}  // namespace quenda::richtext
