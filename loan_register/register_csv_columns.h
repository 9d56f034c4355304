#pragma once

namespace quenda::loan_register {

// The columns of the register's CSV files, as import reads and export writes them: the agent's
// fields, the client's and the loan's, each named in the header by these names.
enum TCsvColumn {
  ccAgent,
  ccClabe,
  ccCity,
  ccCompany,
  ccSlogan,
  ccClient,
  ccMobile,
  ccAddress,
  ccDate,
  ccCapital,
  ccRate,
  kCsvColumnCount
};

inline constexpr const char* kCsvColumnNames[kCsvColumnCount] = {
    "agent",  "clabe",   "city", "company", "slogan", "client",
    "mobile", "address", "date", "capital", "rate"};
// The table field each column goes into.
inline constexpr const char* kCsvColumnFields[kCsvColumnCount] = {
    "Nombre", "CLABE",     "Ciudad",       "Empresa", "Slogan", "Nombre",
    "Movil",  "Direccion", "FechaInicial", "Capital", "Interes"};

// The installment summary of each loan, which export adds and import passes over.
inline constexpr const char* kCsvSummaryColumnNames[] = {"installment", "total_interest",
                                                         "total_cost"};

// The columns of each record, from the first to one past the last.
struct TCsvColumnRange {
  int First, End;
};
inline constexpr TCsvColumnRange kAgentColumns{ccAgent, ccClient};
inline constexpr TCsvColumnRange kClientColumns{ccClient, ccDate};
inline constexpr TCsvColumnRange kLoanColumns{ccDate, kCsvColumnCount};

}  // namespace quenda::loan_register
