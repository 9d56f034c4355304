#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quenda::emf {

// Little-endian reads from one record of untrusted bytes. Every read is checked against the
// record's size with 64-bit arithmetic, so no count or offset taken from the file can reach
// past it; a failed check raises EInvalidMetafile naming the record and its file offset.
class TByteReader {
 public:
  TByteReader(std::span<const std::uint8_t> data, std::uint32_t recordType,
              std::uint64_t fileOffset)
      : FData(data), FRecordType(recordType), FFileOffset(fileOffset) {}

  std::uint64_t Size() const { return FData.size(); }
  std::uint32_t RecordType() const { return FRecordType; }
  std::uint64_t FileOffset() const { return FFileOffset; }

  std::uint8_t U8(std::uint64_t offset) const;
  std::uint16_t U16(std::uint64_t offset) const;
  std::int16_t I16(std::uint64_t offset) const;
  std::uint32_t U32(std::uint64_t offset) const;
  std::int32_t I32(std::uint64_t offset) const;
  float F32(std::uint64_t offset) const;

  // The bytes of `count` elements of `elementSize` bytes at `offset`; `what` names them in
  // the error ("point array").
  std::span<const std::uint8_t> Bytes(std::uint64_t offset, std::uint64_t count,
                                      std::uint64_t elementSize, const char* what) const;

  // A reader over `count` x `elementSize` bytes at `offset` whose errors still name the record
  // and count bytes from the record's start.
  TByteReader Sub(std::uint64_t offset, std::uint64_t count, std::uint64_t elementSize,
                  const char* what) const;

  // Fails unless the record holds at least `size` bytes (its fixed part).
  void RequireSize(std::uint64_t size) const;

  [[noreturn]] void Fail(const std::string& what) const;

 private:
  const std::uint8_t* At(std::uint64_t offset, std::uint64_t length) const;

  std::span<const std::uint8_t> FData;
  std::uint32_t FRecordType;
  std::uint64_t FFileOffset;
  std::uint64_t FBase = 0;  // where FData starts within the record
};

}  // namespace quenda::emf
