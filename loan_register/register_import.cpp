/*
 * Reads a CSV file into the register in two phases, checking everything before writing anything.
 * Run parses the file, maps its header to the known columns and loads the existing agents and
 * clients; ReadRow then matches each row against these or queues new entries in memory. Bad values
 * are collected over the rows, and a single one refuses the whole file. Only then does Write
 * append the new records, owners first, since clients and loans store the keys their owners
 * receive.
 */
#include "loan_register/register_import.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <array>
#include <optional>
#include <stdexcept>

#include "loan_register/register_csv_columns.h"
#include "platform/app/file_errors.h"
#include "platform/csv/csv_reader.h"
#include "platform/csv/csv_writer.h"

namespace quenda::loan_register {

namespace {

using csv::TCsvField;
using csv::TCsvPosition;
using csv::TCsvRecord;

constexpr int kMaxReportedErrors = 20;

// A value of the file that cannot be taken, where it is.
struct TBadValue {
  TCsvPosition Position;
  QString Reason;
};

// A record the import matched or will add: its values as stored, in the order of its columns,
// and its key once it has one (0 for a record still to be added).
struct TEntry {
  // Values[0] is the name and Values[1] the CLABE or mobile; Match relies on these positions.
  std::vector<QVariant> Values;
  qlonglong Key = 0;
  int Owner = -1;  // the agent of a client, the client of a loan (an entry's index); -1: none
};

// The records of one table that rows refer to, matched by name within their owner.
class TEntries {
 public:
  std::vector<TEntry> Entries;

  // Indices are handed out as owners, so entries are only ever appended and never moved or
  // removed. Values must already hold the name, which is part of the lookup key together with the
  // owner.
  int Add(TEntry entry) {
    const int index = static_cast<int>(Entries.size());
    FByName[{entry.Owner, entry.Values[0].toString()}].push_back(index);
    Entries.push_back(std::move(entry));
    return index;
  }

  // The entries of this owner and name.
  std::vector<int> Named(int owner, const QString& name) const {
    return FByName.value({owner, name});
  }

 private:
  QHash<std::pair<int, QString>, std::vector<int>> FByName;
};

class TRegisterImport {
 public:
  TRegisterImport(TLoanStore& store, const QString& csvFile) : FStore(store), FFile(csvFile) {}

  TImportCounts Run(bool write) {
    const csv::TCsvTable table = ReadTable();
    if (table.Records.empty())
      Refuse({{1, 1}, QStringLiteral("the file is empty: the first line names the columns")});
    FSeparator = table.Separator;
    ReadHeader(table.Records.front());
    LoadRegister();
    // Entries from these sizes on come from the file; those before them were loaded from the
    // register. Both the counts and the writing start here, so this must stay between LoadRegister
    // and the row loop.
    const std::size_t firstNew[] = {FAgents.Entries.size(), FClients.Entries.size()};
    for (std::size_t i = 1; i < table.Records.size(); ++i) {
      // A bad row does not stop the loop, so the user sees the faults of several rows at once.
      // Entries that such a row added in memory do no harm, because any error ends the run before
      // the writing.
      try {
        ReadRow(table.Records[i]);
      } catch (const TBadValue& bad) {
        FErrors.push_back(bad);
      }
    }
    if (!FErrors.empty())
      RefuseAll();
    const TImportCounts counts{static_cast<int>(FAgents.Entries.size() - firstNew[0]),
                               static_cast<int>(FClients.Entries.size() - firstNew[1]),
                               static_cast<int>(FLoans.size())};
    // The order matters: writing the agents fills in their keys for the clients, and writing the
    // clients fills in theirs for the loans.
    if (write) {
      Write(FStore.tAgente, FAgents, firstNew[0], kAgentColumns, nullptr, "");
      Write(FStore.tClientes, FClients, firstNew[1], kClientColumns, &FAgents, "Key");
      // Loans are never looked up by name, so they go straight into Entries and bypass Add.
      TEntries loans;
      for (TEntry& loan : FLoans)
        loans.Entries.push_back(std::move(loan));
      Write(FStore.tPrestamos, loans, 0, kLoanColumns, &FClients, "Id");
    }
    return counts;
  }

 private:
  TLoanStore& FStore;
  QString FFile;
  QChar FSeparator;
  std::array<int, kCsvColumnCount> FColumnOf{};  // the file's field of each column
  int FFieldCount = 0;
  TEntries FAgents;
  TEntries FClients;
  std::vector<TEntry> FLoans;
  std::vector<TBadValue> FErrors;

