#pragma once

// Reads Rich Text Format into a QTextDocument: fonts with their character sets, colours,
// character and paragraph formatting, Unicode and code-page text, simple tables and pictures.
// Rich text comes from outside: every size is bounded, and bad input raises ERtfError naming
// the offset, never more than the limits' worth of memory or time.

#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/richtext/rtf_error.h"

namespace quenda::richtext {

struct TRtfLimits {
  std::size_t MaxFileBytes = std::size_t{64} << 20;
  int MaxDepth = 256;
  std::size_t MaxPictureBytes = std::size_t{32} << 20;
  std::int64_t MaxPicturePixels = 40'000'000;
};

struct TRtfDocument {
  std::unique_ptr<QTextDocument> Document;
  // What was left out (pictures that cannot be shown, a file that ends early), each with its
  // offset.
  QStringList Warnings;
};

TRtfDocument ReadRtf(std::span<const std::uint8_t> data, const TRtfLimits& limits = {});
// ERtfError also for a file that cannot be read (offset 0).
TRtfDocument ReadRtfFile(const QString& fileName, const TRtfLimits& limits = {});

}  // namespace quenda::richtext
