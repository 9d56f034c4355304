#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "print_object/print_types.h"

namespace quenda::print_object {

// The papers a report can ask for, in the order of the table below.
enum PaperSizes : std::uint8_t {
  PAPER_LETTER,
  PAPER_LETTERSMALL,
  PAPER_TABLOID,
  PAPER_LEDGER,
  PAPER_LEGAL,
  PAPER_STATEMENT,
  PAPER_EXECUTIVE,
  PAPER_A3,
  PAPER_A4,
  TBA1,
  PAPER_A5,
  PAPER_B4,
  PAPER_B5,
  PAPER_FOLIO,
  PAPER_QUARTO,
  PAPER_10X14,
  PAPER_11X17,
  PAPER_NOTE,
  PAPER_ENV_9,
  PAPER_ENV_10,
  PAPER_ENV_11,
  PAPER_ENV_12,
  PAPER_ENV_14,
  TBA2,
  TBA3,
  TBA4,
  PAPER_ENV_DL,
  PAPER_ENV_C3,
  PAPER_ENV_C4,
  PAPER_ENV_C5,
  PAPER_ENV_C6,
  PAPER_ENV_C65,
  PAPER_ENV_B4,
  PAPER_ENV_B5,
  PAPER_ENV_B6,
  PAPER_ENV_ITALY,
  PAPER_ENV_MONARCH,
  PAPER_ENV_PERSONAL,
};

inline constexpr int kPaperSizeCount = PAPER_ENV_PERSONAL + 1;

// One paper: the printer's paper code for it and its portrait size in inches.
struct TPaperSizeRow {
  std::int16_t Code;
  Single Width;
  Single Height;
};

extern const std::array<TPaperSizeRow, kPaperSizeCount> PaperSizeTable;

const TPaperSizeRow& PaperSizeRow(PaperSizes size);
// The first paper with the printer paper `code`; none when the table has no such code.
std::optional<PaperSizes> PaperSizeOfCode(std::int16_t code);

}  // namespace quenda::print_object
