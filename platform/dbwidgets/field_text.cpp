#include "platform/dbwidgets/field_text.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "platform/app/general_format.h"

namespace quenda::dbwidgets {
namespace {

using db::TFieldType;

constexpr int kMaxDateLength = 10;

// Numbers as users type and read them: the system's separators, no grouping.
QLocale NumberLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

// The longest text a date format can produce when days and months take two digits.
qsizetype LongestDateText(const QString& format) {
  return QLocale::c().toString(QDate(2000, 12, 28), format).size();
}

}  // namespace

TFieldType FieldTypeOf(const db::TTable& table, const QString& field) {
  const auto& fields = table.Definition().Fields;
  const auto found = std::find_if(fields.begin(), fields.end(), [&](const db::TFieldDef& def) {
    return def.Name.compare(field, Qt::CaseInsensitive) == 0;
  });
  return found == fields.end() ? TFieldType::ftString : found->Type;
}

QString ShortDateFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  // A two-digit year widens to four; any longer run of y already is four digits.
  static const QRegularExpression kTwoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
  format.replace(kTwoDigitYear, QStringLiteral("yyyy"));
  // Words around the numbers (an era, a trailing abbreviation) do not fit the date controls.
  static const QRegularExpression kOuterText(QStringLiteral("^[^dMy]+|[^dMy]+$"));
  format.remove(kOuterText);
  if (format.isEmpty() || LongestDateText(format) > kMaxDateLength) {
    return QStringLiteral("dd/MM/yyyy");
  }
  return format;
}

QString FieldText(const QVariant& value, TFieldType type) {
  if (value.isNull()) {
    return {};
  }
  switch (type) {
    case TFieldType::ftDate:
      return QLocale().toString(value.toDate(), ShortDateFormat());
    case TFieldType::ftFloat:
      return app::FormatGeneral(value.toDouble(), NumberLocale());
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
      return QString::number(value.toLongLong());
    case TFieldType::ftString:
      break;
  }
  return value.toString();
}

QVariant ParseFieldText(const QString& text, TFieldType type) {
  if (type == TFieldType::ftString) {
    return text;
  }
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    return {};
  }
  bool ok = false;
  if (type == TFieldType::ftDate) {
    const QDate date = QLocale().toDate(trimmed, ShortDateFormat());
    if (date.isValid()) {
      return date;
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text).toStdString());
  }
  if (type == TFieldType::ftFloat) {
    const double value = NumberLocale().toDouble(trimmed, &ok);
    if (ok) {
      return value;
    }
    throw EConvertError(
        QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
  }
  const qlonglong value = NumberLocale().toLongLong(trimmed, &ok);
  if (ok) {
    return value;
  }
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
}

}  // namespace quenda::dbwidgets
