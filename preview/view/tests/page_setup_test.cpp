/*
 * Tests the exchange between a preview control and the page setup dialog. SetPageSetupParameters
 * fills the dialog from the control, the values are then edited directly or by simulated clicks,
 * and GetPageSetupParameters applies them to the control and returns the rectangle inside the
 * margins in the control's units.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "preview/document/tests/document_fixture.h"
#include "preview/view/page_setup_dialog.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::TPrinterScope;

TEST(PageSetup, ThePageInsideTheDialogsMarginsInTheDocumentsUnits) {
  struct Case {
    const char* name;
    TPageMeasureUnits units;
    // Hundredths of a millimetre or thousandths of an inch: 1000 is 10 mm and 500 is half an inch.
    std::int32_t margin;  // on every side, in the dialog's unit
    TPrinterOrientation orientation;
    // For A4, 2100 by 2970, half an inch is 127, which leaves 2100 - 127 = 1973 and 2970 - 127 =
    // 2843.
    gdi::TRect page;  // tenths of a millimetre
  };
  for (const Case& c : {
           Case{"10 mm", pmMillimeters, 1000, poPortrait, {100, 100, 2000, 2870}},
           Case{"half an inch", pmInches, 500, poPortrait, {127, 127, 1973, 2843}},
           Case{"10 mm, turned in the dialog",
                pmMillimeters,
                1000,
                poLandscape,
                {100, 100, 2870, 2000}},
       }) {
    SCOPED_TRACE(c.name);
    auto printer = testing::PrinterWithForms({});
    TPrinterScope scope({printer});
    TPreviewControl control;
    control.SetUnits(mmLoMetric);  // A4 portrait
    TPageSetupDialog dialog;
    dialog.SetUnits(c.units);
    control.SetPageSetupParameters(dialog);
    TPageSetupParameters& values = dialog.Parameters();
    EXPECT_EQ(values.Orientation, poPortrait);
    // 210 mm / 25.4 is 8.268 inches, so 8268 thousandths.
    EXPECT_EQ(values.PageWidth, c.units == pmInches ? 8268 : 21000);
    // What the user confirms: the margins, and the paper turned when asked.
    values.MarginLeft = values.MarginTop = values.MarginRight = values.MarginBottom = c.margin;
    if (c.orientation == poLandscape) {
      std::swap(values.PageWidth, values.PageHeight);
      values.Orientation = poLandscape;
    }
    EXPECT_EQ(control.GetPageSetupParameters(dialog), c.page);
    EXPECT_EQ(control.Orientation(), c.orientation);
    EXPECT_EQ(control.PaperType(), pA4);
    EXPECT_EQ(printer->DeviceMode().Orientation, c.orientation == poLandscape
                                                     ? printing::TDeviceMode::kLandscape
                                                     : printing::TDeviceMode::kPortrait);
  }
}

// Answers the dialog once it shows: `edit` changes its fields, then OK is pressed.
void AnswerDialog(TPageSetupDialog& dialog, std::function<void()> edit) {
  // Execute does not return until the dialog closes, so the answer has to be queued before it; the
  // zero timer fires once the dialog's event loop runs.
  QTimer::singleShot(0, &dialog, [&dialog, edit] {
    edit();
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
  });
}

TEST(PageSetup, TheDialogTurnsThePaperAndKeepsItsMarginsBetweenShowings) {
  TPrinterScope scope({testing::PrinterWithForms({})});
  TPreviewControl control;
  control.SetUnits(mmLoMetric);
  TPageSetupDialog dialog;
  dialog.SetUnits(pmMillimeters);
  control.SetPageSetupParameters(dialog);
  AnswerDialog(dialog, [&dialog] {
    const QList<QDoubleSpinBox*> fields = dialog.findChildren<QDoubleSpinBox*>();
    // A failed assert leaves just this lambda; OK is still clicked, so the dialog closes and the
    // test does not hang.
    ASSERT_EQ(fields.size(), 6);
    EXPECT_DOUBLE_EQ(fields[0]->value(), 210.0);
    EXPECT_DOUBLE_EQ(fields[1]->value(), 297.0);
    for (int i = 2; i < 6; ++i) {
      fields[i]->setValue(12.5);
    }
    QTest::mouseClick(dialog.findChildren<QRadioButton*>()[1], Qt::LeftButton);
  });
  ASSERT_TRUE(dialog.Execute());
  // Turned A4 is 2970 by 2100 and 12.5 mm is 125: 2970 - 125 = 2845 and 2100 - 125 = 1975.
  EXPECT_EQ(control.GetPageSetupParameters(dialog), (gdi::TRect{125, 125, 2845, 1975}));
  EXPECT_EQ(control.Orientation(), poLandscape);

  // Fills in the turned paper for the second showing but leaves the margins entered in the first.
  control.SetPageSetupParameters(dialog);
  AnswerDialog(dialog, [&dialog] {
    const QList<QDoubleSpinBox*> fields = dialog.findChildren<QDoubleSpinBox*>();
    EXPECT_DOUBLE_EQ(fields[0]->value(), 297.0);
    EXPECT_DOUBLE_EQ(fields[2]->value(), 12.5) << "the margins are kept";
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Parameters().MarginBottom, 1250);
}

}  // namespace
}  // namespace quenda::preview
