/*
 * Turns agent, client and loan records into table rows, and reads the tables back as loan lines
 * with names and summaries. One mapper per record type names the table fields, and both the single
 * and the bulk way of adding go through it, so a field added to a mapper reaches both. An agent's
 * Key goes into its clients and a client's Id into its loans, so a parent has to be in its table
 * before its children can name it.
 */
#include "loan_register/register_records.h"

#include <QHash>
#include <QVariantMap>

namespace quenda::loan_register {

namespace {

QVariantMap AgentFields(const TAgentRecord& agent) {
  return {{"Nombre", agent.Nombre},
          {"CLABE", agent.CLABE},
          {"Ciudad", agent.Ciudad},
          {"Empresa", agent.Empresa},
          {"Slogan", agent.Slogan}};
}

// "Key" is the agent's key, not the client's; the client's own "Id" is not set here but read back
// by AddClient after the post.
QVariantMap ClientFields(const TClientRecord& client) {
  return {{"Key", client.AgentKey},
          {"Nombre", client.Nombre},
          {"Movil", client.Movil},
          {"Direccion", client.Direccion}};
}

QVariantMap LoanFields(const TLoanRecord& loan) {
  return {{"Id", loan.ClientId},
          {"FechaInicial", loan.FechaInicial},
          {"Capital", loan.Capital},
          {"Interes", loan.Interes}};
}

// Appends one record with these field values and posts it.
void AppendRecord(db::TTable& table, const QVariantMap& fields) {
  // Append comes before the values, so that they replace whatever defaults the table fills into a
  // new record.
  table.Append();
  for (auto field = fields.begin(); field != fields.end(); ++field) {
    table.SetFieldValue(field.key(), field.value());
  }
  table.Post();
}

template <typename TRecord>
void AppendAll(db::TTable& table, const std::vector<TRecord>& records,
               QVariantMap (*fields)(const TRecord&)) {
  if (records.empty()) {
    return;
  }
  // The first record's names serve for all rows, as a mapper gives the same keys for every record.
  // QVariantMap sorts them, so agents go in as CLABE, Ciudad, Empresa, Nombre, Slogan, and each
  // row must be filled in that same order.
  const QStringList names = fields(records.front()).keys();
  std::vector<std::vector<QVariant>> rows;
  rows.reserve(records.size());
  for (const TRecord& record : records) {
    const QVariantMap values = fields(record);
    std::vector<QVariant>& row = rows.emplace_back();
    row.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
      row.push_back(values.value(name));
    }
  }
  table.AppendRecords(names, rows);
}

}  // namespace

int AddAgent(TLoanStore& store, const TAgentRecord& agent) {
  AppendRecord(store.tAgente, AgentFields(agent));
  // Read after the post, while the table stands on the new record.
  return store.tAgente.AsInteger("Key");
}

int AddClient(TLoanStore& store, const TClientRecord& client) {
  AppendRecord(store.tClientes, ClientFields(client));
  return store.tClientes.AsInteger("Id");
}

int AddLoan(TLoanStore& store, const TLoanRecord& loan) {
  AppendRecord(store.tPrestamos, LoanFields(loan));
  return store.tPrestamos.RecNo() + 1;
}

void AddAgents(TLoanStore& store, const std::vector<TAgentRecord>& agents) {
  AppendAll(store.tAgente, agents, AgentFields);
}

void AddClients(TLoanStore& store, const std::vector<TClientRecord>& clients) {
  AppendAll(store.tClientes, clients, ClientFields);
}

void AddLoans(TLoanStore& store, const std::vector<TLoanRecord>& loans) {
  AppendAll(store.tPrestamos, loans, LoanFields);
}

// Both name tables are read into hashes first, so that the walk over the loans needs no search per
// loan. The walks move the cursors of all three tables and leave them at the end.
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
    // A loan whose client is not found gets an empty name and agent key 0, and is still listed.
    const Client client = clients.value(line.Loan.ClientId);
    line.ClientName = client.name;
    line.AgentName = agentNames.value(client.agentKey);
    // A loan that cannot be computed, such as one at rate 0, keeps its line with the error text
    // and no Summary, and the walk goes on. Other exceptions end it.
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
