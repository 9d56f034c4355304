#include "platform/db/server_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <set>
#include <utility>

#include "platform/db/database.h"
#include "platform/db/sealed_file.h"

namespace quenda::db::detail {

TServerResult::TServerResult(PGresult* result) : result_(result) {}

TServerResult::~TServerResult() {
  PQclear(result_);
}

TServerResult::TServerResult(TServerResult&& other) noexcept
    : result_(std::exchange(other.result_, nullptr)) {}

int TServerResult::Rows() const {
  return PQntuples(result_);
}

bool TServerResult::IsNull(int row, int column) const {
  return PQgetisnull(result_, row, column) != 0;
}

QByteArray TServerResult::Value(int row, int column) const {
  return QByteArray(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
}

struct TServerConnection::Impl {
  TServerAddress address;
  TSecureBytes password;  // NUL-terminated UTF-8, or empty for ~/.pgpass
  bool readOnly = false;
  PGconn* conn = nullptr;
  bool inTransaction = false;

  struct TListener {
    int id;
    QByteArray channel;
    std::function<void()> changed;
  };
  std::vector<TListener> listeners;
  int nextListenerId = 1;
  std::unique_ptr<QSocketNotifier> notifier;
  // Queued calls of the listeners die with it.
  std::unique_ptr<QObject> context;

  QString Message(const QString& what) const {
    return QStringLiteral("Database \"%1\": %2").arg(address.DisplayName, what);
  }

  static QString LibpqText(const PGconn* connection) {
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
  }

  void Finish() {
    notifier.reset();
    if (conn != nullptr)
      PQfinish(conn);
    conn = nullptr;
  }

  void Connect() {
    Finish();
    std::vector<QByteArray> keywords, values;
    for (const auto& [keyword, value] : address.Parameters) {
      keywords.push_back(keyword);
      values.push_back(value);
    }
    const auto setDefault = [&](const char* keyword, const QByteArray& value) {
      for (const QByteArray& given : keywords)
        if (given == keyword)
          return;
      keywords.emplace_back(keyword);
      values.push_back(value);
    };
    // A server that went away must not hang the window for minutes.
    setDefault("connect_timeout", "10");
    setDefault("application_name", "quenda");
    keywords.emplace_back("client_encoding");
    values.emplace_back("UTF8");
    keywords.emplace_back("keepalives_idle");
    values.emplace_back("30");
    keywords.emplace_back("options");
    values.emplace_back(readOnly ? "-c DateStyle=ISO,YMD -c default_transaction_read_only=on"
                                 : "-c DateStyle=ISO,YMD");
    std::vector<const char*> keywordPointers, valuePointers;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
      keywordPointers.push_back(keywords[i].constData());
      valuePointers.push_back(values[i].constData());
    }
    if (!password.Empty()) {
      password.ProtectReadOnly();
      keywordPointers.push_back("password");
      valuePointers.push_back(reinterpret_cast<const char*>(password.Data()));
    }
    keywordPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);
    // expand_dbname 0: the database name is a name, never a further connection string.
    conn = PQconnectdbParams(keywordPointers.data(), valuePointers.data(), 0);
    if (!password.Empty())
      password.ProtectNoAccess();
    if (conn == nullptr)
      throw EConnectionError(
          Message(QStringLiteral("cannot connect: out of memory")).toStdString());
    // Notices (a server shutting down says so) are not for the terminal.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    if (PQstatus(conn) != CONNECTION_OK) {
      const QString why = LibpqText(conn);
      Finish();
      throw EConnectionError(
          Message(QStringLiteral("cannot connect to the server: %1").arg(why)).toStdString());
    }
    Watch();
  }

  // LISTENs again on a fresh connection and watches its socket.
  void Watch() {
    for (const TListener& listener : listeners)
      ListenOn(listener.channel);
    if (QCoreApplication::instance() == nullptr)
      return;
    if (!context)
      context = std::make_unique<QObject>();
    notifier = std::make_unique<QSocketNotifier>(PQsocket(conn), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, context.get(), [this] {
      if (PQconsumeInput(conn) == 0) {
        // Lost: the next statement reconnects and says so.
        notifier->setEnabled(false);
        return;
      }
      Deliver();
    });
  }

  void ListenOn(const QByteArray& channel) {
    char* quoted =
        PQescapeIdentifier(conn, channel.constData(), static_cast<size_t>(channel.size()));
    if (quoted == nullptr)
      return;
    PQclear(PQexec(conn, (QByteArray("LISTEN ") + quoted).constData()));
    PQfreemem(quoted);
  }

  // Hands the notifications libpq has read to their listeners, later, from the event loop:
  // they may arrive in the middle of a table's own work.
  void Deliver() {
    std::set<QByteArray> channels;
    while (PGnotify* notify = PQnotifies(conn)) {
      if (notify->be_pid != PQbackendPID(conn))
        channels.insert(QByteArray(notify->relname));
      PQfreemem(notify);
    }
    for (const QByteArray& channel : channels)
      Schedule(channel);
  }

  void Schedule(const QByteArray& channel) {
    if (!context)
      return;
    QMetaObject::invokeMethod(
        context.get(),
        [this, channel] {
          // A listener may remove listeners: each is looked up again before its call.
          std::vector<int> ids;
          for (const TListener& listener : listeners)
            if (channel.isEmpty() || listener.channel == channel)
              ids.push_back(listener.id);
          for (const int id : ids) {
            const auto it = std::find_if(listeners.begin(), listeners.end(),
                                         [id](const TListener& l) { return l.id == id; });
            if (it != listeners.end()) {
              // A copy: the call may remove its own listener.
              const std::function<void()> changed = it->changed;
              changed();
            }
          }
        },
        Qt::QueuedConnection);
  }

  // Reads what the server sent while the connection was idle: a server that shut down said so
  // and closed the socket, which only reading shows.
  bool StillConnected() {
    for (int reads = 0; reads < 4 && PQstatus(conn) == CONNECTION_OK; ++reads) {
      pollfd socket{PQsocket(conn), POLLIN, 0};
      if (::poll(&socket, 1, 0) <= 0)
        break;
      if (PQconsumeInput(conn) == 0)
        return false;
    }
    return PQstatus(conn) == CONNECTION_OK;
  }

  // Makes sure a connection is there before a statement goes out: a connection the server
  // has closed meanwhile (it said so on the socket) is made again.
  void EnsureConnected() {
    if (conn == nullptr) {
      Connect();
      return;
    }
    if (StillConnected()) {
      Deliver();
      return;
    }
    notifier.reset();
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK)
      throw EConnectionError(Message(QStringLiteral("cannot reach the server (%1); nothing was "
                                                    "changed, and what you were editing is kept")
                                         .arg(LibpqText(conn)))
                                 .toStdString());
    Watch();
    // What other offices did while the connection was down was never notified.
    Schedule({});
  }
};

