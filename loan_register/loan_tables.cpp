/*
 * Defines the tables for agents, clients and loans and opens them, either from three files in a
 * folder or from one server. Open and OpenForReading pick the source by the environment variable,
 * then hand over to the file or the server variant. The file variants walk the list that Files
 * builds, which pairs a database with its table and path, and share one keyring among the three
 * databases. A database is opened before the table in it.
 */
#include "loan_register/loan_tables.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace quenda::loan_register {

using db::TFieldType;

std::optional<QString> RegisterServerUrl() {
  // Qt gives an empty string for an unset variable, so a variable set to nothing also means files.
  const QString url = qEnvironmentVariable(kServerUrlVariable);
  if (url.isEmpty()) {
    return std::nullopt;
  }
  return url;
}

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

// Id is the client's own generated number, while Key holds the Key of the agent it belongs to and
// may repeat; the ByKey index is on that owner field.
db::TTableDef ClientsTableDef() {
  return {"Clientes",
          {{"Key", TFieldType::ftInteger},
           {"Id", TFieldType::ftAutoInc},
           {"Nombre", TFieldType::ftString, 125},
           {"Movil", TFieldType::ftString, 40},
           {"Direccion", TFieldType::ftString, 200}},
          {{"ByKey", "Key"}}};
}

// Id is not the loan's own number but the Id of its client, so several loans may share one.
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

// The entries refer to this store's own members, so the list must not outlive the store.
std::vector<TLoanStore::TRegisterFile> TLoanStore::Files(const QString& folder) {
  const QString base = QDir(folder).absolutePath() + QDir::separator();
  return {{dbQuenda, tAgente, base + kAgentsFile},
          {Ferlo, tClientes, base + kClientsFile},
          {ZUR4, tPrestamos, base + kLoansFile}};
}

void TLoanStore::Open(const QString& folder, const QString& password, QStringList* created) {
  if (const std::optional<QString> url = RegisterServerUrl()) {
    OpenOnServer(*url, password, false);
    return;
  }
  OpenFiles(folder, password, created);
}

void TLoanStore::OpenFiles(const QString& folder, const QString& password, QStringList* created) {
  using Step = TRegisterFile;
  std::vector<Step> existing;
  std::vector<Step> missing;
  for (const Step& step : Files(folder)) {
    (QFileInfo::exists(step.file) ? existing : missing).push_back(step);
  }
  const auto keyring = std::make_shared<db::TKeyring>(password);
  // The keyring learns of the existing files before the first database is opened with it.
  for (const Step& step : existing) {
    keyring->PreferSettingsOf(step.file);
  }
  // The files there are opened first: a missing one is created only once the password has
  // opened one of them (or when none exists, on a first run), so a mistyped password never
  // seals a new file.
  const auto open = [&](const Step& step, bool create) {
    // File name, keyring and creation mode are set before Open, which works with them.
    step.database.SetDatabaseFileName(step.file);
    step.database.SetKeyring(keyring);
    step.database.SetCreateIfMissing(create);
    step.database.Open();
    // Recorded file by file, so if a later step throws, the list still names the files already
    // made.
    if (created != nullptr && step.database.Created()) {
      created->push_back(step.database.DatabaseFileName());
    }
    step.table.Open();
  };
  // With Quenda.abs and ZUR4.abs present and Ferlo.abs missing, the order is Quenda, ZUR4, Ferlo.
  // On a first run this loop has nothing to do.
  for (const Step& step : existing) {
    open(step, false);
  }
  for (const Step& step : missing) {
    open(step, true);
  }
}

void TLoanStore::OpenForReading(const QString& folder, const QString& password) {
  if (const std::optional<QString> url = RegisterServerUrl()) {
    OpenOnServer(*url, password, true);
    return;
  }
  OpenFilesForReading(folder, password);
}

void TLoanStore::OpenFilesForReading(const QString& folder, const QString& password) {
  const std::vector<TRegisterFile> files = Files(folder);
  const auto keyring = std::make_shared<db::TKeyring>(password);
  for (const TRegisterFile& file : files) {
    keyring->PreferSettingsOf(file.file);
  }
  for (const TRegisterFile& file : files) {
    file.database.SetDatabaseFileName(file.file);
    file.database.SetKeyring(keyring);
    file.database.SetReadOnly(true);
    file.database.Open();
    file.table.Open();
  }
}

void TLoanStore::OpenOnServer(const QString& url, const QString& password, bool readOnly) {
  const std::vector<db::TTable*> tables = Tables();
  // The three databases get the same URL and are all open before the first table is.
  for (db::TDatabase* database : {&dbQuenda, &Ferlo, &ZUR4}) {
    database->SetReadOnly(readOnly);
    database->SetServerUrl(url, password);
    database->Open();
  }
  for (db::TTable* table : tables) {
    table->Open();
  }
}

std::vector<db::TTable*> TLoanStore::Tables() {
  return {&tAgente, &tClientes, &tPrestamos};
}

bool RegisterFilesExist(const QString& folder) {
  const QDir dir(folder);
  // One file is enough: a folder that lacks the other two still counts as holding a register.
  return std::any_of(std::begin(kRegisterFiles), std::end(kRegisterFiles),
                     [&](const char* file) { return QFileInfo::exists(dir.filePath(file)); });
}

bool RegisterExists(const QString& folder) {
  return RegisterServerUrl() || RegisterFilesExist(folder);
}

}  // namespace quenda::loan_register
