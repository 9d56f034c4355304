#pragma once

// TRtfTokenizer: splits rich-text bytes into groups, control words, control symbols and runs
// of plain bytes. It checks only what the syntax needs (word and number lengths, the length of
// binary data); what the words mean is the reader's business.

#include <QByteArray>
#include <cstdint>
#include <span>
#include <string>

namespace quenda::richtext {

enum class TRtfTokenKind {
  GroupOpen,
  GroupClose,
  ControlWord,
  ControlSymbol,
  Text,
  HexByte,
  Binary,
  End
};

struct TRtfToken {
  TRtfTokenKind Kind = TRtfTokenKind::End;
  std::int64_t Offset = 0;  // of the token's first byte
  std::string Word;         // control word without the backslash, or the symbol's character
  bool HasParameter = false;
  std::int32_t Parameter = 0;
  // Text: the run's bytes (line breaks dropped); HexByte: one byte; Binary: the raw data.
  std::span<const std::uint8_t> Bytes;
  std::uint8_t Byte = 0;
};

class TRtfTokenizer {
 public:
  explicit TRtfTokenizer(std::span<const std::uint8_t> data) : FData(data) {}

  // The next token; ERtfError for a malformed control word or binary data beyond the end.
  TRtfToken Next();
  std::int64_t Offset() const { return static_cast<std::int64_t>(FPos); }

 private:
  TRtfToken ReadControl(std::size_t start);
  TRtfToken ReadText(std::size_t start);

  std::span<const std::uint8_t> FData;
  std::size_t FPos = 0;
};

}  // namespace quenda::richtext
