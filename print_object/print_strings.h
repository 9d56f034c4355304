#pragma once

// The texts of the print object's windows, by their resource numbers.

#include <QString>

namespace quenda::print_object {

enum TPrintString : int {
  sPreviewCaption = 1001,
  sCancel = 1002,
  sClose = 1003,
  sCloseHint = 1004,
  sPrint = 1005,
  sPrintHint = 1006,
  sZoom = 1007,
  sFirstPageHint = 1008,
  sPreviousPageHint = 1009,
  sNextPageHint = 1010,
  sLastPageHint = 1011,
  sPrintingReport = 1012,
  sPreparingReport = 1013,
};

// The text of resource `number`; std::out_of_range for a number outside 1001..1013.
QString LoadStr(int number);

}  // namespace quenda::print_object