TServerConnection::TServerConnection(TServerAddress address, TSecureBytes password, bool readOnly)
    : d(std::make_unique<Impl>()) {
  d->address = std::move(address);
  d->password = std::move(password);
  d->readOnly = readOnly;
}

TServerConnection::~TServerConnection() {
  d->Finish();
}

bool TServerConnection::ReadOnly() const {
  return d->readOnly;
}

void TServerConnection::Connect() {
  d->Connect();
}

TServerResult TServerConnection::Exec(const QString& sql, const std::vector<TServerParam>& params,
                                      const std::function<QString(const QString&)>& message) {
  if (!d->inTransaction)
    d->EnsureConnected();
  std::vector<unsigned int> types;
  std::vector<const char*> values;
  for (const TServerParam& param : params) {
    // libpq sends text parameters up to their first NUL: such a value would arrive cut.
    if (!param.Null && param.Text.contains('\0'))
      throw EDatabaseError(
          message(QStringLiteral("a value holding a NUL character cannot be stored"))
              .toStdString());
    types.push_back(param.Type);
    values.push_back(param.Null ? nullptr : param.Text.constData());
  }
  const QByteArray utf8 = sql.toUtf8();
  TServerResult result(PQexecParams(d->conn, utf8.constData(), static_cast<int>(params.size()),
                                    types.data(), values.data(), nullptr, nullptr, 0));
  const PGresult* raw = result.Get();
  const ExecStatusType status = raw != nullptr ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
    d->Deliver();
    return result;
  }
  if (PQstatus(d->conn) != CONNECTION_OK) {
    d->notifier.reset();
    throw EConnectionError(
        message(QStringLiteral("the connection to the server was lost (%1); the server did not "
                               "confirm this, so check once it is back whether it was done")
                    .arg(Impl::LibpqText(d->conn)))
            .toStdString());
  }
  const char* primary = PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY);
  const QString text = primary != nullptr ? QString::fromUtf8(primary)
                                          : QString::fromUtf8(PQresultErrorMessage(raw)).trimmed();
  throw EDatabaseError(message(QStringLiteral("PostgreSQL: %1").arg(text)).toStdString());
}

void TServerConnection::Transaction(const std::function<void()>& work,
                                    const std::function<QString(const QString&)>& message) {
  Exec(QStringLiteral("BEGIN"), {}, message);
  d->inTransaction = true;
  try {
    work();
    // Still inside: a connection lost before COMMIT must fail it, not be made again for it.
    Exec(QStringLiteral("COMMIT"), {}, message);
    d->inTransaction = false;
  } catch (...) {
    d->inTransaction = false;
    if (d->conn != nullptr && PQstatus(d->conn) == CONNECTION_OK)
      PQclear(PQexec(d->conn, "ROLLBACK"));
    throw;
  }
}

int TServerConnection::Listen(const QString& channel, std::function<void()> changed) {
  const QByteArray name = channel.toUtf8();
  const int id = d->nextListenerId++;
  d->listeners.push_back({id, name, std::move(changed)});
  if (d->conn != nullptr && PQstatus(d->conn) == CONNECTION_OK)
    d->ListenOn(name);
  return id;
}

void TServerConnection::Unlisten(int id) {
  std::erase_if(d->listeners, [id](const Impl::TListener& l) { return l.id == id; });
}

}  // namespace quenda::db::detail
