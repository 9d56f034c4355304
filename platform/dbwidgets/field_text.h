#pragma once

#include <QString>
#include <QVariant>

#include "platform/app/convert_error.h"
#include "platform/db/table.h"

namespace quenda::dbwidgets {

// Text typed into a data-aware control that does not read as a value of its field.
using app::EConvertError;

// The type of `field` in the table's definition; a field the definition does not list reads as
// text.
db::TFieldType FieldTypeOf(const db::TTable& table, const QString& field);

// The system's short date format with the year always in four digits, so that a date typed back
// reads unambiguously, and never longer than ten characters, the width of the date controls.
QString ShortDateFormat();

// A field value as the controls show it: dates in the short date format, floating-point numbers
// in the general format with up to 15 significant digits, integers in plain digits. A null value
// shows as empty text.
QString FieldText(const QVariant& value, db::TFieldType type);

// Reads text typed for a field of `type`; empty text is a null value. Throws EConvertError with
// the message the user sees when the text is no such value.
QVariant ParseFieldText(const QString& text, db::TFieldType type);

}  // namespace quenda::dbwidgets
