#pragma once

#include <QString>
#include <functional>

#include "loan_register/loan_tables.h"

namespace quenda::loan_register {

struct TMigrationCounts {
  int Agents = 0;
  int Clients = 0;
  int Loans = 0;
};

// Copies the register in `from` into `to` (both open; `to` writable), as when an office moves
// from the sealed files to a server's database or back. Refused, before anything is written,
// unless `to` is empty. The tables are copied agents, clients, loans, each with its keys and in
// its order, in a transaction of its own; then both registers are read back and compared row
// by row and field by field, a difference throwing with the table, row and field. `progress`
// hears of each step.
TMigrationCounts MigrateRegister(TLoanStore& from, TLoanStore& to,
                                 const std::function<void(const QString&)>& progress);

}  // namespace quenda::loan_register
