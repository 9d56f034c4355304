// The sheet as a value on its own, apart from any document: the rules that keep its type, size
// and orientation together, and the form names it remembers.
#include "preview/document/paper.h"

#include <gtest/gtest.h>

#include "preview/document/tests/document_fixture.h"

namespace quenda::preview {
namespace {

using testing::Form;
using testing::PrinterWithForms;

const TMeasure kHiMetric{mmHiMetric, {96, 96}};

TEST(Paper, TypeSizeAndOrientationStayTogether) {
  TPaper paper;
  EXPECT_TRUE(paper.SetType(pA4, kHiMetric));
  EXPECT_FALSE(paper.SetType(pA4, kHiMetric));
  EXPECT_EQ(paper.Size(), (gdi::TPoint{21000, 29700}));

  EXPECT_TRUE(paper.SetOrientation(poLandscape));
  EXPECT_EQ(paper.Size(), (gdi::TPoint{29700, 21000}));
  EXPECT_EQ(paper.PortraitSize(), (gdi::TPoint{21000, 29700}));
  EXPECT_EQ(paper.Type(), pA4);

  // A size is taken as oriented: turned Letter is Letter.
  EXPECT_TRUE(paper.SetSize({27940, 21590}, kHiMetric));
  EXPECT_EQ(paper.Type(), pLetter);
  EXPECT_TRUE(paper.SetSize({12345, 0}, kHiMetric));
  EXPECT_EQ(paper.Type(), pCustom);
  EXPECT_EQ(paper.Size(), (gdi::TPoint{12345, 1}));

  // Custom names no size: the sheet stays as it is.
  paper.SetType(pA5, kHiMetric);
  EXPECT_FALSE(paper.SetType(pCustom, kHiMetric));
  EXPECT_EQ(paper.Size(), (gdi::TPoint{21000, 14800}));
  EXPECT_EQ(paper.Type(), pCustom);

  // Measured anew, a standard sheet comes from its table, exact in the new units.
  paper.SetType(pA5, kHiMetric);
  paper.Remeasure(kHiMetric, {mmLoMetric, {96, 96}});
  EXPECT_EQ(paper.Size(), (gdi::TPoint{2100, 1480}));

  // As a page file records it, and back.
  const TPageInfo info = paper.Info({mmLoMetric, {96, 96}});
  EXPECT_EQ(info.Width, 21000);
  TPaper loaded;
  loaded.Assign(info, kHiMetric);
  EXPECT_EQ(loaded.Size(), (gdi::TPoint{21000, 14800}));
  EXPECT_EQ(loaded.Type(), pA5);
  EXPECT_EQ(loaded.Orientation(), poLandscape);
}

TEST(Paper, RemembersTheFormThatNamesItUntilTheSheetChanges) {
  const auto printer = PrinterWithForms(
      {Form(QStringLiteral("Pagaré"), 210, 148), Form(QStringLiteral("A4 turned"), 297, 210)});
  TPaper paper;
  paper.SetType(pA5, kHiMetric);
  paper.SetOrientation(poLandscape);
  // Landscape A5 lies as the form does: the form's name, though the form is not the sheet's.
  EXPECT_EQ(paper.FormName(printer.get(), kHiMetric), QStringLiteral("Pagaré"));
  EXPECT_TRUE(paper.IsDummyFormName(printer.get(), kHiMetric));

  paper.SetOrientation(poPortrait);
  paper.SetSize({21000, 14800}, kHiMetric);
  EXPECT_EQ(paper.FormName(printer.get(), kHiMetric), QStringLiteral("Pagaré"));
  EXPECT_FALSE(paper.IsDummyFormName(printer.get(), kHiMetric));

  // A copy is a value: it keeps the name found, even where no printer is asked.
  TPaper copy = paper;
  EXPECT_EQ(copy.FormName(nullptr, kHiMetric), QStringLiteral("Pagaré"));

  // Removed from the printer, the name lives on as a made-up one.
  copy.FormRemoved(QStringLiteral("pagaré"));
  EXPECT_EQ(copy.FormName(printer.get(), kHiMetric), QStringLiteral("Pagaré"));
  EXPECT_TRUE(copy.IsDummyFormName(printer.get(), kHiMetric));

  // A turned form names the sheet turned.
  paper.SetType(pA4, kHiMetric);
  EXPECT_EQ(paper.FormName(printer.get(), kHiMetric), QStringLiteral("A4 turned Rotated"));
}

}  // namespace
}  // namespace quenda::preview
