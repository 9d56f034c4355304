#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace quenda::emf {

// Appends little-endian values to a growing byte image; records patch their size and the
// header its totals once they are known.
class TByteWriter {
 public:
  explicit TByteWriter(QByteArray& target) : FTarget(target) {}

  std::uint64_t Position() const { return static_cast<std::uint64_t>(FTarget.size()); }

  void U16(std::uint16_t value);
  void I16(std::int16_t value);
  void U32(std::uint32_t value);
  void I32(std::int32_t value);
  void F32(float value);
  void Bytes(std::span<const std::uint8_t> bytes);
  void Zeros(std::uint64_t count);
  // Zero bytes up to the next multiple of four, as every record must end aligned.
  void PadTo4();

  void PatchU32(std::uint64_t position, std::uint32_t value);

 private:
  QByteArray& FTarget;
};

}  // namespace quenda::emf
