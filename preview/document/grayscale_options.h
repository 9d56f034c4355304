/*
 * Keeps a small set of grey-output choices as bits in a single byte, usable in constant
 * expressions.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

namespace quenda::preview {

// Grey on screen, grey on paper.
enum TGrayscaleOption : std::uint8_t { gsPreview, gsPrint };

// A set of TGrayscaleOption.
class TGrayscaleOptions {
 public:
  constexpr TGrayscaleOptions() = default;
  constexpr TGrayscaleOptions(std::initializer_list<TGrayscaleOption> options) {
    for (const TGrayscaleOption option : options) {
      // Setting a bit twice changes nothing, so duplicates in the list are harmless.
      FBits = static_cast<std::uint8_t>(FBits | Bit(option));
    }
  }
  constexpr bool Contains(TGrayscaleOption option) const { return (FBits & Bit(option)) != 0; }
  constexpr bool operator==(const TGrayscaleOptions&) const = default;

 private:
  static constexpr std::uint8_t Bit(TGrayscaleOption option) {
    // gsPreview is 1 and gsPrint 2, so both together are 3; an enumerator above 7 would not fit.
    return static_cast<std::uint8_t>(1u << option);
  }
  std::uint8_t FBits = 0;
};

}  // namespace quenda::preview
