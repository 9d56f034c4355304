#include "loan_register/register_records.h"

#include <QHash>

namespace quenda::loan_register {

int AddAgent(TLoanStore& store, const TAgentRecord& agent) {
  db::TTable& t = store.tAgente;
  t.Append();
  t.SetFieldValue("Nombre", agent.Nombre);
  t.SetFieldValue("CLABE", agent.CLABE);
  t.SetFieldValue("Ciudad", agent.Ciudad);
  t.SetFieldValue("Empresa", agent.Empresa);
  t.SetFieldValue("Slogan", agent.Slogan);
  t.Post();
  return t.AsInteger("Key");
}

int AddClient(TLoanStore& store, const TClientRecord& client) {
  db::TTable& t = store.tClientes;
  t.Append();
  t.SetFieldValue("Key", client.AgentKey);
  t.SetFieldValue("Nombre", client.Nombre);
  t.SetFieldValue("Movil", client.Movil);
  t.SetFieldValue("Direccion", client.Direccion);
  t.Post();
  return t.AsInteger("Id");
}

int AddLoan(TLoanStore& store, const TLoanRecord& loan) {
  db::TTable& t = store.tPrestamos;
  t.Append();
  t.SetFieldValue("Id", loan.ClientId);
  t.SetFieldValue("FechaInicial", loan.FechaInicial);
  t.SetFieldValue("Capital", loan.Capital);
  t.SetFieldValue("Interes", loan.Interes);
  t.Post();
  return t.RecNo() + 1;
}

std::vector<TLoanSummaryLine> SummarizeLoans(TLoanStore& store) {
  QHash<int, QString> agentNames;
  for (store.tAgente.First(); !store.tAgente.Eof(); store.tAgente.Next()) {
    agentNames.insert(store.tAgente.AsInteger("Key"), store.tAgente.AsString("Nombre"));
  }
  struct Client {
    QString name;
    int agentKey;
  };
  QHash<int, Client> clients;
  for (store.tClientes.First(); !store.tClientes.Eof(); store.tClientes.Next()) {
    clients.insert(store.tClientes.AsInteger("Id"),
                   {store.tClientes.AsString("Nombre"), store.tClientes.AsInteger("Key")});
  }

  std::vector<TLoanSummaryLine> lines;
  db::TTable& loans = store.tPrestamos;
  for (loans.First(); !loans.Eof(); loans.Next()) {
    TLoanSummaryLine line;
    line.Loan = {loans.AsInteger("Id"), loans.AsDate("FechaInicial"), loans.AsInteger("Capital"),
                 loans.AsFloat("Interes")};
    const Client client = clients.value(line.Loan.ClientId);
    line.ClientName = client.name;
    line.AgentName = agentNames.value(client.agentKey);
    try {
      line.Summary = ComputeInstallmentSummary(line.Loan.Capital, line.Loan.Interes);
    } catch (const EFloatingPointError& e) {
      line.Error = QString::fromUtf8(e.what());
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace quenda::loan_register
