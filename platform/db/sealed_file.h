#pragma once
// The sealed database file: internal to platform/db (and its tests and fuzz targets).
//
// Layout, all integers little-endian:
//   offset  size  field
//        0     8  magic "QuendaDB"
//        8     4  format version (1)
//       12     4  Argon2id operations limit (crypto_pwhash opslimit)
//       16     8  Argon2id memory limit in bytes (crypto_pwhash memlimit)
//       24    16  Argon2id salt
//       40    24  XChaCha20-Poly1305 nonce, fresh at every write
//       64     n  sealed payload: the serialized SQLite database plus a 16-byte tag
// The 64 header bytes are the associated data of the AEAD, so none of them can be altered
// without the file being refused.

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quenda::db::detail {

inline constexpr char kMagic[8] = {'Q', 'u', 'e', 'n', 'd', 'a', 'D', 'B'};
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kNonceSize = 24;
inline constexpr std::size_t kTagSize = 16;
// A file larger than this is not one of ours (the register holds a few thousand rows; this
// leaves room for millions).
inline constexpr std::size_t kMaxFileSize = std::size_t{256} << 20;

// The key-derivation settings a file may carry. Reading accepts any value in these bounds,
// so a hostile header cannot make opening take minutes or gigabytes.
inline constexpr std::uint32_t kMinOpsLimit = 1;
inline constexpr std::uint32_t kMaxOpsLimit = 4;
inline constexpr std::uint64_t kMinMemLimit = 8192;
inline constexpr std::uint64_t kMaxMemLimit = std::uint64_t{256} << 20;

struct TSealParams {
  std::array<unsigned char, kSaltSize> Salt{};
  std::uint32_t OpsLimit = 0;
  std::uint64_t MemLimit = 0;
};

// Bytes in sodium-guarded memory (guard pages, locked, wiped when freed).
class TSecureBytes {
 public:
  TSecureBytes() = default;
  explicit TSecureBytes(std::size_t size);
  ~TSecureBytes();
  TSecureBytes(TSecureBytes&& other) noexcept;
  TSecureBytes& operator=(TSecureBytes&& other) noexcept;
  TSecureBytes(const TSecureBytes&) = delete;
  TSecureBytes& operator=(const TSecureBytes&) = delete;

  unsigned char* Data() { return data_; }
  const unsigned char* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  bool Empty() const { return data_ == nullptr; }
  void Reset();  // wipes and frees

  // Access protection while the bytes wait (password between SetPassword and Open).
  void ProtectNoAccess();
  void ProtectReadOnly();
  void ProtectReadWrite();

 private:
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// Throws EDatabaseError "Database "<file>": <what>".
[[noreturn]] void Fail(const QString& fileName, const QString& what);

// Makes libsodium ready; throws when it cannot start.
void InitSodium();

// Fresh random salt with the settings new files are written with (Argon2id INTERACTIVE).
TSealParams NewParams();

// Checks the header of a whole file's bytes: size, magic, version, key-derivation bounds.
// Throws EDatabaseError naming the file and what is wrong with it.
TSealParams ParseHeader(const unsigned char* data, std::size_t size, const QString& fileName);

// Argon2id over the password with the file's salt and limits.
TSecureBytes DeriveKey(const TSecureBytes& password, const TSealParams& params,
                       const QString& fileName);

// Size of the plain payload of a file whose header parsed.
std::size_t PlainSize(std::size_t fileSize);

// Opens the sealed payload of a whole file into plain (PlainSize(size) bytes); throws
// "wrong password or damaged file" when the tag does not verify.
void Unseal(const unsigned char* file, std::size_t size, const TSecureBytes& key,
            unsigned char* plain, const QString& fileName);

// Seals plain into a whole file's bytes with a fresh nonce.
std::vector<unsigned char> Seal(const unsigned char* plain, std::size_t size,
                                const TSecureBytes& key, const TSealParams& params);

// Writes bytes beside fileName, syncs, renames over fileName and syncs the folder. *replaced
// tells, also when it throws, whether fileName now holds the new bytes.
void WriteFileAtomically(const QString& fileName, const std::vector<unsigned char>& bytes,
                         bool* replaced = nullptr);

}  // namespace quenda::db::detail