  QString Located(const TBadValue& bad) const {
    return QStringLiteral("%1:%2:%3: %4")
        .arg(FFile)
        .arg(bad.Position.Line)
        .arg(bad.Position.Column)
        .arg(bad.Reason);
  }

  // For faults that make the rest of the file unreadable, such as a bad header; faults in rows are
  // collected instead.
  [[noreturn]] void Refuse(const TBadValue& bad) const {
    throw std::runtime_error(Located(bad).toStdString());
  }

  [[noreturn]] void RefuseAll() const {
    QStringList lines;
    // With 23 errors the message has 20 located lines, one line saying 3 more, and the closing
    // line.
    for (std::size_t i = 0; i < FErrors.size() && i < kMaxReportedErrors; ++i)
      lines << Located(FErrors[i]);
    if (FErrors.size() > kMaxReportedErrors)
      lines << QStringLiteral("%1: %2 more bad values")
                   .arg(FFile)
                   .arg(FErrors.size() - kMaxReportedErrors);
    lines << QStringLiteral("%1: nothing imported").arg(FFile);
    throw std::runtime_error(lines.join('\n').toStdString());
  }

  csv::TCsvTable ReadTable() const {
    QFile file(FFile);
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error(
          app::FileErrorMessage(app::TFileFailure::Open, FFile, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
      throw std::runtime_error(
          app::FileErrorMessage(app::TFileFailure::Open, FFile, file.errorString()));
    // The reader's error carries its own position, so it is reported in the same file, line and
    // column form as the other faults.
    try {
      return csv::ReadCsv(bytes);
    } catch (const csv::ECsvError& e) {
      Refuse({e.Position(), e.Reason()});
    }
  }

  // Fills FColumnOf, so the file may have its columns in any order and its names in any case or
  // with blanks around them. Field depends on this map and must not be called earlier.
  void ReadHeader(const TCsvRecord& header) {
    FColumnOf.fill(-1);
    FFieldCount = static_cast<int>(header.Fields.size());
    for (int i = 0; i < FFieldCount; ++i) {
      const TCsvField& field = header.Fields[static_cast<std::size_t>(i)];
      const QString name = field.Text.trimmed().toLower();
      // Summary columns are computed values and get no place in the map, but they still count in
      // FFieldCount, as the rows have fields for them.
      if (std::find(std::begin(kCsvSummaryColumnNames), std::end(kCsvSummaryColumnNames), name) !=
          std::end(kCsvSummaryColumnNames))
        continue;
      const auto known = std::find(std::begin(kCsvColumnNames), std::end(kCsvColumnNames), name);
      if (known == std::end(kCsvColumnNames))
        Refuse({field.Position, QStringLiteral("unknown column \"%1\"").arg(field.Text)});
      int& column = FColumnOf[static_cast<std::size_t>(known - std::begin(kCsvColumnNames))];
      // Any value other than -1 means an earlier field already claimed this column.
      if (column >= 0)
        Refuse({field.Position, QStringLiteral("the column \"%1\" comes twice").arg(name)});
      column = i;
    }
    QStringList missing;
    for (int c = 0; c < kCsvColumnCount; ++c)
      if (FColumnOf[static_cast<std::size_t>(c)] < 0)
        missing << QString::fromLatin1(kCsvColumnNames[c]);
    // The missing columns are gathered and reported together, at the end of the header line.
    if (!missing.isEmpty()) {
      QStringList all;
      for (const char* name : kCsvColumnNames)
        all << QString::fromLatin1(name);
      Refuse(
          {header.End, QStringLiteral("the header lacks the columns %1 (it names the columns %2)")
                           .arg(missing.join(','), all.join(','))});
    }
  }

  // The register's records, which rows may refer to as well as to those the file adds.
  void LoadRegister() {
    // Translates an agent's stored key into its index in FAgents, which is what Owner holds.
    QHash<qlonglong, int> agentOfKey;
    db::TTable& agents = FStore.tAgente;
    for (agents.First(); !agents.Eof(); agents.Next()) {
      TEntry entry{{}, agents.AsInteger("Key"), -1};
      for (int c = kAgentColumns.First; c < kAgentColumns.End; ++c)
        entry.Values.push_back(agents.FieldValue(QString::fromLatin1(kCsvColumnFields[c])));
      agentOfKey.insert(entry.Key, FAgents.Add(std::move(entry)));
    }
    db::TTable& clients = FStore.tClientes;
    for (clients.First(); !clients.Eof(); clients.Next()) {
      // A client whose Key fits no agent gets owner -1, the same as a client in a row with empty
      // agent columns, so such a row can match it.
      TEntry entry{{}, clients.AsInteger("Id"), agentOfKey.value(clients.AsInteger("Key"), -1)};
      for (int c = kClientColumns.First; c < kClientColumns.End; ++c)
        entry.Values.push_back(clients.FieldValue(QString::fromLatin1(kCsvColumnFields[c])));
      FClients.Add(std::move(entry));
    }
  }

  // Valid only for a row whose field count equals the header's, which ReadRow checks before it
  // asks for a field.
  const TCsvField& Field(const TCsvRecord& row, int column) const {
    return row.Fields[static_cast<std::size_t>(FColumnOf[static_cast<std::size_t>(column)])];
  }

  // One filled field is enough for the record to count as present; blanks alone do not.
  bool Given(const TCsvRecord& row, TCsvColumnRange columns) const {
    for (int c = columns.First; c < columns.End; ++c)
      if (!Field(row, c).Text.trimmed().isEmpty())
        return true;
    return false;
  }

  // The value a column's field stores for the row's text, checked by the table it goes into.
  QVariant Value(const TCsvRecord& row, int column, const db::TTable& table) const {
    const TCsvField& field = Field(row, column);
    QVariant text = field.Text;
    // Export marks these same text columns in its cells; the text is unguarded here before the
    // table checks it.
    if (column < ccDate) {
      text = csv::UnguardedText(field.Text);
    } else if (column == ccRate && !field.Text.trimmed().isEmpty()) {
      // The rate is read here rather than by the table, which would also take the user's
      // locale: the file's own convention decides, a decimal comma only where commas do not
      // separate.
      QString number = field.Text.trimmed();
      // In a file separated by semicolons "12,5" becomes 12.5; in one separated by commas a quoted
      // "12,5" is refused.
      if (FSeparator == QLatin1Char(';'))
        number.replace(QLatin1Char(','), QLatin1Char('.'));
      QLocale c = QLocale::c();
      // Without this option the C locale would take a comma as a thousands separator and read
      // "1,250" as 1250.
      c.setNumberOptions(QLocale::RejectGroupSeparator);
      bool ok = false;
      const double rate = c.toDouble(number, &ok);
      if (!ok)
        throw TBadValue{field.Position,
                        QStringLiteral("rate: \"%1\" is not a number").arg(field.Text)};
      text = rate;
    }
    // The table's own check decides on type and form; its refusal is turned into a bad value at
    // this field, so the row loop can collect it.
    try {
      return table.CheckedValue(QString::fromLatin1(kCsvColumnFields[column]), text);
    } catch (const db::EFieldValueError& e) {
      throw TBadValue{
          field.Position,
          QStringLiteral("%1: %2").arg(QString::fromLatin1(kCsvColumnNames[column]), e.Reason())};
    }
  }

  // The entry of `entries` that the row's columns name (matched by the first column, the name,
  // and the second, CLABE or mobile, where given), or a new one; the row's other values must
  // agree with a matched entry's.
  int Match(const TCsvRecord& row, TCsvColumnRange columns, const db::TTable& table,
            TEntries& entries, int owner, const char* what) const {
    // The values are checked before the lookup, so a bad one throws before an entry is added.
    std::vector<QVariant> values;
    for (int c = columns.First; c < columns.End; ++c)
      values.push_back(Value(row, c, table));
    const QString name = values[0].toString();
    const QString second = values[1].toString();
    // The search stays within one owner: the same client name under two agents means two different
    // clients.
    std::vector<int> candidates = entries.Named(owner, name);
    // A given CLABE or mobile must be equal to the stored one. A known name with another number
    // therefore leaves no candidate and becomes a new record.
    if (!second.isEmpty()) {
      std::erase_if(candidates, [&](int i) {
        return entries.Entries[static_cast<std::size_t>(i)].Values[1].toString() != second;
      });
    }
    // The new entry can be found at once, so two rows that name the same new client add it once
    // and the second row matches the first. Key stays 0 until the record is written.
    if (candidates.empty())
      return entries.Add({std::move(values), 0, owner});
    if (candidates.size() > 1)
      throw TBadValue{Field(row, columns.First).Position,
                      QStringLiteral("%1 \"%2\" names %3 records; give the %4 too")
                          .arg(QString::fromLatin1(what), name)
                          .arg(candidates.size())
                          .arg(QString::fromLatin1(kCsvColumnNames[columns.First + 1]))};
    const TEntry& entry = entries.Entries[static_cast<std::size_t>(candidates.front())];
    // An empty field asserts nothing and is skipped, so later rows may give the name alone. A
    // filled one must equal the stored value as text, since import adds records but does not
    // change existing ones.
    for (int c = columns.First + 1; c < columns.End; ++c) {
      const QVariant& given = values[static_cast<std::size_t>(c - columns.First)];
      const QVariant& known = entry.Values[static_cast<std::size_t>(c - columns.First)];
      if (!given.toString().isEmpty() && given.toString() != known.toString())
        throw TBadValue{
            Field(row, c).Position,
            QStringLiteral("%1 \"%2\" has %3 \"%4\" already, not \"%5\"")
                .arg(QString::fromLatin1(what), name, QString::fromLatin1(kCsvColumnNames[c]),
                     known.toString(), given.toString())};
    }
    return candidates.front();
  }

  void ReadRow(const TCsvRecord& row) {
    // Tested before the field count, so an empty row of any length is passed over.
    const bool blank = std::all_of(row.Fields.begin(), row.Fields.end(),
                                   [](const TCsvField& f) { return f.Text.trimmed().isEmpty(); });
    if (blank)
      return;  // spreadsheets write empty lines as rows of separators
    const int count = static_cast<int>(row.Fields.size());
    if (count != FFieldCount) {
      // Points at the first surplus field when the row is too long, and at its end when it is too
      // short.
      const TCsvPosition where = count > FFieldCount
                                     ? row.Fields[static_cast<std::size_t>(FFieldCount)].Position
                                     : row.End;
      throw TBadValue{
          where,
          QStringLiteral("the row has %1 fields; the header names %2").arg(count).arg(FFieldCount)};
    }
    const bool hasAgent = Given(row, kAgentColumns);
    const bool hasClient = Given(row, kClientColumns);
    const bool hasLoan = Given(row, kLoanColumns);
    // An agent and a loan without a client is refused, because a loan has no link to an agent of
    // its own. A loan with neither is accepted and stays without an owner.
    if (hasAgent && !hasClient && hasLoan)
      throw TBadValue{Field(row, ccClient).Position,
                      QStringLiteral("client: the loan's client is not named")};
    // The agent comes first, because its index is the owner under which the client is searched,
    // and the client's index in turn becomes the loan's owner.
    const int agent =
        hasAgent ? Match(row, kAgentColumns, FStore.tAgente, FAgents, -1, "agent") : -1;
    const int client =
        hasClient ? Match(row, kClientColumns, FStore.tClientes, FClients, agent, "client") : -1;
    // Loans are not compared with each other or with the register: two equal rows give two loans,
    // and importing a file again adds its loans again.
    if (hasLoan) {
      TEntry loan{{}, 0, client};
      for (int c = kLoanColumns.First; c < kLoanColumns.End; ++c)
        loan.Values.push_back(Value(row, c, FStore.tPrestamos));
      FLoans.push_back(std::move(loan));
    }
  }

  // Appends the entries from `first` on to `table`, their owner's key in `ownerField`, and
  // keeps the keys they get.
  static void Write(db::TTable& table, TEntries& entries, std::size_t first,
                    TCsvColumnRange columns, const TEntries* owners, const char* ownerField) {
    QStringList fields;
    for (int c = columns.First; c < columns.End; ++c)
      fields << QString::fromLatin1(kCsvColumnFields[c]);
    // The owner's key is the last field name, matching the value pushed last onto each record
    // below.
    if (owners != nullptr)
      fields << QString::fromLatin1(ownerField);
    std::vector<std::vector<QVariant>> records;
    records.reserve(entries.Entries.size() - first);
    for (std::size_t i = first; i < entries.Entries.size(); ++i) {
      std::vector<QVariant> values = entries.Entries[i].Values;
      if (owners != nullptr) {
        const int owner = entries.Entries[i].Owner;
        // An entry without an owner stores 0. Otherwise the owner's key is either the one loaded
        // from the register or the one its own Write has just set.
        values.push_back(owner < 0 ? qlonglong{0}
                                   : owners->Entries[static_cast<std::size_t>(owner)].Key);
      }
      records.push_back(std::move(values));
    }
    // Without new records the table is not touched.
    if (records.empty())
      return;
    const std::vector<qlonglong> keys = table.AppendRecords(fields, records);
    // Keys are paired with entries by position, the first key belonging to entry `first`; the next
    // table's Write reads them as owner keys.
    for (std::size_t i = 0; i < keys.size(); ++i)
      entries.Entries[first + i].Key = keys[i];
  }
};

}  // namespace

// With `write` false the file is read, checked and counted in the same way, but no record is
// appended. The importer is made afresh for a call, so no entries or errors carry over.
TImportCounts ImportRegisterCsv(TLoanStore& store, const QString& csvFile, bool write) {
  return TRegisterImport(store, csvFile).Run(write);
}

}  // namespace quenda::loan_register
