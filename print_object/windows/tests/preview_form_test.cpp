// The preview window over a real print run: zoom steps, the page box and buttons, the keys, the
// layout's narrowest width, and printing from the window through its print dialog.

#include "print_object/windows/preview_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "platform/app/error_handler.h"
#include "platform/gdi/font_substitutions.h"
#include "platform/printing/printer.h"
#include "platform/printing/virtual_printer.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/windows/print_dialog.h"
#include "print_object/windows/print_object_windows.h"
#include "print_object/windows/tests/modal_answer.h"

namespace quenda::print_object::windows {
namespace {

using testing::WhenShown;

// The local shared_ptr ends with the function; the returned reference relies on the global printer
// holding the device, so it should not be used once another global printer is set.
printing::TVirtualPrinter& InstallVirtualPrinter() {
  printing::TVirtualPrinterSetup setup;
  setup.PixelsPerInchX = setup.PixelsPerInchY = 100;
  auto device = std::make_shared<printing::TVirtualPrinter>(setup);
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(
      std::vector<std::shared_ptr<printing::TPrinterDevice>>{device}, 0));
  return *device;
}

// Runs a real print object against a virtual printer and the installed windows, with program
// messages collected in Messages instead of being shown. A test records pages, acts on the preview
// while Quit is showing it, and checks what it noted after Quit returns.
class PreviewForm : public ::testing::Test {
 protected:
  void SetUp() override {
    Printer = &InstallVirtualPrinter();
    gdi::InstallFontSubstitutions();
    InstallPrintObjectWindows();
    // The sink captures this fixture, so TearDown has to put the old one back before the fixture
    // is destroyed.
    FOldSink = app::SetMessageSink(
        [this](app::TMessageKind, const QString& text) { Messages.push_back(text); });
    Prn.SetPreview(true);
  }
  void TearDown() override {
    app::SetMessageSink(FOldSink);
    SetPrintWindows(nullptr);
  }
  // Records `pages` Letter pages, each with a black box a page further down, and shows them;
  // `act` runs on the shown window, which closes after it.
  void Preview(int pages, std::function<void(TPreviewForm&)> act) {
    // Page 2, for example, gets a box from 1 to 2 inches across and 2.0 to 2.5 inches down. The
    // text starts at 3 inches, clear of the column that BoxTop searches.
    Prn.Start();
    for (int page = 1; page <= pages; ++page) {
      Prn.WriteLine(3.0f, 1.0f, QString("Page body %1").arg(page));
      Prn.SetBrushColor(gdi::vcl::clBlack);
      Prn.FillRect(1.0f, static_cast<Single>(page), 2.0f, page + 0.5f);
      if (page < pages)
        Prn.NewPage();
    }
    // This has to be queued before Quit, which does not return until the preview closes; the timer
    // in WhenShown fires inside the window's modal loop. Closing the form after `act` is what lets
    // Quit return.
    WhenShown<TPreviewForm>([act](TPreviewForm& form) {
      QApplication::setActiveWindow(&form);  // as the user's desktop does
      act(form);
      form.close();
    });
    Prn.Quit();
  }

  printing::TVirtualPrinter* Printer = nullptr;
  TMWPrintObject Prn;
  std::vector<QString> Messages;

 private:
  app::TMessageSink FOldSink;
};

QLineEdit& PageBox(TPreviewForm& form) {
  return *form.findChild<QLineEdit*>("PgNumb");
}

QSize PictureSize(TPreviewForm& form) {
  return form.findChild<QWidget*>("DisplayPage")->size();
}

// The top of the black box on the picture: which page is shown.
int BoxTop(TPreviewForm& form) {
  // A fifth of the 8.5 inch width is 1.7 inches, inside the box's 1 to 2 inches at any zoom. The
  // result is -1 when that column holds no black pixel.
  const QImage& image = form.GetCurrentPage().Image();
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixel(image.width() / 5, y) == qRgb(0, 0, 0))
      return y;
  }
  return -1;
}

