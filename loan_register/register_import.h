#pragma once

#include <QString>

#include "loan_register/loan_tables.h"

namespace quenda::loan_register {

// How many records an import adds to the register (or would add, when only checked).
struct TImportCounts {
  int Agents = 0;
  int Clients = 0;
  int Loans = 0;
};

// Reads the CSV file `csvFile` (the columns of register_csv_columns.h, in any order, named by its
// header; export's summary columns are passed over) into the open register. Each row is a loan,
// or an agent or client without one. Agents are matched by name, and by CLABE where the row gives
// one, among the register's agents and those the file adds before; clients likewise within their
// agent, by name and mobile; a row's other agent or client values, where given, must agree with
// the record matched. Every value is checked as the tables check it (text lengths, the capital's
// integer range, the date as YYYY-MM-DD, the rate as a number, with a decimal comma in a
// semicolon-separated file) before anything is written. Then the new records go in, one bulk
// write and commit per table, agents first, so that a failure between them leaves records
// matched by the next import of the same file rather than loans without their clients.
// Throws std::runtime_error naming the file, line and column of each bad value
// ("FILE:LINE:COLUMN: reason", one line each, at most 20), with nothing written. With `write`
// false, only checks (the register may be open for reading only).
TImportCounts ImportRegisterCsv(TLoanStore& store, const QString& csvFile, bool write);

}  // namespace quenda::loan_register
