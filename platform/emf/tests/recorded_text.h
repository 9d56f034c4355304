#pragma once

// The text runs a recorded metafile draws, in order, for tests that check that text was
// recorded as text.

#include <QByteArray>
#include <QStringList>
#include <variant>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_header.h"
#include "platform/emf/record_decoder.h"
#include "platform/emf/record_walker.h"

namespace quenda::emf::testing {

inline QStringList RecordedTextRuns(const QByteArray& emf) {
  const auto bytes = AsBytes(emf);
  TRecordWalker walker(bytes, ParseHeader(bytes));
  QStringList runs;
  TRecordView record;
  while (walker.Next(record)) {
    const TEmfRecord decoded = DecodeRecord(record);
    if (const auto* run = std::get_if<TRecText>(&decoded)) {
      runs.push_back(run->Text);
    }
  }
  return runs;
}

}  // namespace quenda::emf::testing
