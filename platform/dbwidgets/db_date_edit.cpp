/*
 * Shows a date field in a QDateEdit, using the minimum date in place of a missing one, and passes
 * on only date changes made by the user.
 */
#include "platform/dbwidgets/db_date_edit.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "platform/dbwidgets/field_text.h"

namespace quenda::dbwidgets {

TDBDateEdit::TDBDateEdit(QWidget* parent) : TFieldEditor<QDateEdit>(parent) {
  setDisplayFormat(ShortDateFormat());
  lineEdit()->setMaxLength(kMaxLength);
  // The earliest date stands for "no date" and shows as a blank.
  setSpecialValueText(QStringLiteral(" "));
  setCalendarPopup(true);
  auto* calendar = new QCalendarWidget(this);
  calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  setCalendarWidget(calendar);

  connect(this, &QDateEdit::dateChanged, this, [this] {
    if (!FShowing) {
      UserChanged();
    }
  });
  ShowField();
}

void TDBDateEdit::ShowValue(const QVariant& value) {
  // setDate emits dateChanged at once, so without this flag showing a record would count as
  // typing.
  const QScopedValueRollback showing(FShowing, true);
  const QDate date = value.toDate();
  setDate(date.isValid() ? date : minimumDate());
}

QVariant TDBDateEdit::EditedValue() const {
  // The reverse of ShowValue: the minimum date goes back as a null value.
  return date() == minimumDate() ? QVariant() : QVariant(date());
}

}  // namespace quenda::dbwidgets
