#include "loan_register/loan_tables.h"

#include <QCoreApplication>
#include <QDir>

namespace quenda::loan_register {

using db::TFieldType;

db::TTableDef AgentsTableDef() {
  return {"Agente",
          {{"Key", TFieldType::ftAutoInc},
           {"Nombre", TFieldType::ftString, 125},
           {"CLABE", TFieldType::ftString, 100},
           {"Ciudad", TFieldType::ftString, 200},
           {"Empresa", TFieldType::ftString, 125},
           {"Slogan", TFieldType::ftString, 125}},
          {}};
}

db::TTableDef ClientsTableDef() {
  return {"Clientes",
          {{"Key", TFieldType::ftInteger},
           {"Id", TFieldType::ftAutoInc},
           {"Nombre", TFieldType::ftString, 125},
           {"Movil", TFieldType::ftString, 40},
           {"Direccion", TFieldType::ftString, 200}},
          {{"ByKey", "Key"}}};
}

db::TTableDef LoansTableDef() {
  return {"Prestamos",
          {{"Id", TFieldType::ftInteger},
           {"FechaInicial", TFieldType::ftDate},
           {"Capital", TFieldType::ftInteger},
           {"Interes", TFieldType::ftFloat}},
          {{"ById", "Id"}}};
}

TLoanStore::TLoanStore()
    : tAgente(dbQuenda, AgentsTableDef()),
      tClientes(Ferlo, ClientsTableDef()),
      tPrestamos(ZUR4, LoansTableDef()) {}

void TLoanStore::Open(const QString& folder, const QString& password, QStringList* created) {
  const QString base = QDir(folder).absolutePath() + QDir::separator();
  struct Step {
    db::TDatabase& database;
    db::TTable& table;
    const char* file;
  };
  for (const Step& step :
       {Step{dbQuenda, tAgente, kAgentsFile}, Step{Ferlo, tClientes, kClientsFile},
        Step{ZUR4, tPrestamos, kLoansFile}}) {
    step.database.SetDatabaseFileName(base + QString::fromLatin1(step.file));
    step.database.SetPassword(password);
    step.database.Open();
    if (created != nullptr && step.database.Created()) {
      created->push_back(step.database.DatabaseFileName());
    }
    step.table.Open();
  }
}

QString ProgramFolder() {
  return QCoreApplication::applicationDirPath() + QDir::separator();
}

}  // namespace quenda::loan_register
