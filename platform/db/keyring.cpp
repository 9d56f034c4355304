#include "platform/db/keyring.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/sealed_file.h"

namespace quenda::db {

using detail::TSealParams;
using detail::TSecureBytes;

struct TKeyring::Impl {
  TSecureBytes password;  // until ForgetPassword(); no access between derivations
  TKeyCost cost;
  std::optional<TSealParams> setParams;  // the password key files are written with
  std::vector<std::pair<TSealParams, TSecureBytes>> passwordKeys;

  // The password key of files sealed with these settings, derived on first need.
  const TSecureBytes& PasswordKey(const TSealParams& params, const QString& fileName) {
    for (const auto& [known, key] : passwordKeys)
      if (known.SharesPasswordKeyWith(params))
        return key;
    passwordKeys.emplace_back(params, Derive(params, fileName));
    return passwordKeys.back().second;
  }

  // Argon2id over the password with the salt and cost of params.
  TSecureBytes Derive(const TSealParams& params, const QString& fileName) {
    if (password.Empty())
      detail::Fail(fileName, QStringLiteral("no password to open it (it was already forgotten)"));
    password.ProtectReadOnly();
    try {
      TSecureBytes key = detail::DeriveKey(password, params, fileName);
      password.ProtectNoAccess();
      return key;
    } catch (...) {
      password.ProtectNoAccess();
      throw;
    }
  }

  // A set sealed the current way keeps its password key, unless it costs less than ours: then
  // its files move to a new one as they are written.
  void AdoptIfCurrent(const TSealParams& params) {
    if (!setParams && params.Version == detail::kFormatVersion &&
        params.Cost.OpsLimit >= cost.OpsLimit && params.Cost.MemLimit >= cost.MemLimit)
      setParams = params;
  }

  const TSealParams& SetParams() {
    if (!setParams)
      setParams = detail::NewParams(cost);
    return *setParams;
  }
};

TKeyring::TKeyring(const QString& password, const TKeyCost& cost) : d(std::make_unique<Impl>()) {
  d->cost = cost;
  d->password = detail::SecureUtf8(password, false);
}

TKeyring::~TKeyring() = default;

void TKeyring::PreferSettingsOf(const QString& fileName) {
  if (d->setParams)
    return;
  const QByteArray path = QFile::encodeName(fileName);
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return;
  unsigned char header[detail::kHeaderSize];
  const ssize_t n = ::read(fd, header, sizeof header);
  ::close(fd);
  if (n != static_cast<ssize_t>(sizeof header))
    return;
  try {
    d->AdoptIfCurrent(detail::ParseHeader(header, sizeof header, fileName, false));
  } catch (const EDatabaseError&) {
    // Open() reports it, naming the file.
  }
}

void TKeyring::ForgetPassword() {
  d->password.Reset();
}

detail::TFileKeys TKeyring::KeysFor(const TSealParams* fileParams, const QString& fileName) {
  detail::TFileKeys keys;
  if (fileParams != nullptr)
    d->AdoptIfCurrent(*fileParams);
  if (fileParams != nullptr && fileParams->Version == detail::kLegacyVersion)
    keys.ReadKey = d->Derive(*fileParams, fileName);
  else if (fileParams != nullptr)
    keys.ReadKey = detail::FileKey(d->PasswordKey(*fileParams, fileName), *fileParams);

  // Every file is written under the set's password key; one already under it keeps its subkey.
  const TSealParams& set = d->SetParams();
  const bool underSetKey = fileParams != nullptr && fileParams->Version == detail::kFormatVersion &&
                           fileParams->SharesPasswordKeyWith(set);
  keys.WriteParams = underSetKey ? *fileParams : detail::WithNewSubkey(set);
  keys.WriteKey = underSetKey ? keys.ReadKey.Clone()
                              : detail::FileKey(d->PasswordKey(set, fileName), keys.WriteParams);
  return keys;
}

}  // namespace quenda::db
