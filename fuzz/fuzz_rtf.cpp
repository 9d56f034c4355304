// Feeds arbitrary bytes to the rich-text reader, then lays out every page of what it read. The
// reader must answer with a document or ERtfError, and its text holds no NUL; the layout must
// make progress on any document the reader builds, or refuse one too tall for it. Reading and
// layout together must finish within kTimeLimit: a slow input is a finding, as a crash is.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz/gui_fuzzer.h"
#include "platform/richtext/plain_text.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(2);

[[noreturn]] void Finding(const char* what, long long value) {
  std::fprintf(stderr, "%s: %lld\n", what, value);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenda::richtext;
  const auto start = std::chrono::steady_clock::now();
  TRtfLimits limits;
  limits.MaxPicturePixels = 1'000'000;
  TRtfDocument read;
  try {
    read = ReadRtf(std::span<const std::uint8_t>(data, size), limits);
  } catch (const ERtfError&) {
    return 0;
  }
  if (const qsizetype nul = PlainText(*read.Document).indexOf(QChar(0)); nul >= 0) {
    Finding("the text holds a NUL at character", nul);
  }
  TRichTextLayout layout(*read.Document);
  try {
    for (int first = 0; first < layout.TextLength();) {
      const TTextBand band = layout.FormatRange(first, -1, QRect(0, 0, 8000, 6000));
      if (band.Next <= first) {
        Finding("the layout made no progress at character", first);
      }
      first = band.Next;
    }
  } catch (const ETextTooLong&) {
    // Refused, as the user is told: a text too tall for the layout's positions.
  }
  const auto took = std::chrono::steady_clock::now() - start;
  if (took > kTimeLimit) {
    Finding("reading and laying out took more than the time limit, in ms",
            std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
  }
  return 0;
}
