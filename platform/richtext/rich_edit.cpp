#include "platform/richtext/rich_edit.h"

#include "platform/richtext/rtf_reader.h"

namespace quenda::richtext {

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
}

void TRichEdit::SetFont(const QFont& font) {
  document()->setDefaultFont(font);
  QTextEdit::setFont(font);
}

void TRichEdit::SetLines(const QStringList& lines) {
  setPlainText(lines.join(QChar(u'\n')));
}

void TRichEdit::LoadFromFile(const QString& fileName) {
  TRtfDocument loaded = ReadRtfFile(fileName);
  loaded.Document->setDefaultFont(document()->defaultFont());
  // The control owns the new document; the old one goes with the editor's own clean-up.
  loaded.Document->setParent(this);
  setDocument(loaded.Document.release());
  FLoadWarnings = loaded.Warnings;
}

}  // namespace quenda::richtext
