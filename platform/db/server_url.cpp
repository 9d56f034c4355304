/*
 * Turns a PostgreSQL URL into the list of parameters for libpq, or throws an EDatabaseError that
 * says why it will not. ParseServerUrl lets libpq split the URL, then matches each parameter
 * against a fixed list and judges the TLS mode once the hosts are known. Nothing is connected here
 * and no state is kept between calls.
 */
#include "platform/db/server_url.h"

#include <libpq-fe.h>

#include <QHostAddress>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "platform/db/database.h"

namespace quenda::db {

namespace {

[[noreturn]] void Refuse(const QString& why) {
  throw EDatabaseError(QStringLiteral("Database URL: %1").arg(why).toStdString());
}

// Only a host named outright counts: an empty one lets libpq take PGHOST, PGHOSTADDR or a
// service file, any of which may point elsewhere, and a name is trusted only as "localhost"
// (127.evil.example is a name, not an address).
bool IsLocalHost(const QString& host) {
  if (host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')) ||
      host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
    return true;
  // QHostAddress reads numeric addresses only and looks nothing up, so any other name gives a null
  // address and counts as remote.
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

// Whether the user-info part before the host carries a password (USER:PASSWORD@HOST). Told
// before libpq parses the URL, whose error messages may quote the part they stumble on.
bool HoldsPassword(const QString& url) {
  const qsizetype start = url.indexOf(QLatin1String("://")) + 3;
  qsizetype end = url.indexOf(QLatin1Char('/'), start);
  for (const QChar stop : {QLatin1Char('?'), QLatin1Char('#')}) {
    const qsizetype at = url.indexOf(stop, start);
    if (at >= 0 && (end < 0 || at < end))
      end = at;
  }
  const QString authority = url.mid(start, end < 0 ? -1 : end - start);
  const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
  return at >= 0 && authority.left(at).contains(QLatin1Char(':'));
}

// Keywords that may reach libpq; sslmode is among them but gets its own check. The refusal message
// prints this list, so a new entry shows up there too.
const QStringList kAccepted{"host",
                            "hostaddr",
                            "port",
                            "dbname",
                            "user",
                            "sslmode",
                            "sslrootcert",
                            "sslcert",
                            "sslkey",
                            "sslcrl",
                            "connect_timeout",
                            "application_name"};

}  // namespace

bool IsServerUrl(const QString& location) {
  return location.startsWith(QLatin1String("postgresql://")) ||
         location.startsWith(QLatin1String("postgres://"));
}

TServerAddress ParseServerUrl(const QString& url) {
  if (!IsServerUrl(url))
    Refuse(QStringLiteral("it must start with postgresql://"));
  if (HoldsPassword(url))
    Refuse(
        QStringLiteral("it holds a password; give it in QUENDA_DB_PASSWORD or ~/.pgpass, "
                       "never in the URL"));
  char* error = nullptr;
  const QByteArray utf8 = url.toUtf8();
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
      PQconninfoParse(utf8.constData(), &error), &PQconninfoFree);
  if (!options) {
    const QString why =
        error != nullptr ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
    // The text was copied into why above, so libpq's buffer can go before Refuse throws.
    PQfreemem(error);
    Refuse(QStringLiteral("not a valid PostgreSQL URL (%1)").arg(why));
  }
  TServerAddress address;
  QString sslmode = QStringLiteral("verify-full");
  QStringList hosts;
  QString dbname, user, port;
  for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
    // libpq lists the keywords it knows and leaves the value null for those the URL did not give.
    if (option->val == nullptr)
      continue;
    const QString keyword = QString::fromUtf8(option->keyword);
    const QString value = QString::fromUtf8(option->val);
    // A password can also come as a query parameter (?password=...), which HoldsPassword does not
    // look at.
    if (keyword == QLatin1String("password"))
      Refuse(
          QStringLiteral("it holds a password; give it in QUENDA_DB_PASSWORD or ~/.pgpass, "
                         "never in the URL"));
    if (!kAccepted.contains(keyword))
      Refuse(QStringLiteral("the parameter \"%1\" is not accepted (only %2)")
                 .arg(keyword, kAccepted.join(QStringLiteral(", "))));
    // Held back here and appended once after the checks below, so the list carries exactly one
    // sslmode even when the URL gives none.
    if (keyword == QLatin1String("sslmode")) {
      sslmode = value;
      continue;
    }
    // Both may hold a comma-separated list, and each entry has to be local for sslmode=disable:
    // localhost with a remote hostaddr counts as remote.
    if (keyword == QLatin1String("host") || keyword == QLatin1String("hostaddr"))
      hosts << value.split(QLatin1Char(','));
    if (keyword == QLatin1String("dbname"))
      dbname = value;
    if (keyword == QLatin1String("user"))
      user = value;
    if (keyword == QLatin1String("port"))
      port = value;
    address.Parameters.emplace_back(option->keyword, option->val);
  }
  if (dbname.isEmpty())
    Refuse(QStringLiteral("it names no database (postgresql://HOST/DATABASE)"));
  // std::all_of is true for an empty list; the empty entry makes a URL without a host count as not
  // local.
  if (hosts.isEmpty())
    hosts << QString();
  const bool local = std::all_of(hosts.begin(), hosts.end(), IsLocalHost);
  if (sslmode == QLatin1String("disable")) {
    if (!local)
      Refuse(
          QStringLiteral("sslmode=disable is accepted only for a server on this machine; "
                         "another one is reached with sslmode=verify-full"));
  } else if (sslmode != QLatin1String("verify-full")) {
    Refuse(QStringLiteral("sslmode=%1 does not check the server's certificate and name; use "
                          "verify-full (the default)")
               .arg(sslmode));
  }
  address.Parameters.emplace_back("sslmode", sslmode.toUtf8());
  QString shown = QStringLiteral("postgresql://");
  if (!user.isEmpty())
    shown += user + QLatin1Char('@');
  shown += hosts.join(QLatin1Char(','));
  if (!port.isEmpty())
    shown += QLatin1Char(':') + port;
  address.DisplayName = shown + QLatin1Char('/') + dbname;
  return address;
}

}  // namespace quenda::db
