#include "print_object/paper_size_table.h"

namespace quenda::print_object {

// The codes are the printer paper codes; the C5 envelope's code sits between DL and C3 because
// the printer numbers C5 before C3.
const std::array<TPaperSizeRow, kPaperSizeCount> PaperSizeTable = {{
    {1, 8.5f, 11.0f},    // PAPER_LETTER
    {2, 8.5f, 11.0f},    // PAPER_LETTERSMALL
    {3, 11.0f, 17.0f},   // PAPER_TABLOID
    {4, 17.0f, 11.0f},   // PAPER_LEDGER
    {5, 8.5f, 14.0f},    // PAPER_LEGAL
    {6, 5.5f, 8.5f},     // PAPER_STATEMENT
    {7, 7.5f, 10.5f},    // PAPER_EXECUTIVE
    {8, 11.7f, 16.5f},   // PAPER_A3
    {9, 8.3f, 11.7f},    // PAPER_A4
    {10, 0.0f, 0.0f},    // TBA1
    {11, 5.9f, 8.3f},    // PAPER_A5
    {12, 9.9f, 14.0f},   // PAPER_B4
    {13, 7.2f, 10.1f},   // PAPER_B5
    {14, 8.5f, 13.0f},   // PAPER_FOLIO
    {15, 8.5f, 10.8f},   // PAPER_QUARTO
    {16, 10.0f, 14.0f},  // PAPER_10X14
    {17, 11.0f, 17.0f},  // PAPER_11X17
    {18, 8.5f, 11.0f},   // PAPER_NOTE
    {19, 3.875f, 8.9f},  // PAPER_ENV_9
    {20, 4.1f, 9.5f},    // PAPER_ENV_10
    {21, 4.5f, 10.4f},   // PAPER_ENV_11
    {22, 4.1f, 9.5f},    // PAPER_ENV_12
    {23, 5.0f, 11.5f},   // PAPER_ENV_14
    {24, 0.0f, 0.0f},    // TBA2
    {25, 0.0f, 0.0f},    // TBA3
    {26, 0.0f, 0.0f},    // TBA4
    {27, 4.3f, 8.7f},    // PAPER_ENV_DL
    {29, 12.8f, 18.0f},  // PAPER_ENV_C3
    {30, 9.0f, 12.0f},   // PAPER_ENV_C4
    {28, 6.4f, 9.0f},    // PAPER_ENV_C5
    {31, 4.5f, 6.4f},    // PAPER_ENV_C6
    {32, 4.5f, 9.0f},    // PAPER_ENV_C65
    {33, 9.8f, 14.0f},   // PAPER_ENV_B4
    {34, 7.0f, 9.8f},    // PAPER_ENV_B5
    {35, 7.0f, 5.0f},    // PAPER_ENV_B6
    {36, 4.3f, 9.1f},    // PAPER_ENV_ITALY
    {37, 3.9f, 7.5f},    // PAPER_ENV_MONARCH
    {38, 3.6f, 6.5f},    // PAPER_ENV_PERSONAL
}};

const TPaperSizeRow& PaperSizeRow(PaperSizes size) {
  return PaperSizeTable.at(size);
}

std::optional<PaperSizes> PaperSizeOfCode(std::int16_t code) {
  for (int i = 0; i < kPaperSizeCount; ++i) {
    if (PaperSizeTable[static_cast<std::size_t>(i)].Code == code)
      return static_cast<PaperSizes>(i);
  }
  return std::nullopt;
}

}  // namespace quenda::print_object
