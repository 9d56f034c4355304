// A CSV file is outside input: `quenda-register import` reads a lender's book from one. Each input
// is read; what reads is written again as export writes it and must read back field for field.
#include <cstdint>
#include <cstdlib>

#include "platform/csv/csv_reader.h"
#include "platform/csv/csv_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenda::csv;
  TCsvTable table;
  try {
    table = ReadCsv(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  } catch (const ECsvError& e) {
    if (e.Position().Line < 1 || e.Position().Column < 1)
      std::abort();
    return 0;
  }
  QByteArray written = kUtf8ByteOrderMark;
  for (const TCsvRecord& record : table.Records) {
    std::vector<TCsvCell> cells;
    for (const TCsvField& field : record.Fields)
      cells.push_back({field.Text, false});
    written += CsvLine(cells);
  }
  const TCsvTable again = ReadCsv(written);
  if (again.Records.size() != table.Records.size())
    std::abort();
  for (std::size_t r = 0; r < table.Records.size(); ++r) {
    const auto& before = table.Records[r].Fields;
    const auto& after = again.Records[r].Fields;
    if (before.size() != after.size())
      std::abort();
    for (std::size_t f = 0; f < before.size(); ++f)
      if (before[f].Text != after[f].Text ||
          UnguardedText(GuardedText(before[f].Text)) != before[f].Text)
        std::abort();
  }
  return 0;
}
