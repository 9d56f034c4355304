/*
 * Reads little-endian values and arrays out of one metafile record, checking the range before
 * touching a byte. The single-value reads go through At, and arrays and sub-readers through Bytes;
 * whatever does not fit ends in Fail, which throws. The reader holds a view and copies nothing, so
 * the record's bytes must outlive it and the spans it returns.
 */
#include "platform/emf/byte_reader.h"

#include <QtEndian>
#include <bit>
#include <limits>

#include "platform/emf/emf_error.h"
#include "platform/emf/emf_records.h"

namespace quenda::emf {

const std::uint8_t* TByteReader::At(std::uint64_t offset, std::uint64_t length) const {
  // Comparing length with what remains after offset avoids the sum offset + length, which could
  // wrap. With 20 bytes, offset 18 and length 4, 4 exceeds the remaining 2 and fails. The first
  // test keeps the subtraction from going below zero.
  if (offset > FData.size() || length > FData.size() - offset) {
    Fail("field at byte " + std::to_string(FBase + offset) + " (" + std::to_string(length) +
         " bytes) lies outside the " + std::to_string(FData.size()) + " bytes " +
         (FBase == 0 ? "of the record" : "at byte " + std::to_string(FBase)));
  }
  return FData.data() + offset;
}

std::uint8_t TByteReader::U8(std::uint64_t offset) const {
  return *At(offset, 1);
}

std::uint16_t TByteReader::U16(std::uint64_t offset) const {
  // qFromLittleEndian takes a pointer of any alignment, so fields may start at odd offsets.
  return qFromLittleEndian<std::uint16_t>(At(offset, 2));
}

std::int16_t TByteReader::I16(std::uint64_t offset) const {
  return qFromLittleEndian<std::int16_t>(At(offset, 2));
}

std::uint32_t TByteReader::U32(std::uint64_t offset) const {
  return qFromLittleEndian<std::uint32_t>(At(offset, 4));
}

std::int32_t TByteReader::I32(std::uint64_t offset) const {
  return qFromLittleEndian<std::int32_t>(At(offset, 4));
}

float TByteReader::F32(std::uint64_t offset) const {
  // The bits pass through U32 first so that the byte order is settled before they are taken as a
  // float.
  return std::bit_cast<float>(U32(offset));
}

std::span<const std::uint8_t> TByteReader::Bytes(std::uint64_t offset, std::uint64_t count,
                                                 std::uint64_t elementSize,
                                                 const char* what) const {
  // A count from the file can be up to 2^32; with elements of at most a few bytes the product
  // cannot wrap in 64 bits, but check anyway so callers need not reason about it.
  if (elementSize != 0 && count > std::numeric_limits<std::uint64_t>::max() / elementSize) {
    Fail(std::string(what) + ": count " + std::to_string(count) + " is too large");
  }
  const std::uint64_t length = count * elementSize;
  // The same range test as in At, repeated so that the error can name the array and its count. An
  // empty array may start exactly at the end.
  if (offset > FData.size() || length > FData.size() - offset) {
    Fail(std::string(what) + " of " + std::to_string(count) + " x " + std::to_string(elementSize) +
         " bytes at byte " + std::to_string(FBase + offset) + " exceeds the " +
         std::to_string(FData.size()) + " bytes " +
         (FBase == 0 ? "of the record" : "at byte " + std::to_string(FBase)));
  }
  return FData.subspan(offset, length);
}

TByteReader TByteReader::Sub(std::uint64_t offset, std::uint64_t count, std::uint64_t elementSize,
                             const char* what) const {
  TByteReader sub(Bytes(offset, count, elementSize, what), FRecordType, FFileOffset);
  // The constructor starts FBase at 0. Adding this reader's own base keeps nested positions
  // relative to the record: a block at 8 inside a block at 40 reports from byte 48.
  sub.FBase = FBase + offset;
  return sub;
}

void TByteReader::RequireSize(std::uint64_t size) const {
  if (FData.size() < size) {
    Fail("record of " + std::to_string(FData.size()) + " bytes is shorter than the " +
         std::to_string(size) + " bytes its type needs");
  }
}

void TByteReader::Fail(const std::string& what) const {
  throw EInvalidMetafile(RecordName(FRecordType) + " at offset " + std::to_string(FFileOffset) +
                         ": " + what);
}

}  // namespace quenda::emf