// Notes the label, picture size and font resolution at the start and after each key, then compares
// the notes with the table once the window is closed.
TEST_F(PreviewForm, EachZoomStepSizesThePictureAndItsTextFromTheLettersInches) {
  Prn.SetStartPercent(P2_Sixty);
  struct Step {
    QString label;
    QSize picture;
    int fontPixelsPerInch;
  };
  // At 96 pixels per inch a Letter page is 816 by 1056. The label is not the scale: "60 %" stands
  // for 52 percent, so the picture is 424.32 by 549.12, rounded to 424 by 549. The font's
  // resolution is cut off instead of rounded: 96 * 0.52 = 49.92 gives 49.
  const Step steps[] = {{"60 %", {424, 549}, 49},
                        {"70 %", {522, 676}, 61},
                        {"80 %", {636, 824}, 74},
                        {"90 %", {767, 993}, 90},
                        {"100 %", {816, 1056}, 96}};
  std::vector<Step> seen;
  Preview(1, [&](TPreviewForm& form) {
    auto* zoom = form.findChild<QComboBox*>("ZoomFactor");
    const auto look = [&] {
      seen.push_back({zoom->currentText(), PictureSize(form),
                      form.GetCurrentPage().Canvas().Font().PixelsPerInch()});
    };
    look();
    // Keys land on the control with the focus; the window sees them first, once.
    form.findChild<QPushButton*>("CloseBtn")->setFocus();
    for (int i = 0; i < 5; ++i) {  // "+" at "100 %" stays there
      QTest::keyClick(form.focusWidget(), Qt::Key_Plus);
      look();
    }
    zoom->setFocus();
    QTest::keyClick(zoom, Qt::Key_Minus);
    look();
  });
  // Indexes into `steps`: the opening look, five times plus, of which the last stays at index 4,
  // and one minus back to 3. A key handled twice, by the window and by the focused zoom box, would
  // break this sequence.
  const int expectedSteps[] = {0, 1, 2, 3, 4, 4, 3};
  ASSERT_EQ(seen.size(), std::size(expectedSteps));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const Step& expected = steps[expectedSteps[i]];
    EXPECT_EQ(seen[i].label, expected.label) << i;
    EXPECT_EQ(seen[i].picture, expected.picture) << i;
    EXPECT_EQ(seen[i].fontPixelsPerInch, expected.fontPixelsPerInch) << i;
  }
  EXPECT_TRUE(Messages.empty());
}

// Checks three things after each move: the form's page number, the text in the page box, and the
// page really drawn, told by the height of its black box.
TEST_F(PreviewForm, ThePageBoxButtonsAndKeysGoToPagesWithinTheReport) {
  struct Move {
    const char* what;
    std::function<void(TPreviewForm&)> act;
    int page;
  };
  // Clears the box first, so the typed digits replace the page number instead of being added to
  // it; Return then makes the window take the number.
  const auto type = [](const char* text) {
    return [text](TPreviewForm& form) {
      QLineEdit& box = PageBox(form);
      box.setFocus();
      box.clear();
      QTest::keyClicks(&box, text);
      QTest::keyClick(&box, Qt::Key_Return);
    };
  };
  const auto key = [](Qt::Key k) { return [k](TPreviewForm& form) { QTest::keyClick(&form, k); }; };
  // The page buttons are QToolButtons, so they are looked up by the base class QAbstractButton.
  const auto click = [](const char* button) {
    return [button](TPreviewForm& form) { form.findChild<QAbstractButton*>(button)->click(); };
  };
  // The order matters, as each move starts on the page where the one before it ended: "previous"
  // reaches page 2 because "last" and the idle "next" left the window on page 3.
  const Move moves[] = {
      {"Page Up goes forward", key(Qt::Key_PageUp), 2},
      {"Page Down goes back", key(Qt::Key_PageDown), 1},
      {"0 shows the first page", type("0"), 1},
      {"a number beyond the count shows the last", type("9"), 3},
      {"letters and signs never reach the box", type("2a./"), 2},
      {"first", click("FirstPage"), 1},
      {"previous at the first does nothing", click("PrevPage"), 1},
      {"last", click("LastPage"), 3},
      {"next at the last does nothing", click("NextPage"), 3},
      {"previous", click("PrevPage"), 2},
  };
  std::vector<std::pair<int, QString>> shown;
  std::vector<int> boxTops;
  Preview(3, [&](TPreviewForm& form) {
    // The height before the first move is stored as well, so boxTops is one entry longer than
    // `moves` and move i is found at i + 1. It belongs to page 1 and serves as the unit: page 3
    // must show its box three times as far down.
    boxTops.push_back(BoxTop(form));
    for (const Move& move : moves) {
      move.act(form);
      shown.emplace_back(form.GetPageNumber(), PageBox(form).text());
      boxTops.push_back(BoxTop(form));
    }
  });
  ASSERT_EQ(shown.size(), std::size(moves));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].first, moves[i].page) << moves[i].what;
    EXPECT_EQ(shown[i].second, QString::number(moves[i].page)) << moves[i].what;
    // The box lies an inch further down on each page: the page shown is the one replayed.
    EXPECT_EQ(boxTops[i + 1], boxTops[0] * moves[i].page) << moves[i].what;
  }
  EXPECT_GT(boxTops[0], 0);
  EXPECT_TRUE(Messages.empty());
}

