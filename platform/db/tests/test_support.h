#pragma once
// Shared helpers of the platform/db tests: the loan register's three table definitions and a
// scratch folder per test.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/db/table_definition.h"

namespace quenda::db::testing {

inline const QString kPassword = QStringLiteral("20261215");

// Cheap key derivation for the tests that are not about it (the real cost is a second a set).
inline constexpr TKeyCost kQuickKeyCost{2, 65536};

inline TTableDef AgenteDef() {
  return {QStringLiteral("Agente"),
          {{QStringLiteral("Key"), TFieldType::ftAutoInc, 0},
           {QStringLiteral("Nombre"), TFieldType::ftString, 125},
           {QStringLiteral("CLABE"), TFieldType::ftString, 100},
           {QStringLiteral("Ciudad"), TFieldType::ftString, 200},
           {QStringLiteral("Empresa"), TFieldType::ftString, 125},
           {QStringLiteral("Slogan"), TFieldType::ftString, 125}},
          {}};
}

inline TTableDef ClientesDef() {
  return {QStringLiteral("Clientes"),
          {{QStringLiteral("Id"), TFieldType::ftAutoInc, 0},
           {QStringLiteral("Key"), TFieldType::ftInteger, 0},
           {QStringLiteral("Nombre"), TFieldType::ftString, 125},
           {QStringLiteral("Movil"), TFieldType::ftString, 40},
           {QStringLiteral("Direccion"), TFieldType::ftString, 200}},
          {{QStringLiteral("ByKey"), QStringLiteral("Key")}}};
}

inline TTableDef PrestamosDef() {
  return {QStringLiteral("Prestamos"),
          {{QStringLiteral("Id"), TFieldType::ftInteger, 0},
           {QStringLiteral("FechaInicial"), TFieldType::ftDate, 0},
           {QStringLiteral("Capital"), TFieldType::ftInteger, 0},
           {QStringLiteral("Interes"), TFieldType::ftFloat, 0}},
          {{QStringLiteral("ById"), QStringLiteral("Id")}}};
}

// A fresh folder under QUENDA_TEST_TMP (or the system's temporary folder).
class TScratch {
 public:
  TScratch() {
    const QByteArray base = qgetenv("QUENDA_TEST_TMP");
    if (!base.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(base));
      dir_ = std::make_unique<QTemporaryDir>(QString::fromLocal8Bit(base) + "/db-XXXXXX");
    } else {
      dir_ = std::make_unique<QTemporaryDir>();
    }
  }
  QString File(const QString& name) const { return dir_->filePath(name); }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

inline QByteArray ReadBytes(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll();
}

inline void WriteBytes(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(bytes);
}

inline void OpenDb(TDatabase& db, const QString& fileName, const QString& password = kPassword) {
  db.SetDatabaseFileName(fileName);
  db.SetKeyring(std::make_shared<TKeyring>(password, kQuickKeyCost));
  db.Open();
}

// Appends one agent and posts it.
inline void AppendAgent(TTable& agents, const QString& name) {
  agents.Append();
  agents.SetFieldValue("Nombre", name);
  agents.Post();
}

// The message of the EDatabaseError that f throws, or "" when it throws none.
template <typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.what();
  }
  return {};
}

}  // namespace quenda::db::testing
