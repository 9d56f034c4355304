#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/richtext/rtf_reader.h"

namespace quenda::richtext::testing {

// The folder of the shared sample files written by other programs.
QString SamplesFolder();

TRtfDocument Read(std::string_view rtf, const TRtfLimits& limits = {});
std::unique_ptr<QTextDocument> ReadDocument(std::string_view rtf);

// A PNG file of one colour.
QByteArray PngOf(QColor color, QSize size);
// Bytes as rich text writes picture data.
std::string Hex(const QByteArray& bytes);

// Writes a file into the tests' scratch folder and answers its path.
QString WriteTestFile(const QString& name, const QByteArray& contents);

// The text with every run of white space made one space, trimmed.
QString Normalised(const QString& text);

}  // namespace quenda::richtext::testing

// Lets test failures show text as text.
void PrintTo(const QString& text, std::ostream* out);