// Backspace leaves the box alone, while Delete can empty it. With the box empty, the two clicks
// must give a single message: Next fails on the text that is no number, and Last still goes to
// page 2.
TEST_F(PreviewForm, AnEmptiedPageBoxFailsTheNextButtonAndTheWindowGoesOn) {
  int pageAfterwards = 0;
  Preview(2, [&](TPreviewForm& form) {
    QLineEdit& box = PageBox(form);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Backspace);  // discarded
    EXPECT_EQ(box.text(), "1");
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);  // empties it
    EXPECT_EQ(box.text(), "");
    form.findChild<QAbstractButton*>("NextPage")->click();
    form.findChild<QAbstractButton*>("LastPage")->click();
    pageAfterwards = form.GetPageNumber();
  });
  EXPECT_EQ(Messages, std::vector<QString>{"'' is not a valid integer value"});
  EXPECT_EQ(pageAfterwards, 2);
}

// Does not use Preview(), because that helper closes the form itself and would hide whether Escape
// did.
TEST_F(PreviewForm, EscapeClosesAndTheWindowSnapsBackToItsNarrowestWidth) {
  // Starts as true, so the test also fails if the code for the shown window does not run.
  bool visibleAfterEscape = true;
  Prn.Start();
  WhenShown<TPreviewForm>([&](TPreviewForm& form) {
    // Takes the window out of a maximized state, so that the sizes requested below apply.
    form.setWindowState(Qt::WindowNoState);
    form.resize(300, 500);
    // Lets pending events be handled before the width is read; 300 is below the narrowest width of
    // 480.
    QTest::qWait(0);
    EXPECT_EQ(form.width(), 480);
    // A pane wider than the picture holds it in the middle.
    form.resize(1200, 600);
    QTest::qWait(0);
    auto* pane = form.findChild<QScrollArea*>("PreviewPane");
    const QWidget* picture = form.findChild<QWidget*>("DisplayPage");
    EXPECT_EQ(picture->x(), (pane->viewport()->width() - picture->width()) / 2);
    // Down and Up move the page by 10 pixels, Up not above the top.
    QScrollBar* bar = pane->verticalScrollBar();
    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_EQ(bar->value(), 10);
    QTest::keyClick(&form, Qt::Key_Up);
    QTest::keyClick(&form, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);
    // Sent to the page box and not to the form, to show that Escape closes the window even when a
    // child control receives the key.
    QTest::keyClick(form.findChild<QLineEdit*>("PgNumb"), Qt::Key_Escape);
    visibleAfterEscape = form.isVisible();
  });
  Prn.Quit();
  EXPECT_FALSE(visibleAfterEscape);
}

