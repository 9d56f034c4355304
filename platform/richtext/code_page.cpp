/*
 * Turns bytes of a given code page into a QString. CodePageOfCharset maps a font's charset number
 * to a code page; Decode translates the Symbol page with its own tables and passes the others to
 * iconv. Converters are opened once per code page and kept until the decoder is destroyed. They
 * carry state between calls, so one decoder must not run in two threads at once.
 */
#include "platform/richtext/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <string>

namespace quenda::richtext {

namespace {

constexpr int kFallbackCodePage = 1252;
constexpr std::size_t kMaxCodePages = 64;

iconv_t AsIconv(void* converter) {
  return static_cast<iconv_t>(converter);
}
void* FromIconv(iconv_t converter) {
  return static_cast<void*>(converter);
}

// The names iconv knows the code pages by; most are plain "CPnnnn".
std::string IconvName(int codePage) {
  switch (codePage) {
    case 10000:
      return "MACINTOSH";
    case 10001:
      return "SHIFT_JIS";  // the Mac's Japanese is Shift-JIS with a few symbols of its own
    case 10007:
      return "MAC-CYRILLIC";
    case 20932:
      return "EUC-JP";
    case 65001:
      return "UTF-8";
    default:
      return "CP" + std::to_string(codePage);
  }
}

// The Symbol font's letters are Greek; its bullet is the one lists use. Other glyphs keep the
// private-use code Windows gives symbol fonts.
QString DecodeSymbol(std::span<const std::uint8_t> bytes) {
  // Indexed by the letter's distance from 'A' or 'a', so each table needs 26 entries in the font's
  // order: 'C' gives chi and 'W' gives omega.
  static constexpr char16_t kUpper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
  static constexpr char16_t kLower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
  constexpr std::uint8_t kBullet = 0xB7;
  QString result;
  for (const std::uint8_t byte : bytes) {
    if (byte >= 'A' && byte <= 'Z') {
      result.append(QChar(kUpper[byte - 'A']));
    } else if (byte >= 'a' && byte <= 'z') {
      result.append(QChar(kLower[byte - 'a']));
    } else if (byte == kBullet) {
      result.append(QChar(0x2022));
    } else if (byte < 0x80) {
      result.append(QChar(byte));
    } else {
      // Byte 0xD2, for example, becomes U+F0D2.
      result.append(QChar(0xF000 + byte));
    }
  }
  return result;
}

}  // namespace

// Answers 0 for a charset it does not list, which is not the same as charset 0, whose code page is
// 1252.
int CodePageOfCharset(int charset) {
  switch (charset) {
    case 0:
      return 1252;
    case 77:
      return 10000;
    case 78:
      return 10001;
    case 89:
      return 10007;
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return 1361;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 254:
      return 437;
    case 255:
      return 850;
    default:
      return 0;
  }
}

TCodePageDecoder::~TCodePageDecoder() {
  for (const auto& [codePage, converter] : FConverters) {
    // A null entry records a code page iconv would not open, so there is nothing to close.
    if (converter != nullptr) {
      iconv_close(AsIconv(converter));
    }
  }
}

void* TCodePageDecoder::Converter(int codePage) {
  const auto found = FConverters.find(codePage);
  if (found != FConverters.end()) {
    return found->second;
  }
  // The limit holds only for new code pages; those already stored were returned above.
  if (FConverters.size() >= kMaxCodePages) {
    return nullptr;  // a file naming this many code pages is damaged: the fallback will do
  }
  // Naming the byte order keeps iconv from writing a byte order mark into the text.
  iconv_t converter = iconv_open("UTF-16LE", IconvName(codePage).c_str());
  void* result = converter == reinterpret_cast<iconv_t>(-1) ? nullptr : FromIconv(converter);
  // A failure is stored as well, as null, so that iconv_open is not tried again for every piece of
  // text in that code page.
  FConverters.emplace(codePage, result);
  return result;
}

QString TCodePageDecoder::Decode(std::span<const std::uint8_t> bytes, int codePage) {
  if (codePage == kSymbolCodePage) {
    return DecodeSymbol(bytes);
  }
  void* converter = Converter(codePage);
  if (converter == nullptr) {
    converter = Converter(kFallbackCodePage);
  }
  QString result;
  if (converter == nullptr) {
    // The last resort when 1252 has no converter either. Latin-1 has a character for every byte,
    // so the length is kept.
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qsizetype>(bytes.size()));
  }
  iconv(AsIconv(converter), nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
  // iconv takes non-const input pointers but does not write through them.
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
  std::size_t inLeft = bytes.size();
  std::array<char16_t, 512> buffer{};
  // iconv moves the input pointer and count past what it converted. A full buffer of 512 units
  // (E2BIG) therefore only means another round.
  while (inLeft > 0) {
    char* out = reinterpret_cast<char*>(buffer.data());
    std::size_t outLeft = sizeof(buffer);
    const std::size_t done = iconv(AsIconv(converter), &in, &inLeft, &out, &outLeft);
    // errno is read right after the call, before appending to the string could change it.
    const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
    // Whatever was converted before an error is kept: with 1004 of the 1024 bytes left over, 10
    // units are appended.
    const auto units = static_cast<qsizetype>((sizeof(buffer) - outLeft) / sizeof(char16_t));
    result.append(reinterpret_cast<const QChar*>(buffer.data()), units);
    // The input now stands at the byte that does not fit. Skipping just that byte lets the rest be
    // read: 41 FF 42 as UTF-8 gives "A", U+FFFD, "B".
    if (error == EILSEQ) {
      result.append(QChar::ReplacementCharacter);
      ++in;
      --inLeft;
      iconv(AsIconv(converter), nullptr, nullptr, nullptr, nullptr);
    } else if (error == EINVAL) {
      result.append(QChar::ReplacementCharacter);  // a sequence cut off at the end
      // The unfinished bytes stay counted in inLeft, so without leaving here the loop would not
      // end.
      break;
    } else if (error != 0 && error != E2BIG) {
      break;
    }
  }
  return result;
}

}  // namespace quenda::richtext
