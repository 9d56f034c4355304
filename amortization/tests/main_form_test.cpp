// The amortization window with real widgets and QtTest's events: its start, its guards, the
// report it previews and prints, and the agreement of its cells with quenda-amortization.

#include "amortization/main_form.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "amortization/tests/report_rig.h"
#include "amortization/up_down.h"
#include "platform/app/error_handler.h"
#include "platform/printing/printer.h"
#include "platform/printing/virtual_printer.h"
#include "print_object/print_run.h"
#include "print_object/windows/preview_form.h"
#include "print_object/windows/print_object_windows.h"
#include "print_object/windows/tests/modal_answer.h"

namespace quenda::amortization {
namespace {

using namespace testing;

// Windows and the message sink refer to members of this fixture, so TearDown removes both before
// those members are destroyed. A test that installs the real preview windows has to uninstall them
// itself, because Windows is then empty and its reset does nothing.
class MainForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the form exists. With a point as decimal separator, the report's amounts can be
    // compared directly with the tool's CSV.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Messages are collected in a list instead of being shown, so none can hold up a test, and the
    // tests can check their number, order and wording.
    PreviousSink =
        app::SetMessageSink([this](app::TMessageKind, const QString& text) { Messages << text; });
    ASSERT_TRUE(Folder.isValid());
    Windows = std::make_unique<TInstalledTestWindows>(Previewed, Errors);
    Form = std::make_unique<TMainForm>(Folder.path());
    Form->show();
  }
  void TearDown() override {
    Form.reset();
    Windows.reset();
    app::SetMessageSink(std::move(PreviousSink));
    QLocale::setDefault(QLocale::c());
  }

  // Types the demo loan into the window as a user would.
  void TypeDemoLoan() {
    // keyClicks adds to what is already there, so this helper expects the window in its starting
    // state, with empty edits and a term of 1. The date is left at the calendar's initial 7 May
    // 2023.
    QTest::keyClicks(Form->LabeledEdit1, "10000");
    QTest::keyClicks(Form->LabeledEdit2, "2");
    QTest::keyClicks(Form->ComboBox1, "Mensual");
    // Eleven clicks, since the term starts at 1: 1 + 11 = 12.
    for (int step = 1; step < 12; ++step)
      QTest::mouseClick(Form->UpDown1->UpButton, Qt::LeftButton);
  }
  // A mouse event and not a direct call to the handler, so a disabled button ignores it as it
  // would a user's click.
  void ClickPrint() { QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton); }

  QTemporaryDir Folder;
  std::unique_ptr<TMainForm> Form;
  TPreviewed Previewed;
  QStringList Errors;
  std::unique_ptr<TInstalledTestWindows> Windows;
  QStringList Messages;
  app::TMessageSink PreviousSink;
};

