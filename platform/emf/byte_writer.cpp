#include "platform/emf/byte_writer.h"

#include <QtEndian>
#include <bit>

namespace quenda::emf {

namespace {

// Grows the array in place: QByteArray::append of a few bytes takes its general insertion path,
// which costs a metafile's recording more than its encoding does.
template <typename T>
void Append(QByteArray& target, T value) {
  const qsizetype end = target.size();
  target.resize(end + static_cast<qsizetype>(sizeof(T)));
  qToLittleEndian(value, target.data() + end);
}

}  // namespace

void TByteWriter::U16(std::uint16_t value) {
  Append(FTarget, value);
}
void TByteWriter::I16(std::int16_t value) {
  Append(FTarget, value);
}
void TByteWriter::U32(std::uint32_t value) {
  Append(FTarget, value);
}
void TByteWriter::I32(std::int32_t value) {
  Append(FTarget, value);
}
void TByteWriter::F32(float value) {
  Append(FTarget, std::bit_cast<std::uint32_t>(value));
}

void TByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
  FTarget.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void TByteWriter::Zeros(std::uint64_t count) {
  FTarget.append(static_cast<qsizetype>(count), '\0');
}

void TByteWriter::PadTo4() {
  Zeros((4 - Position() % 4) % 4);
}

void TByteWriter::PatchU32(std::uint64_t position, std::uint32_t value) {
  qToLittleEndian(value, FTarget.data() + position);
}

}  // namespace quenda::emf
