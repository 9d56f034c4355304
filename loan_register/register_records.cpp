#include "loan_register/register_records.h"

#include <QHash>
#include <utility>

namespace quenda::loan_register {

namespace {

// Appends one record with these field values and posts it.
void AppendRecord(db::TTable& table,
                  std::initializer_list<std::pair<const char*, QVariant>> fields) {
  table.Append();
  for (const auto& [field, value] : fields) {
    table.SetFieldValue(field, value);
  }
  table.Post();
}

}  // namespace

int AddAgent(TLoanStore& store, const TAgentRecord& agent) {
  AppendRecord(store.tAgente, {{"Nombre", agent.Nombre},
                               {"CLABE", agent.CLABE},
                               {"Ciudad", agent.Ciudad},
                               {"Empresa", agent.Empresa},
                               {"Slogan", agent.Slogan}});
  return store.tAgente.AsInteger("Key");
}

int AddClient(TLoanStore& store, const TClientRecord& client) {
  AppendRecord(store.tClientes, {{"Key", client.AgentKey},
                                 {"Nombre", client.Nombre},
                                 {"Movil", client.Movil},
                                 {"Direccion", client.Direccion}});
  return store.tClientes.AsInteger("Id");
}

int AddLoan(TLoanStore& store, const TLoanRecord& loan) {
  AppendRecord(store.tPrestamos, {{"Id", loan.ClientId},
                                  {"FechaInicial", loan.FechaInicial},
                                  {"Capital", loan.Capital},
                                  {"Interes", loan.Interes}});
  return store.tPrestamos.RecNo() + 1;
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