TEST_F(MainForm, StartsOnSeventhOfMayWithEmptyInputsAndATermOfOne) {
  EXPECT_EQ(Form->windowTitle(), "Tarnis Preview");
  EXPECT_EQ(Form->Label1->text(), "Print Preview Amortizacion");
  EXPECT_EQ(Form->SpeedButton1->toolTip(), "set print properties");
  EXPECT_EQ(Form->MonthCalendar1->selectedDate(), QDate(2023, 5, 7));
  EXPECT_EQ(Form->MonthCalendar1->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
  EXPECT_TRUE(Form->LabeledEdit1->text().isEmpty());
  EXPECT_TRUE(Form->LabeledEdit2->text().isEmpty());
  EXPECT_TRUE(Form->ComboBox1->currentText().isEmpty());
  EXPECT_TRUE(Form->ComboBox1->isEditable());
  EXPECT_EQ(Form->ComboBox1->count(), 5);
  EXPECT_EQ(Form->ComboBox1->itemText(2), "Quincenal");
  EXPECT_EQ(Form->LabeledEdit4->text(), "1");
  EXPECT_TRUE(Form->LabeledEdit4->isReadOnly());
  EXPECT_EQ(Form->UpDown1->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainForm, EditsTakeDigitsOnlyAndTheTermStaysWithinOneToThirty) {
  // Each refused character is dropped and typing goes on: without a, the point, the minus and e,
  // the remaining digits are 10000.
  QTest::keyClicks(Form->LabeledEdit1, "1a0.0-0e0");
  EXPECT_EQ(Form->LabeledEdit1->text(), "10000");
  // The comma is dropped like other non-digits, so typing 2,5 enters 25 and not a fraction.
  QTest::keyClicks(Form->LabeledEdit2, "2,5");
  EXPECT_EQ(Form->LabeledEdit2->text(), "25");

  QTest::mouseClick(Form->UpDown1->DownButton, Qt::LeftButton);
  EXPECT_EQ(Form->LabeledEdit4->text(), "1");
  // Forty clicks from 1 would reach 41, so the upper limit is certainly met.
  for (int step = 0; step < 40; ++step)
    QTest::mouseClick(Form->UpDown1->UpButton, Qt::LeftButton);
  EXPECT_EQ(Form->LabeledEdit4->text(), "30");
  // A single click down must show 29 at once; clicks beyond the limit may not pile up in a hidden
  // counter.
  QTest::mouseClick(Form->UpDown1->DownButton, Qt::LeftButton);
  EXPECT_EQ(Form->LabeledEdit4->text(), "29");
}

TEST_F(MainForm, WithAnyInputEmptyTheButtonDoesNothing) {
  // One entry for each input the button checks. The term's edit is read-only to the user, but
  // clear() still empties it from code.
  const std::vector<std::function<void()>> emptyings{
      [this] { Form->LabeledEdit1->clear(); }, [this] { Form->LabeledEdit2->clear(); },
      [this] { Form->ComboBox1->setEditText(QString()); }, [this] { Form->LabeledEdit4->clear(); }};
  TypeDemoLoan();
  for (std::size_t input = 0; input < emptyings.size(); ++input) {
    // The texts are read before one is emptied, so each pass can put the whole loan back and the
    // next pass tests one empty input alone. The literals below serve only if a field was already
    // empty.
    const QString amount = Form->LabeledEdit1->text();
    const QString rate = Form->LabeledEdit2->text();
    const QString period = Form->ComboBox1->currentText();
    const QString term = Form->LabeledEdit4->text();
    emptyings[input]();
    ClickPrint();
    // Shown counts over the whole test, so 0 here covers the earlier passes too.
    EXPECT_EQ(Previewed.Shown, 0) << "input " << input;
    Form->LabeledEdit1->setText(amount.isEmpty() ? "10000" : amount);
    Form->LabeledEdit2->setText(rate.isEmpty() ? "2" : rate);
    Form->ComboBox1->setEditText(period.isEmpty() ? "Mensual" : period);
    Form->LabeledEdit4->setText(term.isEmpty() ? "12" : term);
  }
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
  // The control case: with the inputs filled again the same click opens a preview, which shows
  // that the empty input was what stopped it before.
  ClickPrint();
  EXPECT_EQ(Previewed.Shown, 1);
}

TEST_F(MainForm, TheWindowsCellsAgreeWithTheCsvOfTheTool) {
  TypeDemoLoan();
  ClickPrint();
  ASSERT_EQ(Previewed.Shown, 1);
  EXPECT_TRUE(Form->isVisible());
  // Five cells a row: the due date and the four amounts. The report has no cell for the row number
  // that opens each CSV line.
  const std::vector<QStringList> cells = Previewed.Rows(5, 12);

  const TToolRun run = RunTool({"--date", "2023-05-07", "--amount", "10000", "--rate", "2",
                                "--period", "Mensual", "--term", "12"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  const std::vector<QStringList> csv = CsvRows(run.Out);
  ASSERT_EQ(cells.size(), 12u);
  ASSERT_EQ(csv.size(), 12u);
  for (std::size_t row = 0; row < csv.size(); ++row) {
    // The CSV's ISO date is read back and written in the default locale's short format, as the
    // report writes it. With the row number skipped, window cell 0 matches CSV cell 1, and cells 1
    // to 4 match 2 to 5.
    const QDate due = QDate::fromString(csv[row][1], Qt::ISODate);
    EXPECT_EQ(cells[row][0], QLocale().toString(due, QLocale::ShortFormat)) << "row " << row + 1;
    EXPECT_EQ(cells[row].mid(1), csv[row].mid(2)) << "row " << row + 1;
  }
  EXPECT_EQ(cells[0][1], "945.595947265625");
  EXPECT_EQ(cells[11][4], "0.000732421875");
}

TEST_F(MainForm, ARateOfZeroIsRefusedWithAMessageAndNoRunLeftOpen) {
  TypeDemoLoan();
  // The text "0" is not empty, so it passes the button's check and is refused later, by the
  // schedule's own rule.
  Form->LabeledEdit2->setText("0");
  ClickPrint();
  EXPECT_EQ(Previewed.Shown, 0);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains("rate must be above 0")) << Messages[0].toStdString();
  // A refusal must leave no trace of a run, neither an open print object nor recorded pages;
  // otherwise the corrected click below could not start afresh.
  EXPECT_FALSE(Form->Prn.PrintingStatus());
  EXPECT_EQ(print_object::PrintRun().ReportPages, nullptr);
  EXPECT_TRUE(Form->isVisible());

  Form->LabeledEdit2->setText("2");
  ClickPrint();
  EXPECT_EQ(Previewed.Shown, 1);
}

TEST_F(MainForm, PrintingFromThePreviewShowsTheTwoPrintMessages) {
  printing::TVirtualPrinterSetup setup;
  setup.PixelsPerInchX = 300;
  setup.PixelsPerInchY = 300;
  // Shared with the global printer, so the test can still read the jobs from the device after
  // printing.
  auto device = std::make_shared<printing::TVirtualPrinter>(setup);
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(
      std::vector<std::shared_ptr<printing::TPrinterDevice>>{device}, 0));
  // The preview's Print button is pressed as soon as it shows.
  Windows.reset();
  // The old object must be gone before this one is made. Assigning directly would construct the
  // new one first, and the old one's destructor would then uninstall the windows just installed.
  Windows = std::make_unique<TInstalledTestWindows>(Previewed, Errors, true);
  TypeDemoLoan();
  ClickPrint();

  // The whole list is compared, so the order counts and an additional message would fail the test.
  EXPECT_EQ(Messages, QStringList({"The BeforePrint event executes just before outputting to the "
                                   "printer.",
                                   "The AfterPrint event executes just after issuing an EndDoc.\n"
                                   "It does not execute if a print job is aborted."}));
  ASSERT_EQ(device->Jobs().size(), 1u);
  EXPECT_EQ(device->Jobs()[0].Title, "Print Preview Test");
  EXPECT_EQ(device->Jobs()[0].Pages.size(), 1u);
  EXPECT_TRUE(device->Jobs()[0].Ended);
}

TEST_F(MainForm, TheReportIsPreviewedInThePreviewWindowAtSixtyPercent) {
  Windows.reset();
  print_object::windows::InstallPrintObjectWindows();
  TypeDemoLoan();
  struct TSeen {
    QString Caption;
    QString Zoom;
    QSize Picture;
    bool Drawn = false;
  } seen;
  // Set up before the click, because the modal preview holds ClickPrint until it is closed. The
  // callback therefore does the reading and closes the form; the checks follow once the click has
  // returned.
  print_object::windows::testing::WhenShown<print_object::windows::TPreviewForm>(
      [&seen](print_object::windows::TPreviewForm& form) {
        seen.Caption = form.windowTitle();
        seen.Zoom = form.findChild<QComboBox*>("ZoomFactor")->currentText();
        seen.Picture = form.findChild<QWidget*>("DisplayPage")->size();
        const QImage& page = form.GetCurrentPage().Image();
        // Samples one point, halfway across and a twelfth of the way down; a colour other than
        // white there shows that the page was drawn.
        seen.Drawn = page.pixel(page.width() / 2, page.height() / 12) != qRgb(255, 255, 255);
        form.close();
      });
  ClickPrint();
  // Windows is empty here, so TearDown would not remove the real windows.
  print_object::SetPrintWindows(nullptr);

  EXPECT_EQ(seen.Caption, "Print Preview");
  EXPECT_EQ(seen.Zoom, "60 %");
  // Landscape Letter at the first zoom step.
  EXPECT_EQ(seen.Picture, QSize(549, 424));
  EXPECT_TRUE(seen.Drawn);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
  EXPECT_FALSE(Form->Prn.PrintingStatus());
  EXPECT_TRUE(Form->isVisible());
}

// A quick hand: the print button clicked twice 20 ms apart. The second click lands while the
// first report is under way and starts nothing; the button is shown disabled until the run ends.
TEST_F(MainForm, ASecondClickWhileTheReportIsUnderWayStartsNoSecondRun) {
  Windows.reset();
  print_object::windows::InstallPrintObjectWindows();
  TypeDemoLoan();
  bool secondClicked = false;
  QTimer::singleShot(20, Form.get(), [&] {
    // Set before the click. If the click did open a second preview, ClickPrint would wait inside
    // this callback, and the closer needs the flag to close that preview and count it.
    secondClicked = true;
    ClickPrint();
  });
  // Every preview that shows is closed, once the second click has come.
  int previews = 0;
  // Starts at the failing value, so the test cannot pass on it unless a preview was really seen.
  bool enabledDuringRun = true;
  // Declared after the variables its callback refers to, so it is destroyed before them.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // The cast gives null when no modal window is up or another kind is, and the closer then waits
    // for its next tick.
    auto* form =
        dynamic_cast<print_object::windows::TPreviewForm*>(QApplication::activeModalWidget());
    if (form == nullptr || !secondClicked)
      return;
    ++previews;
    // Read while the preview is still open; after close() the run may end and enable the button
    // again.
    enabledDuringRun = Form->SpeedButton1->isEnabled();
    form->close();
  });
  closer.start(5);
  ClickPrint();
  // Guards against a first run that ends early: the wait gives the 20 ms timer time to fire, so
  // the second click is certain to have been tried.
  EXPECT_TRUE(QTest::qWaitFor([&] { return secondClicked; }));
  print_object::SetPrintWindows(nullptr);

  EXPECT_EQ(previews, 1);
  EXPECT_FALSE(enabledDuringRun);
  EXPECT_TRUE(Form->SpeedButton1->isEnabled());
  EXPECT_FALSE(Form->Prn.PrintingStatus());
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

}  // namespace
}  // namespace quenda::amortization
