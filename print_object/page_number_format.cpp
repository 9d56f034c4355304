#include "print_object/page_number_format.h"

#include <algorithm>

namespace quenda::print_object {
namespace {

// One conversion's flags, width and precision, as read after its '%'.
struct TConversionFlags {
  bool LeftAlign = false;
  bool Plus = false;
  bool Space = false;
  bool Alternate = false;
  bool ZeroPad = false;
  qsizetype Width = 0;
  std::optional<qsizetype> Precision;
};

// Far beyond any page number line: a larger width is refused rather than filling memory.
constexpr qsizetype kMaxField = 240;

// Reads a run of decimal digits at `at`; none reads as 0. Nothing when it passes kMaxField.
std::optional<qsizetype> ReadNumber(const QString& format, qsizetype& at) {
  qsizetype number = 0;
  while (at < format.size() && format[at].isDigit() && format[at].unicode() < 0x80) {
    number = number * 10 + format[at].digitValue();
    if (number > kMaxField)
      return std::nullopt;
    ++at;
  }
  return number;
}

// The digits of `value` in `base`, at least `precision` of them; precision 0 leaves 0 with none.
QString Digits(std::uint32_t value, int base, bool upper, qsizetype precision) {
  QString digits = value == 0 && precision == 0 ? QString() : QString::number(value, base);
  if (upper)
    digits = digits.toUpper();
  if (digits.size() < precision)
    digits.prepend(QString(precision - digits.size(), u'0'));
  return digits;
}

QString Convert(const TConversionFlags& flags, QChar conversion, std::int32_t value) {
  const qsizetype precision = flags.Precision.value_or(1);
  QString sign;
  QString prefix;
  QString digits;
  switch (conversion.unicode()) {
    case u'd':
    case u'i': {
      const std::int64_t wide = value;
      digits = Digits(static_cast<std::uint32_t>(wide < 0 ? -wide : wide), 10, false, precision);
      sign = wide < 0      ? QStringLiteral("-")
             : flags.Plus  ? QStringLiteral("+")
             : flags.Space ? QStringLiteral(" ")
                           : QString();
      break;
    }
    case u'o':
      digits = Digits(static_cast<std::uint32_t>(value), 8, false, precision);
      // The alternate form makes the first digit a 0.
      if (flags.Alternate && !digits.startsWith(u'0'))
        digits.prepend(u'0');
      break;
    case u'x':
    case u'X':
      digits = Digits(static_cast<std::uint32_t>(value), 16, conversion == u'X', precision);
      if (flags.Alternate && value != 0)
        prefix = conversion == u'X' ? QStringLiteral("0X") : QStringLiteral("0x");
      break;
    default:  // u
      digits = Digits(static_cast<std::uint32_t>(value), 10, false, precision);
      break;
  }
  const qsizetype length = sign.size() + prefix.size() + digits.size();
  const qsizetype padding = std::max<qsizetype>(flags.Width - length, 0);
  if (flags.LeftAlign)
    return sign + prefix + digits + QString(padding, u' ');
  // Zeros go between the sign and the digits, and only when no precision is given.
  if (flags.ZeroPad && !flags.Precision)
    return sign + prefix + QString(padding, u'0') + digits;
  return QString(padding, u' ') + sign + prefix + digits;
}

}  // namespace

std::optional<QString> FormatWithInteger(const QString& format, std::int32_t value) {
  QString text;
  bool used = false;
  for (qsizetype at = 0; at < format.size(); ++at) {
    if (format[at] != u'%') {
      text += format[at];
      continue;
    }
    ++at;
    if (at < format.size() && format[at] == u'%') {
      text += u'%';
      continue;
    }
    TConversionFlags flags;
    for (; at < format.size(); ++at) {
      const QChar flag = format[at];
      if (flag == u'-')
        flags.LeftAlign = true;
      else if (flag == u'+')
        flags.Plus = true;
      else if (flag == u' ')
        flags.Space = true;
      else if (flag == u'#')
        flags.Alternate = true;
      else if (flag == u'0')
        flags.ZeroPad = true;
      else
        break;
    }
    const std::optional<qsizetype> width = ReadNumber(format, at);
    if (!width)
      return std::nullopt;
    flags.Width = *width;
    if (at < format.size() && format[at] == u'.') {
      ++at;
      flags.Precision = ReadNumber(format, at);
      if (!flags.Precision)
        return std::nullopt;
    }
    if (used || at >= format.size() || !QStringLiteral("diuxXo").contains(format[at]))
      return std::nullopt;
    text += Convert(flags, format[at], value);
    used = true;
  }
  return text;
}

}  // namespace quenda::print_object
