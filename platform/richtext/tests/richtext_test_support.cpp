#include "platform/richtext/tests/richtext_test_support.h"

#include <QRegularExpression>

namespace quenda::richtext::testing {

QString SamplesFolder() {
  return QStringLiteral(QUENDA_SHARED_TESTDATA "/rtf");
}

TRtfDocument Read(std::string_view rtf, const TRtfLimits& limits) {
  return ReadRtf({reinterpret_cast<const std::uint8_t*>(rtf.data()), rtf.size()}, limits);
}

std::unique_ptr<QTextDocument> ReadDocument(std::string_view rtf) {
  return Read(rtf).Document;
}

QString Normalised(const QString& text) {
  static const QRegularExpression kSpace(QStringLiteral("[\\s\\x{FEFF}]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  return QString(text).replace(kSpace, QStringLiteral(" ")).trimmed();
}

}  // namespace quenda::richtext::testing
