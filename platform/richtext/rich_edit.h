#pragma once

// TRichEdit: the rich-text control of the report window. It shows and holds a document read
// from a rich-text file, or plain lines; the paged layout (TRichTextLayout) works on its
// Document().

#include <QFont>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>

namespace quenda::richtext {

class TRichEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit TRichEdit(QWidget* parent = nullptr);

  // The font of text that names none: plain lines, and rich text without a font of its own.
  void SetFont(const QFont& font);
  QFont Font() const { return document()->defaultFont(); }

  // Replaces the text with plain lines, one paragraph each.
  void SetLines(const QStringList& lines);

  // Reads a rich-text file. On failure (ERtfError, naming the offset) the control keeps the
  // text it had.
  void LoadFromFile(const QString& fileName);
  // What the last load left out (pictures that cannot be shown and the like).
  const QStringList& LoadWarnings() const { return FLoadWarnings; }

  // Characters in the text, as TRichTextLayout counts them.
  int TextLength() const { return document()->characterCount() - 1; }

  const QTextDocument& Document() const { return *document(); }

 private:
  QStringList FLoadWarnings;
};

}  // namespace quenda::richtext
