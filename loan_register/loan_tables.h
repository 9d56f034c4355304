#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/table.h"

namespace quenda::loan_register {

// The three database files of the register; each lies in the program's folder and holds one
// table.
inline constexpr char kAgentsFile[] = "Quenda.abs";
inline constexpr char kClientsFile[] = "Ferlo.abs";
inline constexpr char kLoansFile[] = "ZUR4.abs";
inline constexpr const char* kRegisterFiles[] = {kAgentsFile, kClientsFile, kLoansFile};

// QUENDA_DB_URL: the register on a PostgreSQL server (postgresql://HOST/DATABASE?...) in place
// of the files; nullopt when it is not set. The folder then keeps only the picture.
inline constexpr char kServerUrlVariable[] = "QUENDA_DB_URL";
std::optional<QString> RegisterServerUrl();

db::TTableDef AgentsTableDef();
db::TTableDef ClientsTableDef();
db::TTableDef LoansTableDef();

// The databases and tables of the register, named as the window names them. Used by the window
// and by the command-line companion alike, so that both open the files the same way.
struct TLoanStore {
  TLoanStore();

  db::TDatabase dbQuenda;
  db::TDatabase Ferlo;
  db::TDatabase ZUR4;
  db::TTable tAgente;
  db::TTable tClientes;
  db::TTable tPrestamos;

  // The register where QUENDA_DB_URL says: OpenOnServer when it is set, else OpenFiles (or
  // OpenFilesForReading), the password being the server's or the files'.
  void Open(const QString& folder, const QString& password, QStringList* created = nullptr);
  void OpenForReading(const QString& folder, const QString& password);

  // Opens each database, then its table, in the order agents, clients, loans, the files that
  // exist before those that do not; stops at the first failure (the exception names the file).
  // A missing file is created only after the password opened an existing one, or when none
  // exists. The password is stretched once for the three files and wiped before this returns
  // (the caller wipes its own string). `created` receives the files that were made new.
  void OpenFiles(const QString& folder, const QString& password, QStringList* created = nullptr);
  // Opens the three files for reading only, as what only reads the register does: no lock, no
  // file created (a missing one is an error that names it), nothing written.
  void OpenFilesForReading(const QString& folder, const QString& password);
  // The register's three tables in one database of a PostgreSQL server (each table with a
  // connection of its own), created there when missing unless `readOnly`. An empty password
  // leaves it to ~/.pgpass.
  void OpenOnServer(const QString& url, const QString& password, bool readOnly);
  // The tables, agents, clients and loans.
  std::vector<db::TTable*> Tables();

 private:
  // A database of the register, its table and its file.
  struct TRegisterFile {
    db::TDatabase& database;
    db::TTable& table;
    QString file;
  };
  std::vector<TRegisterFile> Files(const QString& folder);
};

// Whether any of the register's files is in `folder`; none means a first run.
bool RegisterFilesExist(const QString& folder);

// Whether there is a register to open: on the server of RegisterServerUrl, or in `folder`.
bool RegisterExists(const QString& folder);

}  // namespace quenda::loan_register
