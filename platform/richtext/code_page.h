#pragma once

// Windows code pages of rich text, decoded through the C library's iconv.

#include <QString>
#include <cstdint>
#include <map>
#include <span>

namespace quenda::richtext {

// Windows' code page of symbol fonts, whose bytes name glyphs of the font rather than letters.
constexpr int kSymbolCodePage = 42;

// The code page a font's character set (\fcharsetN) implies; 0 when the set names none (the
// default set, 1: the document's own code page applies).
int CodePageOfCharset(int charset);

class TCodePageDecoder {
 public:
  TCodePageDecoder() = default;
  TCodePageDecoder(const TCodePageDecoder&) = delete;
  TCodePageDecoder& operator=(const TCodePageDecoder&) = delete;
  ~TCodePageDecoder();

  // Decodes `bytes` in `codePage`; a byte sequence the code page does not have becomes U+FFFD,
  // and an unknown code page is read as Windows-1252.
  QString Decode(std::span<const std::uint8_t> bytes, int codePage);

 private:
  void* Converter(int codePage);

  std::map<int, void*> FConverters;  // iconv_t by code page, opened on first use
};

}  // namespace quenda::richtext
