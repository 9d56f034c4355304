#pragma once

#include <QString>
#include <QTextDocument>
#include <memory>
#include <string_view>

#include "platform/richtext/rtf_reader.h"

namespace quenda::richtext::testing {

// The folder of the shared sample files written by other programs.
QString SamplesFolder();

TRtfDocument Read(std::string_view rtf, const TRtfLimits& limits = {});
std::unique_ptr<QTextDocument> ReadDocument(std::string_view rtf);

// The text with every run of white space made one space, trimmed.
QString Normalised(const QString& text);

}  // namespace quenda::richtext::testing
