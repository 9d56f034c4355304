/*
 * Shows a field's value as text and parses it back by the same field type.
 */
#include "platform/dbwidgets/db_edit.h"

#include "platform/dbwidgets/field_text.h"

namespace quenda::dbwidgets {

TDBEdit::TDBEdit(QWidget* parent) : TFieldEditor<QLineEdit>(parent) {
  // setText does not emit textEdited, so showing a record is not an edit.
  connect(this, &QLineEdit::textEdited, this, [this] { UserChanged(); });
  ShowField();
}

void TDBEdit::ShowValue(const QVariant& value) {
  setText(FieldText(value, FieldType()));
}

QVariant TDBEdit::EditedValue() const {
  return ParseFieldText(text(), FieldType());
}

}  // namespace quenda::dbwidgets
