#pragma once

#include <QByteArray>

#include "loan_register/loan_tables.h"

namespace quenda::loan_register {

// The whole register as a CSV file for a spreadsheet (UTF-8 with a byte-order mark, comma
// separated, CRLF): the header, then one row per loan with its agent and client, in the order of
// agents, their clients and the clients' loans; an agent without clients and a client without
// loans have a row with the columns after theirs empty; clients and loans whose agent or client
// is no longer in the register come last with those columns empty. After the register's columns,
// each loan's installment, total interest and total cost (empty where the summary cannot be
// computed). Reading it back with ImportRegisterCsv gives the same records.
QByteArray RegisterCsv(TLoanStore& store);

}  // namespace quenda::loan_register
