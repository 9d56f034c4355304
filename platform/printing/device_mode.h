#pragma once

#include <QString>
#include <cstdint>

namespace quenda::printing {

// The printer settings the programs read and write, as a printer's device-mode record carries
// them: each field counts only when its flag is set in Fields.
struct TDeviceMode {
  enum : std::uint32_t {
    dmOrientation = 0x00000001,
    dmPaperSize = 0x00000002,
    dmPaperLength = 0x00000004,
    dmPaperWidth = 0x00000008,
    dmColor = 0x00000800,
    dmFormName = 0x00010000,
  };
  static constexpr std::int16_t kPortrait = 1;
  static constexpr std::int16_t kLandscape = 2;
  static constexpr std::int16_t kUserDefinedPaper = 256;
  static constexpr std::int16_t kMonochrome = 1;
  static constexpr std::int16_t kColor = 2;
  static constexpr int kFormNameLength = 31;  // characters, without the terminating null

  std::uint32_t Fields = 0;
  std::int16_t Orientation = kPortrait;
  std::int16_t PaperSize = 0;    // the printer paper code (9 is A4, 256 a user-defined size)
  std::int16_t PaperLength = 0;  // tenths of a millimetre, for a user-defined size
  std::int16_t PaperWidth = 0;
  std::int16_t Color = kColor;  // kMonochrome on a printer that prints only black
  QString FormName;

  bool Has(std::uint32_t field) const { return (Fields & field) != 0; }
  // Stores the name cut to what the record holds.
  void SetFormName(const QString& name) { FormName = name.left(kFormNameLength); }
};

}  // namespace quenda::printing
