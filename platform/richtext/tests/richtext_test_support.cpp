/*
 * Helpers that let tests pass rich text as string literals, build picture data in memory and put
 * files on disk for the loading tests.
 */
#include "platform/richtext/tests/richtext_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace quenda::richtext::testing {

QString SamplesFolder() {
  return QStringLiteral(QUENDA_SHARED_TESTDATA "/rtf");
}

TRtfDocument Read(std::string_view rtf, const TRtfLimits& limits) {
  // The explicit size keeps zero bytes inside the text.
  return ReadRtf({reinterpret_cast<const std::uint8_t*>(rtf.data()), rtf.size()}, limits);
}

std::unique_ptr<QTextDocument> ReadDocument(std::string_view rtf) {
  // Drops the warnings; tests that check them call Read.
  return Read(rtf).Document;
}

QByteArray PngOf(QColor color, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

std::string Hex(const QByteArray& bytes) {
  return bytes.toHex().toStdString();
}

QString WriteTestFile(const QString& name, const QByteArray& contents) {
  const QString dir = qEnvironmentVariable("QUENDA_TEST_TMP", QDir::tempPath());
  QDir().mkpath(dir);
  QFile file(dir + u'/' + name);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
  file.write(contents);
  return file.fileName();
}

QString Normalised(const QString& text) {
  // U+FEFF is listed because \s does not match it; the Unicode option makes \s cover no-break
  // spaces too.
  static const QRegularExpression kSpace(QStringLiteral("[\\s\\x{FEFF}]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  return QString(text).replace(kSpace, QStringLiteral(" ")).trimmed();
}

}  // namespace quenda::richtext::testing

// Stands in the global namespace because GoogleTest finds PrintTo by argument-dependent lookup,
// and QString lives there.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
