#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "loan_register/installment_summary.h"
#include "loan_register/loan_tables.h"

namespace quenda::loan_register {

struct TAgentRecord {
  QString Nombre, CLABE, Ciudad, Empresa, Slogan;
};
struct TClientRecord {
  int AgentKey = 0;
  QString Nombre, Movil, Direccion;
};
struct TLoanRecord {
  int ClientId = 0;
  QDate FechaInicial;
  int Capital = 0;
  double Interes = 0;
};

// Each adds one record, posts it and returns its key ("Key" of the agent, "Id" of the client,
// the loan's number among all loans, as loans have no key of their own).
int AddAgent(TLoanStore& store, const TAgentRecord& agent);
int AddClient(TLoanStore& store, const TClientRecord& client);
int AddLoan(TLoanStore& store, const TLoanRecord& loan);

// Each adds many records at the cost of one post (imports, and registers made for measuring):
// all or, when a value is refused, none. The tables' AfterInsert defaults do not apply.
void AddAgents(TLoanStore& store, const std::vector<TAgentRecord>& agents);
void AddClients(TLoanStore& store, const std::vector<TClientRecord>& clients);
void AddLoans(TLoanStore& store, const std::vector<TLoanRecord>& loans);

// One loan with the names it belongs to and its installment summary, or the text of the error
// that the summary raised.
struct TLoanSummaryLine {
  QString AgentName;
  QString ClientName;
  TLoanRecord Loan;
  std::optional<TInstallmentSummary> Summary;
  QString Error;
};

// Every loan of the register in the tables' order, computed by the window's routine.
std::vector<TLoanSummaryLine> SummarizeLoans(TLoanStore& store);

}  // namespace quenda::loan_register
