/*
 * Checks six LoadStr texts character for character, dots and ampersand included, and pins that the
 * numbers 1000 and 1014 throw std::out_of_range instead of giving back some empty or neighbouring
 * text.
 */
#include "print_object/print_strings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quenda::print_object {
namespace {

TEST(PrintStrings, EachNumberHasItsTextAndOthersAreRefused) {
  EXPECT_EQ(LoadStr(sPreviewCaption), "Print Preview");
  EXPECT_EQ(LoadStr(sClose), "&Close");
  EXPECT_EQ(LoadStr(sZoom), "ZOOM");
  EXPECT_EQ(LoadStr(sLastPageHint), "last page");
  EXPECT_EQ(LoadStr(sPrintingReport), "Printing Report.......");
  EXPECT_EQ(LoadStr(sPreparingReport), "Preparing Report.......");
  EXPECT_THROW(LoadStr(1000), std::out_of_range);
  EXPECT_THROW(LoadStr(1014), std::out_of_range);
}

}  // namespace
}  // namespace quenda::print_object
