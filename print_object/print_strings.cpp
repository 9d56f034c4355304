/*
 * Turns a resource number into its window text through a table indexed by the distance from the
 * first number.
 */
#include "print_object/print_strings.h"

#include <array>
#include <stdexcept>

namespace quenda::print_object {

QString LoadStr(int number) {
  // The order must match TPrintString entry for entry, since position alone links a number to its
  // text; a new text needs both lists extended and the bound below moved.
  static constexpr std::array<const char*, 13> kTexts = {"Print Preview",
                                                         "Cancel",
                                                         "&Close",
                                                         "close preview",
                                                         "&Print",
                                                         "print document",
                                                         "ZOOM",
                                                         "first page",
                                                         "previous page",
                                                         "next page",
                                                         "last page",
                                                         "Printing Report.......",
                                                         "Preparing Report......."};
  if (number < sPreviewCaption || number > sPreparingReport)
    throw std::out_of_range("no print object text of that number");
  // For example, sZoom is 1007, so 1007 - 1001 gives index 6, "ZOOM". The texts must stay within
  // Latin-1.
  return QString::fromLatin1(kTexts[static_cast<std::size_t>(number - sPreviewCaption)]);
}

}  // namespace quenda::print_object
