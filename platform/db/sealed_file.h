#pragma once
// The sealed database file: internal to platform/db (and its tests and fuzz targets).
//
// Layout, all integers little-endian. Version 2, written by this program:
//   offset  size  field
//        0     8  magic "QuendaDB"
//        8     4  format version (2)
//       12     4  Argon2id operations limit (crypto_pwhash opslimit)
//       16     8  Argon2id memory limit in bytes (crypto_pwhash memlimit)
//       24    16  Argon2id salt of the password key, shared by the files sealed with it
//       40     8  subkey id of this file (crypto_kdf, context "QuendaDB")
//       48    24  XChaCha20-Poly1305 nonce, fresh at every write
//       72     n  sealed payload: the serialized SQLite database plus a 16-byte tag
// The password is stretched once into the password key (Argon2id); each file is sealed with its
// own subkey of it, so one derivation opens the register's three files.
// Version 1, still read: the same up to offset 40, then the nonce at 40 and the payload at 64;
// the Argon2id output is the file's key itself.
// The header bytes are the associated data of the AEAD, so none of them can be altered without
// the file being refused.

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/db/keyring.h"

namespace quenda::db::detail {

inline constexpr char kMagic[8] = {'Q', 'u', 'e', 'n', 'd', 'a', 'D', 'B'};
inline constexpr std::uint32_t kLegacyVersion = 1;
inline constexpr std::uint32_t kFormatVersion = 2;
inline constexpr std::size_t kLegacyHeaderSize = 64;
inline constexpr std::size_t kHeaderSize = 72;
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
inline constexpr std::uint32_t kMaxOpsLimit = 8;
inline constexpr std::uint64_t kMinMemLimit = 8192;
inline constexpr std::uint64_t kMaxMemLimit = std::uint64_t{512} << 20;

// Argon2id's settings of version 1 files.
inline constexpr TKeyCost kLegacyKeyCost{2, std::uint64_t{64} << 20};

struct TSealParams {
  std::uint32_t Version = kFormatVersion;
  std::array<unsigned char, kSaltSize> Salt{};
  TKeyCost Cost;
  std::uint64_t SubkeyId = 0;  // version 2 only

  std::size_t HeaderSize() const {
    return Version == kLegacyVersion ? kLegacyHeaderSize : kHeaderSize;
  }
  // Whether a file with these settings is sealed with a subkey of the same password key.
  bool SharesPasswordKeyWith(const TSealParams& other) const {
    return Salt == other.Salt && Cost.OpsLimit == other.Cost.OpsLimit &&
           Cost.MemLimit == other.Cost.MemLimit;
  }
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

  // A copy in guarded memory of its own.
  TSecureBytes Clone() const;

  unsigned char* Data() { return data_; }
  const unsigned char* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  bool Empty() const { return data_ == nullptr; }
  void Reset();  // wipes and frees

  // Access protection while the bytes wait (a keyring's password between derivations).
  void ProtectNoAccess();
  void ProtectReadOnly();
  void ProtectReadWrite();

 private:
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// `text` as UTF-8 in guarded memory, with no access until asked for; `withNul` ends it with a
// NUL for C APIs such as libpq's. The passing copy Qt makes is wiped.
TSecureBytes SecureUtf8(const QString& text, bool withNul);

// The keys of one file that a TKeyring hands to the database opening it.
struct TFileKeys {
  TSecureBytes ReadKey;  // of the file as it is; empty for a new file
  TSecureBytes WriteKey;
  TSealParams WriteParams;
};

// Throws EDatabaseError "Database "<file>": <what>".
[[noreturn]] void Fail(const QString& fileName, const QString& what);

// Makes libsodium ready; throws when it cannot start.
void InitSodium();

// A fresh random salt with `cost`: the password key of a set of files not sealed yet.
TSealParams NewParams(const TKeyCost& cost);

// A fresh random subkey id: a file newly sealed with the password key of `params`.
TSealParams WithNewSubkey(TSealParams params);

// Checks the header of a whole file's bytes (or of its first bytes, when `size` is less than
// the file's): magic, version, key-derivation bounds, and, for a whole file, its size.
// Throws EDatabaseError naming the file and what is wrong with it.
TSealParams ParseHeader(const unsigned char* data, std::size_t size, const QString& fileName,
                        bool wholeFile = true);

// Argon2id over the password with the salt and cost of params: the password key of a version
// 2 file, the key itself of a version 1 file.
TSecureBytes DeriveKey(const TSecureBytes& password, const TSealParams& params,
                       const QString& fileName);

// The key of a version 2 file: its subkey of the password key.
TSecureBytes FileKey(const TSecureBytes& passwordKey, const TSealParams& params);

// Size of the plain payload of a file whose header parsed.
std::size_t PlainSize(std::size_t fileSize, const TSealParams& params);

// Opens the sealed payload of a whole file into plain (PlainSize bytes); throws
// "wrong password or damaged file" when the tag does not verify.
void Unseal(const unsigned char* file, std::size_t size, const TSealParams& params,
            const TSecureBytes& key, unsigned char* plain, const QString& fileName);

// Seals plain into a whole version 2 file's bytes with a fresh nonce.
std::vector<unsigned char> Seal(const unsigned char* plain, std::size_t size,
                                const TSecureBytes& key, const TSealParams& params);

// Writes bytes beside fileName, syncs, renames over fileName and syncs the folder. *replaced
// tells, also when it throws, whether fileName now holds the new bytes.
void WriteFileAtomically(const QString& fileName, const std::vector<unsigned char>& bytes,
                         bool* replaced = nullptr);

}  // namespace quenda::db::detail
