#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace quenda::db {

class TDatabase;
namespace detail {
struct TSealParams;
struct TFileKeys;
}  // namespace detail

// What a password is stretched with: Argon2id passes and memory in bytes.
struct TKeyCost {
  std::uint32_t OpsLimit = 0;
  std::uint64_t MemLimit = 0;
};

// New files and every write: about a second on the two cores the register runs on, paid once
// for its three files. The register's eight-digit passwords leave an attacker only the cost of
// each guess to fight with.
inline constexpr TKeyCost kFileKeyCost{3, std::uint64_t{256} << 20};

// The keys of a set of database files sealed with one password, such as the register's three.
// The password is stretched once with Argon2id into a password key that the set shares (its
// salt and cost are in every file's header), and each file is sealed with its own subkey of it
// (libsodium's crypto_kdf: BLAKE2b keyed with the password key, the file's 64-bit subkey id and
// the context "QuendaDB"). Files sealed the earlier way, each with an Argon2id key of its own,
// are still read, and are written the new way from their next commit on.
//
// The password is held in guarded memory until ForgetPassword() or the keyring's end; only the
// keys derived from it outlive it, in the databases that use them.
class TKeyring {
 public:
  // `cost` is for a set not sealed yet; a set keeps the cost it was sealed with.
  explicit TKeyring(const QString& password, const TKeyCost& cost = kFileKeyCost);
  ~TKeyring();
  TKeyring(const TKeyring&) = delete;
  TKeyring& operator=(const TKeyring&) = delete;

  // Takes the password key's salt and cost from this file when it is sealed the current way,
  // so that the set keeps one password key. Reads only the header; a file that is missing or is
  // no database of ours is left for TDatabase::Open() to report.
  void PreferSettingsOf(const QString& fileName);

  // Wipes the password. Keys already derived stay with the databases that use them; another
  // file needing a new derivation is refused.
  void ForgetPassword();

 private:
  friend class TDatabase;
  // The keys of one file being opened: to read it (nothing for a new file) and to write it.
  detail::TFileKeys KeysFor(const detail::TSealParams* fileParams, const QString& fileName);

  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace quenda::db
