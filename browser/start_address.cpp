#include "browser/start_address.h"

#include <QHostAddress>
#include <stdexcept>

namespace quenda::browser {
namespace {

[[noreturn]] void Refuse(const QString& text, const QString& reason) {
  throw std::invalid_argument(QStringLiteral("%1 \"%2\" is not a usable start address: %3")
                                  .arg(QLatin1String(kStartAddressVariable), text, reason)
                                  .toStdString());
}

bool IsLoopbackHost(const QString& host) {
  if (host == QLatin1String("localhost")) {
    return true;
  }
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

QUrl ParseStartAddress(const QString& text) {
  const QString trimmed = text.trimmed();
  const QUrl url(trimmed, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) {
    Refuse(trimmed, QStringLiteral("it is not a complete web address"));
  }
  const QString scheme = url.scheme();
  if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
    Refuse(trimmed, QStringLiteral("only https addresses are allowed"));
  }
  if (url.host().isEmpty()) {
    Refuse(trimmed, QStringLiteral("it names no server"));
  }
  // The simulator page is reached over TLS; an unencrypted page could be altered on the way.
  if (scheme == QLatin1String("http") && !IsLoopbackHost(url.host())) {
    Refuse(trimmed, QStringLiteral("only https addresses are allowed"));
  }
  // The address box shows the address, so a password in it would be on screen.
  if (!url.userInfo().isEmpty()) {
    Refuse(trimmed, QStringLiteral("it must not carry a user name or password"));
  }
  return url.adjusted(QUrl::NormalizePathSegments);
}

QUrl StartAddressFromEnvironment() {
  const QString value = qEnvironmentVariable(kStartAddressVariable).trimmed();
  return ParseStartAddress(value.isEmpty() ? QString::fromLatin1(kDefaultStartAddress) : value);
}

}  // namespace quenda::browser