// Prints two of four pages through the nested dialog, then checks that the print object's scale is
// back at the preview's zoom.
TEST_F(PreviewForm, ThePrintButtonPrintsThePagesChosenInTheDialogAndKeepsTheZoom) {
  Prn.SetStartPercent(P3_Seventy);
  Single scaleAfterPrinting = 0;
  Preview(4, [&](TPreviewForm& form) {
    // Queued before the click, because the click does not return until the dialog closes. While
    // the preview is still the modal window, WhenShown finds no TPrintDialog and queues itself
    // again.
    WhenShown<TPrintDialog>([](TPrintDialog& dialog) {
      // Changing a page box also switches the dialog from all pages to the chosen range, so the
      // radio button need not be set here.
      dialog.findChild<QSpinBox*>("FromPage")->setValue(2);
      dialog.findChild<QSpinBox*>("ToPage")->setValue(3);
      dialog.accept();
    });
    form.findChild<QPushButton*>("PrintBtn")->click();
    scaleAfterPrinting = Prn.GetScale();
  });
  // P3_Seventy is the step labelled "70 %", whose scale is 64 percent.
  EXPECT_EQ(scaleAfterPrinting, 0.64f);
  ASSERT_EQ(Printer->Jobs().size(), 1u);
  EXPECT_EQ(Printer->Jobs()[0].Pages.size(), 2u);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(PreviewForm, PrintingThatFailsIsReportedAndThePreviewKeepsItsZoom) {
  Prn.SetStartPercent(P2_Sixty);
  // Without the dialog, the click on Print goes straight to printing, which is where the missing
  // printer has to show up.
  Prn.SetShowPrintDialog(false);
  Single scaleAfterPrinting = 0;
  Preview(2, [&](TPreviewForm& form) {
    // The printer goes away while the preview is shown.
    printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(
        std::vector<std::shared_ptr<printing::TPrinterDevice>>{}, -1));
    form.findChild<QPushButton*>("PrintBtn")->click();
    scaleAfterPrinting = Prn.GetScale();
  });
  // The failure must be reported once, with the scale back at 0.52 for "60 %" and no override
  // cursor left on the program.
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(scaleAfterPrinting, 0.52f);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While the pages print, the preview's commands are off and its zoom keys do nothing: a zoom or a
// second Print arriving between two sheets leaves the sheets as an undisturbed print makes them,
// and the bar is back once printing ends.
TEST_F(PreviewForm, AZoomOrAPrintDuringPrintingLeavesTheSheetsAsTheyWere) {
  Prn.SetShowPrintDialog(false);
  Prn.SetStartPercent(P2_Sixty);
  struct Disturbance {
    const char* what;
    std::function<void(TPreviewForm&)> act;
  };
  // "nothing" has to stay first: its sheets become the reference that the later rounds are
  // compared with.
  const Disturbance disturbances[] = {
      {"nothing", [](TPreviewForm&) {}},
      {"the + key", [](TPreviewForm& form) { QTest::keyClick(&form, Qt::Key_Plus); }},
      {"the next zoom chosen",
       [](TPreviewForm& form) {
         auto* zoom = form.findChild<QComboBox*>("ZoomFactor");
         QTest::mouseClick(zoom, Qt::LeftButton);
         QTest::keyClick(zoom, Qt::Key_Down);
       }},
      {"Print clicked again",
       [](TPreviewForm& form) {
         QTest::mouseClick(form.findChild<QPushButton*>("PrintBtn"), Qt::LeftButton);
       }},
  };
  std::vector<QImage> undisturbed;
  for (const Disturbance& disturbance : disturbances) {
    // The rounds share one printer and its job list grows, so this round's job is the one at the
    // present count.
    const std::size_t job = Printer->Jobs().size();
    int afterPrint = 0;
    std::vector<bool> barEnabled;
    Preview(3, [&](TPreviewForm& form) {
      QWidget* bar = form.findChild<QWidget*>("Panel2");
      // Reaches the window between the first and the second sheet, as a quick hand would.
      Prn.BeforePrint = [&](TMWPrintObject&) {
        // The zero timer does not act at once but when events are next handled, which happens
        // while the print is under way. Its captures by reference hold because the click below
        // does not return before printing ends.
        QTimer::singleShot(0, &form, [&] {
          barEnabled.push_back(bar->isEnabled());
          disturbance.act(form);
        });
      };
      Prn.AfterPrint = [&](TMWPrintObject&) { ++afterPrint; };
      QTest::mouseClick(form.findChild<QPushButton*>("PrintBtn"), Qt::LeftButton);
      barEnabled.push_back(bar->isEnabled());
      EXPECT_EQ(form.findChild<QComboBox*>("ZoomFactor")->currentText(), "60 %")
          << disturbance.what;
    });
    // The first entry comes from the timer during printing, the second from after the click. This
    // order also proves that the disturbance arrived in time; a second print would have added an
    // entry and raised afterPrint to 2.
    EXPECT_EQ(barEnabled, std::vector<bool>({false, true})) << disturbance.what;
    EXPECT_EQ(afterPrint, 1) << disturbance.what;
    ASSERT_EQ(Printer->Jobs().size(), job + 1) << disturbance.what;
    const std::vector<QImage> sheets = Printer->Jobs()[job].Pages;
    // Filled in the first round and kept, so the sheets of that round are compared with themselves
    // and those of the other rounds with them, pixel by pixel.
    if (undisturbed.empty())
      undisturbed = sheets;
    ASSERT_EQ(sheets.size(), 3u) << disturbance.what;
    for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet)
      EXPECT_TRUE(sheets[sheet] == undisturbed[sheet]) << disturbance.what << ", sheet " << sheet;
    EXPECT_TRUE(Messages.empty()) << disturbance.what;
    EXPECT_FALSE(Prn.PrintingStatus());
  }
}

}  // namespace
}  // namespace quenda::print_object::windows
