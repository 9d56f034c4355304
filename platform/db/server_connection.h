#pragma once
// Internal: the connection of a TDatabase to a PostgreSQL server (libpq).

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/sealed_file.h"
#include "platform/db/server_url.h"

typedef struct pg_result PGresult;

namespace quenda::db::detail {

// A statement's parameter, always sent as text with its type, never spliced into SQL.
struct TServerParam {
  unsigned int Type = 0;  // the PostgreSQL type's oid
  bool Null = true;
  QByteArray Text;
};

inline constexpr unsigned int kInt8Oid = 20;
inline constexpr unsigned int kTextOid = 25;
inline constexpr unsigned int kFloat8Oid = 701;
inline constexpr unsigned int kDateOid = 1082;

// A statement's result: rows of text values.
class TServerResult {
 public:
  explicit TServerResult(PGresult* result);
  ~TServerResult();
  TServerResult(TServerResult&& other) noexcept;
  TServerResult(const TServerResult&) = delete;
  TServerResult& operator=(const TServerResult&) = delete;
  TServerResult& operator=(TServerResult&&) = delete;

  int Rows() const;
  bool IsNull(int row, int column) const;
  QByteArray Value(int row, int column) const;
  const PGresult* Get() const { return result_; }

 private:
  PGresult* result_;
};

class TServerConnection {
 public:
  // `password`: UTF-8 ending in a NUL, or empty for libpq's ~/.pgpass. Read-only connections
  // make every transaction read only on the server.
  TServerConnection(TServerAddress address, TSecureBytes password, bool readOnly);
  ~TServerConnection();
  TServerConnection(const TServerConnection&) = delete;
  TServerConnection& operator=(const TServerConnection&) = delete;

  bool ReadOnly() const;

  // Connects; a refusal throws EConnectionError naming the server and libpq's reason.
  void Connect();

  // Runs one statement. A lost connection is tried once again first when it was lost before
  // the statement went out (so the statement surely did not run); otherwise it throws
  // EConnectionError saying whether the statement may have reached the server. Server-side
  // errors throw EDatabaseError through `message`.
  TServerResult Exec(const QString& sql, const std::vector<TServerParam>& params,
                     const std::function<QString(const QString&)>& message);

  // Runs `work`'s statements in one transaction: committed when it returns, rolled back when
  // it throws. A connection lost inside is not made again until the transaction is over.
  void Transaction(const std::function<void()>& work,
                   const std::function<QString(const QString&)>& message);

  // `changed` runs from the event loop when another connection notifies `channel`, and after
  // a reconnection (changes may have been missed meanwhile). Needs a QCoreApplication; without
  // one nothing is watched. The id removes it again.
  int Listen(const QString& channel, std::function<void()> changed);
  void Unlisten(int id);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace quenda::db::detail
