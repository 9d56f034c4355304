/*
 * Cuts a byte span into tokens, one for each call of Next. Next skips line breaks, then looks at
 * one byte to choose between a group token, ReadControl and ReadText. All three share the read
 * position FPos, and each token other than End moves it on by at least one byte, so a loop until
 * End finishes. Group nesting is not checked here. Text and Binary tokens point into the input, so
 * the data must outlive them.
 */
#include "platform/richtext/rtf_tokenizer.h"

#include "platform/richtext/hex_digit.h"
#include "platform/richtext/rtf_error.h"

namespace quenda::richtext {

namespace {

// Control words are at most 32 letters and their numbers fit a signed 16- or 32-bit value;
// longer ones are not rich text, and reading them on would let a number overflow.
constexpr std::size_t kMaxWordLength = 32;
constexpr std::size_t kMaxDigits = 10;

bool IsLetter(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TRtfToken TRtfTokenizer::Next() {
  // Line breaks in the file carry no meaning outside binary data.
  while (FPos < FData.size() && (FData[FPos] == '\r' || FData[FPos] == '\n')) {
    ++FPos;
  }
  TRtfToken token;
  token.Offset = Offset();
  if (FPos >= FData.size()) {
    // The default kind is End, and further calls at the end of the data answer it again.
    return token;
  }
  const std::size_t start = FPos;
  switch (FData[FPos]) {
    case '{':
      ++FPos;
      token.Kind = TRtfTokenKind::GroupOpen;
      return token;
    case '}':
      ++FPos;
      token.Kind = TRtfTokenKind::GroupClose;
      return token;
    case '\\':
      return ReadControl(start);
    default:
      return ReadText(start);
  }
}

TRtfToken TRtfTokenizer::ReadControl(std::size_t start) {
  TRtfToken token;
  token.Offset = static_cast<std::int64_t>(start);
  ++FPos;
  if (FPos >= FData.size()) {
    throw ERtfError(token.Offset, "a backslash ends the file");
  }
  const std::uint8_t first = FData[FPos];
  if (!IsLetter(first)) {
    ++FPos;
    if (first == '\'') {
      const int high = FPos < FData.size() ? HexDigitValue(FData[FPos]) : -1;
      const int low = FPos + 1 < FData.size() ? HexDigitValue(FData[FPos + 1]) : -1;
      if (high < 0 || low < 0) {
        throw ERtfError(token.Offset, "\\' is not followed by two hexadecimal digits");
      }
      FPos += 2;
      token.Kind = TRtfTokenKind::HexByte;
      token.Byte = static_cast<std::uint8_t>(high * 16 + low);
      return token;
    }
    // Of a CR LF pair only the CR is taken here; the next call of Next skips the LF, so the pair
    // gives one paragraph mark.
    if (first == '\r' || first == '\n') {
      // A backslash before a line break is a paragraph mark.
      token.Kind = TRtfTokenKind::ControlWord;
      token.Word = "par";
    } else {
      token.Kind = TRtfTokenKind::ControlSymbol;
      token.Word = std::string(1, static_cast<char>(first));
    }
    return token;
  }
  while (FPos < FData.size() && IsLetter(FData[FPos])) {
    // The distance counts the backslash, so a 32nd letter still passes (32 > 32 is false) and a
    // 33rd throws.
    if (FPos - start > kMaxWordLength) {
      throw ERtfError(token.Offset, "control word longer than 32 letters");
    }
    token.Word.push_back(static_cast<char>(FData[FPos++]));
  }
  const bool negative = FPos < FData.size() && FData[FPos] == '-';
  // The minus sign is only looked at here. Without a digit after it FPos stays put, so "\b-x"
  // gives the word "b" and then the text "-x".
  const std::size_t digits = FPos + (negative ? 1 : 0);
  std::size_t end = digits;
  while (end < FData.size() && IsDigit(FData[end])) {
    if (end - digits >= kMaxDigits) {
      throw ERtfError(token.Offset, "number of \\" + token.Word + " is too long");
    }
    ++end;
  }
  if (end > digits) {
    std::int64_t value = 0;
    for (std::size_t i = digits; i < end; ++i) {
      value = value * 10 + (FData[i] - '0');
    }
    value = negative ? -value : value;
    // Writers store unsigned 32-bit values (colours, sizes) in the same words.
    token.HasParameter = true;
    // Keeps the low 32 bits: 4294967295 becomes -1. Ten digits always fit the 64-bit sum before
    // that.
    token.Parameter = static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    FPos = end;
  }
  if (FPos < FData.size() && FData[FPos] == ' ') {
    ++FPos;  // the delimiting space belongs to the word
  }
  token.Kind = TRtfTokenKind::ControlWord;
  if (token.Word == "bin" && token.HasParameter) {
    // FPos never passes the end, so the subtraction cannot wrap; the sign is tested first because
    // the cast would turn a negative length into a huge one.
    if (token.Parameter < 0 || static_cast<std::size_t>(token.Parameter) > FData.size() - FPos) {
      throw ERtfError(token.Offset, "binary data runs past the end of the file");
    }
    token.Kind = TRtfTokenKind::Binary;
    token.Bytes = FData.subspan(FPos, static_cast<std::size_t>(token.Parameter));
    FPos += static_cast<std::size_t>(token.Parameter);
  }
  return token;
}

TRtfToken TRtfTokenizer::ReadText(std::size_t start) {
  TRtfToken token;
  token.Offset = static_cast<std::int64_t>(start);
  token.Kind = TRtfTokenKind::Text;
  // Next has ruled out a stop byte at the start, so the run is never empty. A line break ends it,
  // and text spread over two lines comes as two tokens.
  while (FPos < FData.size()) {
    const std::uint8_t c = FData[FPos];
    if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n') {
      break;
    }
    ++FPos;
  }
  token.Bytes = FData.subspan(start, FPos - start);
  return token;
}

}  // namespace quenda::richtext
