/*
 * Checks how a preview control keeps paper type, size, orientation and form name in step, and how
 * it works with the printer's forms. Tests that depend on a printer put a virtual one, or none, in
 * place through a TPrinterScope before making the control. They then change the paper through
 * setters, form names or the printer's own mode and read the rest back. Sizes are in the control's
 * units, so the same A4 sheet appears as 2100 x 2970 or 21000 x 29700.
 */
#include <gtest/gtest.h>

#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::Form;
using testing::PrinterWithForms;
using testing::TPrinterScope;

TEST(PreviewPaper, SizesAndCodesFindTheirPaperType) {
  struct SizeCase {
    TUnits units;
    std::int32_t width, height;
    TPaperType expected;
  };
  // The size has to match as given: A4 with its sides swapped, 29700 x 21000, is not turned round
  // and counts as pCustom.
  for (const SizeCase& c :
       {SizeCase{mmLoMetric, 2100, 2970, pA4}, SizeCase{mmHiMetric, 21000, 29700, pA4},
        SizeCase{mmHiMetric, 21590, 27940, pLetter}, SizeCase{mmHiMetric, 29700, 21000, pCustom}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    TPreviewControl control;
    control.SetUnits(c.units);
    EXPECT_EQ(control.FindPaperTypeBySize(c.width, c.height), c.expected);
  }
  // Codes without a paper type of their own, such as 2 and 256, give pCustom.
  for (const auto& [id, expected] :
       {std::pair{1, pLetter}, std::pair{2, pCustom}, std::pair{9, pA4},
        std::pair{68, pA3ExtraTransverse}, std::pair{256, pCustom}}) {
    EXPECT_EQ(FindPaperTypeByID(id), expected) << id;
  }
  TPreviewControl control;
  std::int32_t width = 0;
  std::int32_t height = 0;
  ASSERT_TRUE(control.GetPaperTypeSize(pLetter, width, height, mmLoMetric));
  EXPECT_EQ(width, 2159);
  EXPECT_EQ(height, 2794);
  // pCustom has no fixed size to give, so the lookup fails.
  EXPECT_FALSE(control.GetPaperTypeSize(pCustom, width, height, mmLoMetric));
}

TEST(PreviewPaper, SettersKeepTypeSizeAndOrientationConsistent) {
  TPreviewControl control;
  int changes = 0;
  control.OnPaperChange = [&changes](TPreviewControl&) { ++changes; };
  EXPECT_EQ(control.PaperType(), pA4);
  EXPECT_EQ(control.PageSize(), (gdi::TPoint{21000, 29700}));

  control.SetOrientation(poLandscape);
  EXPECT_EQ(control.PaperWidth(), 29700);
  EXPECT_EQ(control.PaperHeight(), 21000);
  EXPECT_EQ(control.PaperType(), pA4);
  EXPECT_EQ(changes, 1);

  control.SetPaperType(pCustom);  // only the type changes
  EXPECT_EQ(control.PageSize(), (gdi::TPoint{29700, 21000}));
  EXPECT_EQ(changes, 1);

  control.SetOrientation(poPortrait);
  control.SetPaperWidth(21590);
  control.SetPaperHeight(27940);
  EXPECT_EQ(control.PaperType(), pLetter);
  // Zero is raised to 1 and still counts as a paper change. Orientation, width, height and this
  // call bring the count from 1 to 5.
  control.SetPaperWidth(0);
  EXPECT_EQ(control.PaperWidth(), 1);
  EXPECT_EQ(changes, 5);

  // Unlike the lookup by size, this call knows the orientation, so 29700 x 21000 is recognised as
  // A4 on its side. Type, size and orientation change together under one event.
  control.SetPaperSizeOrientation(29700, 21000, poLandscape);
  EXPECT_EQ(control.PaperType(), pA4);
  EXPECT_EQ(control.Orientation(), poLandscape);
  EXPECT_EQ(changes, 6);
  // The same values again raise no event.
  control.SetPaperSizeOrientation(29700, 21000, poLandscape);
  EXPECT_EQ(changes, 6);
}

TEST(PreviewPaper, FormNamesFollowThePrintersForms) {
  struct Case {
    const char* what;
    std::vector<printing::TPrinterForm> forms;
    std::function<void(TPreviewControl&)> paper;
    QString expectedName;
    bool expectedDummy;
  };
  const auto a4Landscape = [](TPreviewControl& c) { c.SetOrientation(poLandscape); };
  // The order of the setters matters: units come first because the sizes are given in them, and
  // the orientation comes before the sizes because changing it swaps width and height.
  const auto customLandscape = [](TUnits units, std::int32_t widthMm, std::int32_t heightMm) {
    return [=](TPreviewControl& c) {
      c.SetUnits(units);
      c.SetPaperType(pCustom);
      c.SetOrientation(poLandscape);
      c.SetPaperWidth(c.XFrom(mmLoMetric, widthMm * 10));
      c.SetPaperHeight(c.YFrom(mmLoMetric, heightMm * 10));
    };
  };
  // Forms are compared with the paper turned upright. Landscape A4, shown as 297 x 210, therefore
  // fits the 210 x 297 form, while landscape paper shown as 210 x 297 fits it only when turned and
  // counts as a dummy name. In inches, 200 / 25.4 rounds to 7.9 and 300 / 25.4 to 11.8.
  const std::vector<Case> cases = {
      {"landscape A4, form A4",
       {Form("Letter", 216, 279), Form("A4", 210, 297)},
       a4Landscape,
       "A4",
       false},
      {"landscape custom 210 x 297 shown, form A4",
       {Form("A4", 210, 297)},
       customLandscape(mmHiMetric, 210, 297),
       "A4",
       true},
      {"portrait A4, only a turned form",
       {Form("X", 297, 210)},
       [](TPreviewControl&) {},
       "X Rotated",
       true},
      {"landscape custom 300 x 200, metric",
       {Form("A4", 210, 297)},
       customLandscape(mmHiMetric, 300, 200),
       "300mm x 200mm Rotated",
       true},
      {"landscape custom 300 x 200, inches",
       {Form("A4", 210, 297)},
       customLandscape(mmHiEnglish, 300, 200),
       "7.9\" x 11.8\" Rotated",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the control, so the printer is there when the control is made and goes after
    // it.
    TPrinterScope printer({PrinterWithForms(c.forms)});
    TPreviewControl control;
    c.paper(control);
    EXPECT_EQ(control.FormName(), c.expectedName);
    EXPECT_EQ(control.IsDummyFormName(), c.expectedDummy);
  }
}

TEST(PreviewPaper, FormsAreSetAddedAndRemoved) {
  auto device = PrinterWithForms({Form("A5", 148, 210), Form("Dot", 0, 0)});
  TPrinterScope printer({device});
  TPreviewControl control;
  control.SetUnits(mmLoMetric);

  QStringList names;
  // The 0 x 0 form is left out of the list.
  ASSERT_TRUE(control.FetchFormNames(names));
  EXPECT_EQ(names, QStringList{"A5"});

  // No form fits A4 yet, so the name is made from the size. Adding a form of that very name leaves
  // the text unchanged, and IsDummyFormName is what tells the two apart.
  EXPECT_EQ(control.FormName(), "210mm x 297mm");
  ASSERT_TRUE(control.AddNewForm("210mm x 297mm", 2100, 2970));
  EXPECT_EQ(control.FormName(), "210mm x 297mm");
  EXPECT_FALSE(control.IsDummyFormName());
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Form names are found regardless of case.
  ASSERT_TRUE(control.GetFormSize("210MM X 297MM", width, height));
  EXPECT_EQ(width, 2100);
  EXPECT_EQ(height, 2970);

  ASSERT_TRUE(control.RemoveForm("210mm x 297mm"));
  EXPECT_TRUE(control.IsDummyFormName());
  EXPECT_FALSE(control.RemoveForm("210mm x 297mm"));

  control.SetOrientation(poLandscape);
  // The form is 148 x 210 mm, but the control stays in landscape, so the page becomes 2100 x 1480.
  // FormName returns the spelling that was set, not the printer's.
  control.SetFormName("a5");
  EXPECT_EQ(control.PageSize(), (gdi::TPoint{2100, 1480}));
  EXPECT_EQ(control.PaperType(), pA5);
  EXPECT_EQ(control.FormName(), "a5");
  control.SetFormName("Missing");
  EXPECT_EQ(control.PaperType(), pA5);
}

TEST(PreviewPaper, WithoutAPrinterFormsFailAndTheNameIsEmpty) {
  TPrinterScope noPrinter({});
  TPreviewControl control;
  // Filled beforehand to show that a failed fetch still clears the list.
  QStringList names{"stale"};
  EXPECT_FALSE(control.FetchFormNames(names));
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(control.FormName(), QString());
  EXPECT_TRUE(control.IsDummyFormName());
  EXPECT_FALSE(control.AddNewForm("A4", 2100, 2970));
  EXPECT_FALSE(control.RemoveForm("A4"));
  std::int32_t width = 0;
  std::int32_t height = 0;
  EXPECT_FALSE(control.GetFormSize("A4", width, height));
}

TEST(PreviewPaper, PrinterSettingsBecomeThePaper) {
  printing::TVirtualPrinterSetup setup;
  // Fields tells which members of the mode hold a value.
  setup.InitialMode.Fields = printing::TDeviceMode::dmPaperSize |
                             printing::TDeviceMode::dmOrientation |
                             printing::TDeviceMode::dmFormName;
  setup.InitialMode.PaperSize = 1;
  setup.InitialMode.Orientation = printing::TDeviceMode::kLandscape;
  setup.InitialMode.FormName = QStringLiteral("Carta");
  TPrinterScope printer({std::make_shared<printing::TVirtualPrinter>(setup)});
  TPreviewControl control;
  // The paper now comes from the printer's mode: code 1 is Letter, turned to 27940 x 21590. The
  // form name is taken from the mode as well, since this setup lists no forms.
  control.SetUsePrinterOptions(true);
  control.BeginDoc();
  control.EndDoc();
  EXPECT_EQ(control.PaperType(), pLetter);
  EXPECT_EQ(control.Orientation(), poLandscape);
  EXPECT_EQ(control.PageSize(), (gdi::TPoint{27940, 21590}));
  EXPECT_EQ(control.FormName(), "Carta");
}

}  // namespace
}  // namespace quenda::preview
