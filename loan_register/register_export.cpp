/*
 * Writes the register as CSV text by walking agents, then their clients, then the clients' loans.
 * TRegisterExport first groups client and loan row numbers by owner, then Run builds the header
 * and the lines in one byte array. Cells of the outer records are passed down and joined in front
 * of the inner ones, so a line is complete when it reaches the loan level. The walk moves the
 * current record of the store's tables and does not put it back.
 */
#include "loan_register/register_export.h"

#include <QLocale>
#include <QSet>
#include <map>
#include <vector>

#include "loan_register/installment_summary.h"
#include "loan_register/register_csv_columns.h"
#include "platform/app/general_format.h"
#include "platform/csv/csv_writer.h"

namespace quenda::loan_register {

namespace {

using Cells = std::vector<csv::TCsvCell>;

// The cells of a record's columns: text as it is stored, numbers and dates written in the form
// import reads (the rate in as few digits as give the same number back).
Cells RecordCells(const db::TTable& table, TCsvColumnRange columns) {
  Cells cells;
  // The range is half open, so the cells come out in the order of the header's columns.
  for (int c = columns.First; c < columns.End; ++c) {
    const QVariant value = table.FieldValue(QString::fromLatin1(kCsvColumnFields[c]));
    // A null field becomes an empty cell rather than a zero or a default date. The flag is true
    // for the text columns alone, the same c < ccDate test by which import picks the texts it
    // passes to UnguardedText.
    if (!value.isValid())
      cells.push_back({QString(), false});
    else if (c == ccRate)
      cells.push_back(
          {QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest), false});
    else
      cells.push_back({table.AsString(QString::fromLatin1(kCsvColumnFields[c])), c < ccDate});
  }
  return cells;
}

Cells EmptyCells(TCsvColumnRange columns) {
  return Cells(static_cast<std::size_t>(columns.End - columns.First), {QString(), false});
}

Cells NoSummary() {
  return Cells(std::size(kCsvSummaryColumnNames), {QString(), false});
}

// A loan whose formula faults, for example at a rate of 0, gets three empty cells and the export
// goes on. The order must follow kCsvSummaryColumnNames, which differs from the order of the
// struct.
Cells SummaryCells(const db::TTable& loans) {
  try {
    const TInstallmentSummary summary =
        ComputeInstallmentSummary(loans.AsInteger("Capital"), loans.AsFloat("Interes"));
    const QLocale c = QLocale::c();
    return {{app::FormatGeneral(summary.Cuota, c), false},
            {app::FormatGeneral(summary.TotalInteres, c), false},
            {app::FormatGeneral(summary.CostoTotal, c), false}};
  } catch (const EFloatingPointError&) {
    return NoSummary();
  }
}

Cells Joined(std::initializer_list<Cells> parts) {
  Cells all;
  for (const Cells& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The rows of one table grouped by the key of the record they belong to, in the table's order.
using TRowsByOwner = std::map<int, std::vector<int>>;

// Reads the table once from the start, so later lookups need no search. The map is sorted by
// owner, which fixes the order in which orphaned groups are written.
TRowsByOwner RowsByOwner(db::TTable& table, const QString& ownerField) {
  TRowsByOwner rows;
  for (table.First(); !table.Eof(); table.Next())
    rows[table.AsInteger(ownerField)].push_back(table.RecNo());
  return rows;
}

// Holds the state of one export. The row numbers gathered by the constructor are used by Run
// through SetRecNo, so the tables must keep their records and order in between.
class TRegisterExport {
 public:
  explicit TRegisterExport(TLoanStore& store)
      : FStore(store),
        FClientsOf(RowsByOwner(store.tClientes, "Key")),
        FLoansOf(RowsByOwner(store.tPrestamos, "Id")) {}

  QByteArray Run() {
    Cells header;
    for (const char* name : kCsvColumnNames)
      header.push_back({QString::fromLatin1(name), false});
    for (const char* name : kCsvSummaryColumnNames)
      header.push_back({QString::fromLatin1(name), false});
    FOut = QByteArray(csv::kUtf8ByteOrderMark) + csv::CsvLine(header);

    db::TTable& agents = FStore.tAgente;
    QSet<int> agentKeys;
    for (agents.First(); !agents.Eof(); agents.Next()) {
      agentKeys.insert(agents.AsInteger("Key"));
      WriteClients(RecordCells(agents, kAgentColumns), Of(FClientsOf, agents.AsInteger("Key")));
    }
    // Groups whose key no agent has are written with empty agent columns. Their loans go out here
    // too, so the later pass handles just the loans without a client.
    for (const auto& [key, rows] : FClientsOf)
      if (!agentKeys.contains(key))
        WriteClients(EmptyCells(kAgentColumns), rows);
    QSet<int> clientIds;
    db::TTable& clients = FStore.tClientes;
    for (clients.First(); !clients.Eof(); clients.Next())
      clientIds.insert(clients.AsInteger("Id"));
    for (const auto& [id, rows] : FLoansOf)
      if (!clientIds.contains(id))
        WriteLoans(Joined({EmptyCells(kAgentColumns), EmptyCells(kClientColumns)}), rows);
    return FOut;
  }

 private:
  TLoanStore& FStore;
  TRowsByOwner FClientsOf;
  TRowsByOwner FLoansOf;
  QByteArray FOut;

  // An owner without rows gives an empty list, which the writers take as the sign to write the
  // owner alone.
  static std::vector<int> Of(const TRowsByOwner& rows, int owner) {
    const auto it = rows.find(owner);
    return it == rows.end() ? std::vector<int>() : it->second;
  }

  void WriteLine(const Cells& cells) { FOut += csv::CsvLine(cells); }

  // An agent's clients (`rows` of the clients' table), or the agent alone when it has none.
  void WriteClients(const Cells& agent, const std::vector<int>& rows) {
    if (rows.empty())
      WriteLine(Joined({agent, EmptyCells(kClientColumns), EmptyCells(kLoanColumns), NoSummary()}));
    db::TTable& clients = FStore.tClientes;
    for (int row : rows) {
      // RecordCells and the Id lookup read the current record, so the move must come first.
      clients.SetRecNo(row);
      WriteLoans(Joined({agent, RecordCells(clients, kClientColumns)}),
                 Of(FLoansOf, clients.AsInteger("Id")));
    }
  }

  // A client's loans, or the client alone when it has none.
  void WriteLoans(const Cells& owner, const std::vector<int>& rows) {
    // With no rows the loop below does nothing, so one line results. A client with three loans
    // gives three lines, one with none gives one.
    if (rows.empty())
      WriteLine(Joined({owner, EmptyCells(kLoanColumns), NoSummary()}));
    db::TTable& loans = FStore.tPrestamos;
    for (int row : rows) {
      loans.SetRecNo(row);
      WriteLine(Joined({owner, RecordCells(loans, kLoanColumns), SummaryCells(loans)}));
    }
  }
};

}  // namespace

QByteArray RegisterCsv(TLoanStore& store) {
  return TRegisterExport(store).Run();
}

}  // namespace quenda::loan_register
