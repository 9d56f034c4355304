/*
 * Turns a plain payload into an encrypted, authenticated file image and back, and puts such images
 * on disk. Reading goes through ParseHeader, then DeriveKey (and FileKey for version 2), then
 * PlainSize to size the buffer, then Unseal; the later steps rely on the header having been
 * checked. Writing takes settings from NewParams or WithNewSubkey, seals with the key that matches
 * them and replaces the file by rename. Keys travel in TSecureBytes, and a refused file ends in
 * Fail.
 */
#include "platform/db/sealed_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/db/database.h"

namespace quenda::db::detail {

// The buffers and the header layout use our own sizes; a libsodium that disagreed would stop the
// build here.
static_assert(kKeySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(kNonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kTagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(kSaltSize == crypto_pwhash_SALTBYTES);
static_assert(kKeySize == crypto_kdf_KEYBYTES);

namespace {
// The crypto_kdf context of the files' subkeys.
constexpr char kSubkeyContext[crypto_kdf_CONTEXTBYTES + 1] = "QuendaDB";
// The salt ends here (24 + 16). In a version 1 file the nonce starts at this offset instead.
constexpr std::size_t kSubkeyIdOffset = 40;
}  // namespace

// ---------------------------------------------------------------------------------------------
// TSecureBytes

TSecureBytes::TSecureBytes(std::size_t size) : size_(size) {
  // Size 0 still allocates a byte: Empty() looks at the pointer, so an empty password stays
  // distinct from one already wiped.
  data_ = static_cast<unsigned char*>(sodium_malloc(size == 0 ? 1 : size));
  if (data_ == nullptr)
    throw std::bad_alloc();
}

TSecureBytes TSecureBytes::Clone() const {
  // The source must be readable at this point; the copy starts readable and writable whatever the
  // source's protection.
  TSecureBytes copy(size_);
  if (size_ > 0)
    std::memcpy(copy.Data(), data_, size_);
  return copy;
}

TSecureBytes::~TSecureBytes() {
  Reset();
}

// The allocation keeps its address and its protection; the emptied source then has nothing to
// free.
TSecureBytes::TSecureBytes(TSecureBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

TSecureBytes& TSecureBytes::operator=(TSecureBytes&& other) noexcept {
  // Without this test a self-move would free the very bytes it is about to take.
  if (this != &other) {
    Reset();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void TSecureBytes::Reset() {
  if (data_ != nullptr) {
    // The bytes may be under no access, and wiping has to write to them.
    sodium_mprotect_readwrite(data_);
    sodium_free(data_);  // wipes before freeing
  }
  // Clearing the pointer makes a second Reset(), such as the destructor's after an explicit one,
  // do nothing.
  data_ = nullptr;
  size_ = 0;
}

void TSecureBytes::ProtectNoAccess() {
  if (data_ != nullptr)
    sodium_mprotect_noaccess(data_);
}
void TSecureBytes::ProtectReadOnly() {
  if (data_ != nullptr)
    sodium_mprotect_readonly(data_);
}
void TSecureBytes::ProtectReadWrite() {
  if (data_ != nullptr)
    sodium_mprotect_readwrite(data_);
}

TSecureBytes SecureUtf8(const QString& text, bool withNul) {
  // Must come before the allocation below, as sodium_malloc needs an initialized library.
  InitSodium();
  QByteArray utf8 = text.toUtf8();
  const auto size = static_cast<std::size_t>(utf8.size());
  // Size() counts the NUL: "abc" takes 3 bytes, or 4 with it. DeriveKey hashes all Size() bytes,
  // so its password is made without one.
  TSecureBytes bytes(size + (withNul ? 1 : 0));
  std::memcpy(bytes.Data(), utf8.constData(), size);
  if (withNul)
    bytes.Data()[size] = 0;
  sodium_memzero(utf8.data(), size);
  bytes.ProtectNoAccess();
  return bytes;
}

// ---------------------------------------------------------------------------------------------

void Fail(const QString& fileName, const QString& what) {
  const QString message =
      QStringLiteral("Database \"%1\": %2").arg(QDir::toNativeSeparators(fileName), what);
  throw EDatabaseError(message.toStdString());
}

void InitSodium() {
  // A repeated call returns 1, not an error, so only negative results count as failure.
  if (sodium_init() < 0)
    throw EDatabaseError("The cryptography library (libsodium) cannot start");
}

namespace {

// Shifting byte by byte gives the same file on any host byte order: 2 becomes 02 00 00 00.
void PutU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU64(unsigned char* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i)
    p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// Starts at the highest byte, p[3], so each shift moves it up; p needs no alignment.
std::uint32_t GetU32(const unsigned char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | p[i];
  return v;
}
std::uint64_t GetU64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i)
    v = (v << 8) | p[i];
  return v;
}

QString ErrnoText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

TSealParams NewParams(const TKeyCost& cost) {
  TSealParams params;
  randombytes_buf(params.Salt.data(), params.Salt.size());
  params.Cost = cost;
  return WithNewSubkey(params);
}

// Salt and cost are kept, so the result still shares the password key with the settings passed in,
// even when their version is raised here.
TSealParams WithNewSubkey(TSealParams params) {
  params.Version = kFormatVersion;
  randombytes_buf(&params.SubkeyId, sizeof params.SubkeyId);
  return params;
}

TSealParams ParseHeader(const unsigned char* data, std::size_t size, const QString& fileName,
                        bool wholeFile) {
  const std::size_t magicBytes = sizeof kMagic;
  if (size == 0)
    Fail(fileName, QStringLiteral("damaged file (it is empty)"));
  // A short file is compared only as far as it goes: the five bytes "Quend" are reported as
  // truncated, five others as not a database.
  const std::size_t compared = size < magicBytes ? size : magicBytes;
  if (std::memcmp(data, kMagic, compared) != 0)
    Fail(fileName, QStringLiteral("not a Quenda database"));
  // The smaller, version 1 header already covers every fixed offset read below, up to the subkey
  // id's end at 48.
  if (size < kLegacyHeaderSize)
    Fail(fileName, QStringLiteral("damaged file (truncated)"));
  if (wholeFile && size > kMaxFileSize)
    Fail(fileName, QStringLiteral("damaged file (larger than any Quenda database)"));
  TSealParams params;
  params.Version = GetU32(data + 8);
  if (params.Version != kFormatVersion && params.Version != kLegacyVersion)
    Fail(fileName, QStringLiteral("unsupported Quenda database version %1 (this program reads "
                                  "versions %2 and %3)")
                       .arg(params.Version)
                       .arg(kLegacyVersion)
                       .arg(kFormatVersion));
  // Only now is the header size known. A whole file needs at least 64 + 16 = 80 bytes in version 1
  // and 72 + 16 = 88 in version 2, which keeps PlainSize from wrapping below zero.
  if (size < params.HeaderSize() + (wholeFile ? kTagSize : 0))
    Fail(fileName, QStringLiteral("damaged file (truncated)"));
  params.Cost.OpsLimit = GetU32(data + 12);
  params.Cost.MemLimit = GetU64(data + 16);
  std::memcpy(params.Salt.data(), data + 24, kSaltSize);
  if (params.Version == kFormatVersion)
    params.SubkeyId = GetU64(data + kSubkeyIdOffset);
  // These values drive the key derivation before the tag can be checked, so they are bounded
  // first.
  if (params.Cost.OpsLimit < kMinOpsLimit || params.Cost.OpsLimit > kMaxOpsLimit ||
      params.Cost.MemLimit < kMinMemLimit || params.Cost.MemLimit > kMaxMemLimit)
    Fail(fileName, QStringLiteral("damaged file (invalid key-derivation settings)"));
  return params;
}

TSecureBytes DeriveKey(const TSecureBytes& password, const TSealParams& params,
                       const QString& fileName) {
  TSecureBytes key(kKeySize);
  const char* pw = reinterpret_cast<const char*>(password.Data());
  // The password must be readable during this call. The algorithm is named instead of using
  // libsodium's default, so that existing files keep yielding the same key.
  if (crypto_pwhash(key.Data(), kKeySize, pw, password.Size(), params.Salt.data(),
                    params.Cost.OpsLimit, static_cast<std::size_t>(params.Cost.MemLimit),
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    Fail(fileName, QStringLiteral("not enough memory to derive the key from the password"));
  return key;
}

TSecureBytes FileKey(const TSecureBytes& passwordKey, const TSealParams& params) {
  TSecureBytes key(kKeySize);
  // The result depends only on the password key, the id and the context; changing the context
  // would make existing version 2 files unreadable.
  crypto_kdf_derive_from_key(key.Data(), kKeySize, params.SubkeyId, kSubkeyContext,
                             passwordKey.Data());
  return key;
}

// Needs settings from a whole-file ParseHeader: a version 2 file of 1112 bytes holds 1112 - 72 -
// 16 = 1024.
std::size_t PlainSize(std::size_t fileSize, const TSealParams& params) {
  return fileSize - params.HeaderSize() - kTagSize;
}

void Unseal(const unsigned char* file, std::size_t size, const TSealParams& params,
            const TSecureBytes& key, unsigned char* plain, const QString& fileName) {
  unsigned long long plainSize = 0;
  const std::size_t headerSize = params.HeaderSize();
  // The nonce is the header's last field in both versions: 64 - 24 = 40 and 72 - 24 = 48.
  const unsigned char* nonce = file + headerSize - kNonceSize;
  // The length passed includes the tag. A wrong key and altered bytes fail the same check, so the
  // message cannot tell them apart.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain, &plainSize, nullptr, file + headerSize,
                                                 size - headerSize, file, headerSize, nonce,
                                                 key.Data()) != 0)
    Fail(fileName, QStringLiteral("wrong password or damaged file"));
}

std::vector<unsigned char> Seal(const unsigned char* plain, std::size_t size,
                                const TSecureBytes& key, const TSealParams& params) {
  // The layout is version 2 whatever params.Version says; 1000 plain bytes make 1088. The key must
  // be the one FileKey gives for these params, since a reader derives it from this header.
  std::vector<unsigned char> out(kHeaderSize + size + kTagSize);
  unsigned char* header = out.data();
  std::memcpy(header, kMagic, sizeof kMagic);
  PutU32(header + 8, kFormatVersion);
  PutU32(header + 12, params.Cost.OpsLimit);
  PutU64(header + 16, params.Cost.MemLimit);
  std::memcpy(header + 24, params.Salt.data(), kSaltSize);
  PutU64(header + kSubkeyIdOffset, params.SubkeyId);
  unsigned char* nonce = header + kHeaderSize - kNonceSize;
  // A file keeps its key from write to write, so a repeated nonce would break the encryption. It
  // is set before encrypting because the whole header is authenticated.
  randombytes_buf(nonce, kNonceSize);
  unsigned long long sealedSize = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kHeaderSize, &sealedSize, plain, size,
                                             header, kHeaderSize, nullptr, nonce, key.Data());
  return out;
}

void WriteFileAtomically(const QString& fileName, const std::vector<unsigned char>& bytes,
                         bool* replaced) {
  if (replaced != nullptr)
    *replaced = false;
  const QByteArray target = QFile::encodeName(fileName);
  // The temporary file sits in the target's folder because rename cannot cross file systems.
  QByteArray pattern = target + ".tmp-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since the calls that build the message may change errno.
    const int error = errno;
    Fail(fileName,
         QStringLiteral("cannot create a temporary file beside it: %1").arg(ErrnoText(error)));
  }
  // The working file is named after the database, which the message names: the user knows
  // only the database.
  auto failAndRemove = [&](const QString& what, int error) {
    ::close(fd);
    ::unlink(pattern.constData());
    Fail(fileName, QStringLiteral("%1: %2").arg(what, ErrnoText(error)));
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal arrived before anything was written, so the same piece is tried again.
      if (errno == EINTR)
        continue;
      failAndRemove(QStringLiteral("cannot write it"), errno);
    }
    // A write may take only part of the bytes; the next round goes on from there.
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a power loss could leave the database's
  // name on incomplete contents.
  if (::fsync(fd) != 0)
    failAndRemove(QStringLiteral("cannot sync it"), errno);
  // failAndRemove is not used from here on, as it would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(pattern.constData());
    Fail(fileName, QStringLiteral("cannot close it: %1").arg(ErrnoText(error)));
  }
  if (::rename(pattern.constData(), target.constData()) != 0) {
    const int error = errno;
    ::unlink(pattern.constData());
    Fail(fileName, QStringLiteral("cannot replace the file: %1").arg(ErrnoText(error)));
  }
  // The new bytes are in place from here on, so a failure below throws with *replaced true and the
  // old contents gone.
  if (replaced != nullptr)
    *replaced = true;
  // The rename is an entry in the folder, and syncing the folder makes it last through a power
  // loss.
  const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
  const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    const int error = errno;
    Fail(fileName, QStringLiteral("cannot sync its folder: %1").arg(ErrnoText(error)));
  }
  const int syncResult = ::fsync(dirFd);
  // Read before close can overwrite it; it means something only when the sync failed.
  const int syncError = errno;
  ::close(dirFd);
  // EINVAL says that this file system cannot sync a folder, which is not treated as a failed
  // write.
  if (syncResult != 0 && syncError != EINVAL)
    Fail(fileName, QStringLiteral("cannot sync its folder: %1").arg(ErrnoText(syncError)));
}

}  // namespace quenda::db::detail
