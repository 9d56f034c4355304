#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/emf/emf_header.h"
#include "platform/emf/record_walker.h"

namespace quenda::emf {

// Checks a whole metafile the way the player reads it: header, the frame of every record, the
// contents of every record the player draws, object indices and SaveDC nesting, the final EOF.
// `onRecord`, when given, sees every record after it passed. Raises EInvalidMetafile.
TEmfHeader ValidateMetafile(std::span<const std::uint8_t> file,
                            const std::function<void(const TRecordView&)>& onRecord = {});

// What `quenda-emf info` reports: the header when it could be read, the number of records of
// each type read before the first error, and that error.
struct TEmfInspection {
  std::optional<TEmfHeader> Header;
  std::map<std::uint32_t, std::uint64_t> RecordCounts;
  std::uint64_t Records = 0;
  std::optional<std::string> Error;
};

TEmfInspection InspectMetafile(std::span<const std::uint8_t> file);

}  // namespace quenda::emf
