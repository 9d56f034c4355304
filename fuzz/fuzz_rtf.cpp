// Feeds arbitrary bytes to the rich-text reader, then lays the first pages of what it read out.
// The reader must answer with a document or ERtfError; the layout must make progress on any
// document the reader builds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz/gui_fuzzer.h"
#include "platform/richtext/plain_text.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"

namespace {

constexpr int kPages = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenda::richtext;
  TRtfLimits limits;
  limits.MaxPicturePixels = 1'000'000;
  TRtfDocument read;
  try {
    read = ReadRtf(std::span<const std::uint8_t>(data, size), limits);
  } catch (const ERtfError&) {
    return 0;
  }
  PlainText(*read.Document);
  TRichTextLayout layout(*read.Document);
  int first = 0;
  for (int page = 0; page < kPages && first < layout.TextLength(); ++page) {
    const TTextBand band = layout.FormatRange(first, -1, QRect(0, 0, 8000, 6000));
    if (band.Next <= first) {
      std::fprintf(stderr, "the layout made no progress at %d\n", first);
      std::abort();
    }
    first = band.Next;
  }
  return 0;
}
