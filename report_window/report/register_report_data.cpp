#include "report_window/report/register_report_data.h"

#include "loan_register/installment_summary.h"
#include "platform/app/general_format.h"
#include "report_window/report/report_dates.h"

namespace quenda::report {

namespace {

// Shows every record of `table` in the order they were stored, reading it again only when a
// range or an index had narrowed or reordered it.
void ShowAllRecords(db::TTable& table) {
  if (table.RangeActive()) {
    table.CancelRange();
  }
  table.SetIndexName(QString());
}

// Moves `table`, over all its records, to the first whose `field` is `value`.
bool Locate(db::TTable& table, const char* field, int value) {
  ShowAllRecords(table);
  return table.Locate(field, value);
}

}  // namespace

TMasterReportData ReadMasterReportData(const loan_register::TLoanStore& store,
                                       const QString& installment, const QImage& picture) {
  TMasterReportData data;
  data.ClientName = store.tClientes.AsString("Nombre");
  data.AgentName = store.tAgente.AsString("Nombre");
  data.AgentCity = store.tAgente.AsString("Ciudad");
  data.AgentCLABE = store.tAgente.AsString("CLABE");
  // A stored value that is no date keeps its text, and the notes refuse it.
  const QDate start = store.tPrestamos.AsDate("FechaInicial");
  data.StartDate =
      start.isValid() ? StartDateText(start) : store.tPrestamos.AsString("FechaInicial");
  data.Installment = installment;
  data.Picture = picture;
  return data;
}

bool SelectLoan(loan_register::TLoanStore& store, int loanNumber) {
  db::TTable& loans = store.tPrestamos;
  ShowAllRecords(loans);
  if (loanNumber < 1 || loanNumber > loans.RecordCount()) {
    return false;
  }
  loans.SetRecNo(loanNumber - 1);
  const int clientId = loans.AsInteger("Id");
  if (!Locate(store.tClientes, "Id", clientId)) {
    throw std::runtime_error(
        QStringLiteral("Loan %1 belongs to client %2, who is not in the register")
            .arg(loanNumber)
            .arg(clientId)
            .toStdString());
  }
  const int agentKey = store.tClientes.AsInteger("Key");
  if (!Locate(store.tAgente, "Key", agentKey)) {
    throw std::runtime_error(
        QStringLiteral("Client %1 belongs to agent %2, who is not in the register")
            .arg(clientId)
            .arg(agentKey)
            .toStdString());
  }
  return true;
}

QString InstallmentCaption(const loan_register::TLoanStore& store) {
  return app::FormatGeneral(
      loan_register::ComputeInstallmentSummary(store.tPrestamos.AsInteger("Capital"),
                                               store.tPrestamos.AsFloat("Interes"))
          .Cuota);
}

}  // namespace quenda::report
