#pragma once

#include <QImage>
#include <QString>

#include "loan_register/loan_tables.h"
#include "report_window/report/master_report.h"

namespace quenda::report {

// The report's data from the register's current agent, client and loan, as the register window
// holds them after a click on the loan, with the installment caption and the picture it shows.
TMasterReportData ReadMasterReportData(const loan_register::TLoanStore& store,
                                       const QString& installment, const QImage& picture);

// Makes loan `loanNumber` current, with its client and agent: the number counts from 1 in the
// register's order, as quenda-register add-loan prints it. False when there is no such loan;
// std::runtime_error when the loan's client or the client's agent is missing.
bool SelectLoan(loan_register::TLoanStore& store, int loanNumber);

// The current loan's monthly installment as the register window writes it; the installment
// summary's error for a loan that has none.
QString InstallmentCaption(const loan_register::TLoanStore& store);

}  // namespace quenda::report
