#include "platform/app/general_format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace quenda::app {
namespace {

constexpr int kPrecision = 15;

// Trailing zeros of a fraction and a bare separator carry no digits worth showing.
std::string TrimFraction(std::string digits) {
  if (digits.find('.') == std::string::npos) {
    return digits;
  }
  while (digits.back() == '0') {
    digits.pop_back();
  }
  if (digits.back() == '.') {
    digits.pop_back();
  }
  return digits;
}

}  // namespace

QString FormatGeneral(double value, const QLocale& locale) {
  if (std::isnan(value)) {
    return QStringLiteral("NAN");
  }
  if (std::isinf(value)) {
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  }
  if (value == 0) {
    return QStringLiteral("0");
  }

  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", kPrecision - 1, value);
  const std::string scientific(buffer);
  const auto ePos = scientific.find('e');
  const int exponent = std::stoi(scientific.substr(ePos + 1));

  std::string text;
  // Plain digits while the whole part fits the precision and the value is not tiny.
  if (exponent < kPrecision && exponent >= -5) {
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, kPrecision - 1 - exponent), value);
    text = TrimFraction(buffer);
  } else {
    text = TrimFraction(scientific.substr(0, ePos)) + "E" + (exponent < 0 ? "-" : "") +
           std::to_string(std::abs(exponent));
  }
  QString result = QString::fromStdString(text);
  result.replace(QLatin1Char('.'), locale.decimalPoint());
  return result;
}

}  // namespace quenda::app
