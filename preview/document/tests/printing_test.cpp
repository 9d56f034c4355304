// Printing the document on a virtual printer, which keeps every sheet it was given as an image.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/printing/printer_error.h"
#include "preview/document/tests/document_fixture.h"
#include "preview/store/list_index.h"

namespace quenda::preview {
namespace {

using printing::TDeviceMode;
using printing::TVirtualPrinter;
using testing::InkBounds;
using testing::RecordDocument;
using testing::TPrinterScope;
using Log = std::vector<std::string>;

// Sheets come out at this size too: an A4 sheet is 827 x 1169 pixels.
constexpr int kDotsPerInch = 100;

// A printer of 100 dots per inch whose sheets are printable to the edge unless told otherwise.
std::shared_ptr<TVirtualPrinter> Printer(QMargins unprintable = {}) {
  printing::TVirtualPrinterSetup setup;
  setup.PixelsPerInchX = kDotsPerInch;
  setup.PixelsPerInchY = kDotsPerInch;
  setup.UnprintableMargins = unprintable;
  return std::make_shared<TVirtualPrinter>(setup);
}

// Which recorded page a sheet shows: RecordDocument puts page N's square N centimetres in.
int PageOnSheet(const QImage& sheet) {
  // Only the left edge of the ink is used, so the result holds for sheets with nothing drawn to
  // the left of the square.
  const QRect ink = InkBounds(sheet);
  if (ink.isEmpty()) {
    // Zero marks a blank sheet and cannot be confused with a page, as pages count from 1.
    return 0;
  }
  // Page 3 starts 3 cm in, at pixel 118; 118 * 2.54 / 100 = 2.997, which rounds to 3. Rounding
  // absorbs the fraction lost when the edge fell on a whole pixel.
  return static_cast<int>(std::lround(ink.left() * 2.54 / kDotsPerInch));
}

std::vector<int> PagesOnSheets(const TVirtualPrinter::TPrintedJob& job) {
  std::vector<int> pages;
  for (const QImage& sheet : job.Pages) {
    pages.push_back(PageOnSheet(sheet));
  }
  return pages;
}

TIntegerList List(std::initializer_list<int> pages) {
  TIntegerList list;
  for (const int page : pages) {
    // Pages are added in the order given and repeats are kept, since both matter to PrintPagesEx.
    list.Add(page);
  }
  return list;
}

class PrintingTest : public ::testing::Test {
 protected:
  // FPrinter is declared before FScope and so already exists when the scope takes it. The document
  // is declared last and is destroyed first, while printer and scope are still there.
  PrintingTest() : FScope({FPrinter}) {
    FDocument.SetUnits(mmLoMetric);
    RecordDocument(FDocument, 12);
  }

  std::shared_ptr<TVirtualPrinter> FPrinter = Printer();
  TPrinterScope FScope;
  TPreviewDocument FDocument;
};

TEST_F(PrintingTest, RangesAndListsPrintTheirPagesInOrder) {
  struct Case {
    const char* name;
    std::function<void(TPreviewDocument&)> print;
    std::vector<int> sheets;  // empty: no job at all
  };
  std::vector<int> all;
  for (int page = 1; page <= 12; ++page) {
    all.push_back(page);
  }
  // Ranges are cut to the document, so 0 to 99 prints pages 1 to 12. A range left with nothing,
  // whether past the end or reversed, starts no job. A list is taken literally: 3, 1, 3 gives
  // three sheets in that order.
  const std::vector<Case> cases{
      {"everything", [](TPreviewDocument& d) { d.Print(); }, all},
      {"a range past both ends", [](TPreviewDocument& d) { d.PrintPages(0, 99); }, all},
      {"a range inside", [](TPreviewDocument& d) { d.PrintPages(4, 6); }, {4, 5, 6}},
      {"a range after the last page", [](TPreviewDocument& d) { d.PrintPages(13, 20); }, {}},
      {"a reversed range", [](TPreviewDocument& d) { d.PrintPages(5, 3); }, {}},
      {"a list with a page twice",
       [](TPreviewDocument& d) {
         d.PrintPagesEx(List({3, 1, 3}));
       },
       {3, 1, 3}},
      {"an empty list", [](TPreviewDocument& d) { d.PrintPagesEx(List({})); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one printer, whose jobs pile up, so each case looks at what was added since
    // this count.
    const std::size_t jobsBefore = FPrinter->Jobs().size();
    c.print(FDocument);
    // Checked for the empty cases too: a call that prints nothing must also leave the document
    // ready.
    EXPECT_EQ(FDocument.State(), psReady);
    if (c.sheets.empty()) {
      EXPECT_EQ(FPrinter->Jobs().size(), jobsBefore);
      continue;
    }
    ASSERT_EQ(FPrinter->Jobs().size(), jobsBefore + 1);
    const TVirtualPrinter::TPrintedJob& job = FPrinter->Jobs().back();
    EXPECT_TRUE(job.Ended);
    EXPECT_FALSE(job.Aborted);
    EXPECT_EQ(PagesOnSheets(job), c.sheets);
  }
}

// What a job tells its handlers, and how it ends, for each way a job can go.
TEST_F(PrintingTest, EventsAndTheEndOfEveryKindOfJob) {
  struct Case {
    const char* name;
    TIntegerList pages;
    // Answers the choice for a page number. It is asked even about a page the document lacks,
    // since the choice comes before the page is fetched.
    std::function<TPageProcessingChoice(int pageNo)> choose;
    bool refuseJob;
    Log log;
    std::vector<int> sheets;
    // These describe the printer's record of the job and whether the call throws. Both of the
    // first two are false for a refused job, which leaves no record.
    bool ended, aborted, throws;
  };
  const auto accept = [](int) { return pcAccept; };
  // Progress comes before the first page and after each page dealt with, printed or ignored.
  // Cancelling and a missing page both stop before the next progress and abort the job, so no
  // sheets remain, but only the missing page throws. AfterPrint follows any job that started; the
  // refused one has BeforePrint alone.
  const std::vector<Case> cases{
      {"all accepted",
       List({2, 1}),
       accept,
       false,
       Log{"State 2", "BeforePrint", "Progress 0/2", "Choose 2", "Progress 1/2", "Choose 1",
           "Progress 2/2", "AfterPrint", "State 0"},
       {2, 1},
       true,
       false,
       false},
      {"every page ignored",
       List({1, 2, 3}),
       [](int) { return pcIgnore; },
       false,
       Log{"State 2", "BeforePrint", "Progress 0/3", "Choose 1", "Progress 1/3", "Choose 2",
           "Progress 2/3", "Choose 3", "Progress 3/3", "AfterPrint", "State 0"},
       {},
       true,
       false,
       false},
      {"some pages ignored",
       List({1, 2, 3}),
       [](int page) { return page == 2 ? pcIgnore : pcAccept; },
       false,
       Log{"State 2", "BeforePrint", "Progress 0/3", "Choose 1", "Progress 1/3", "Choose 2",
           "Progress 2/3", "Choose 3", "Progress 3/3", "AfterPrint", "State 0"},
       {1, 3},
       true,
       false,
       false},
      {"cancelled at the third page",
       List({1, 2, 3, 4}),
       [](int page) { return page == 3 ? pcCancellAll : pcAccept; },
       false,
       Log{"State 2", "BeforePrint", "Progress 0/4", "Choose 1", "Progress 1/4", "Choose 2",
           "Progress 2/4", "Choose 3", "AfterPrint", "State 0"},
       {},
       false,
       true,
       false},
      {"a page the document lacks",
       List({1, 13, 2}),
       accept,
       false,
       Log{"State 2", "BeforePrint", "Progress 0/3", "Choose 1", "Progress 1/3", "Choose 13",
           "AfterPrint", "State 0"},
       {},
       false,
       true,
       true},
      {"a job the printer refuses",
       List({1}),
       accept,
       true,
       Log{"State 2", "BeforePrint", "State 0"},
       {},
       false,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t jobsBefore = FPrinter->Jobs().size();
    // Set in each case, to false as well as true, because the printer is shared and would keep the
    // last setting.
    FPrinter->SetRefuseJobs(c.refuseJob);
    Log log;
    // The handlers are assigned anew in each round because they refer to that round's log and
    // case.
    FDocument.OnStateChange = [&log](TPreviewDocument& d) {
      log.push_back("State " + std::to_string(d.State()));
    };
    FDocument.OnBeforePrint = [&log](TPreviewDocument&) { log.push_back("BeforePrint"); };
    FDocument.OnAfterPrint = [&log](TPreviewDocument& d) {
      // AfterPrint comes between the two ends: the printer has already closed the job, while the
      // document still counts as printing. That is why it precedes State 0 in the logs.
      EXPECT_EQ(d.State(), psPrinting);
      EXPECT_FALSE(d.Printer().Printing());
      log.push_back("AfterPrint");
    };
    FDocument.OnProgress = [&log](TPreviewDocument&, int done, int total) {
      log.push_back("Progress " + std::to_string(done) + "/" + std::to_string(total));
    };
    FDocument.OnPageProcessing = [&](TPreviewDocument&, int pageNo, TPageProcessingChoice& choice) {
      log.push_back("Choose " + std::to_string(pageNo));
      choice = c.choose(pageNo);
    };
    if (c.throws) {
      EXPECT_ANY_THROW(FDocument.PrintPagesEx(c.pages));
    } else {
      FDocument.PrintPagesEx(c.pages);
    }
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(FDocument.State(), psReady);
    EXPECT_FALSE(FDocument.Printer().Printing());
    if (c.refuseJob) {
      // The printer keeps nothing of a job it refused, so there is no record to examine further.
      EXPECT_EQ(FPrinter->Jobs().size(), jobsBefore);
      continue;
    }
    ASSERT_EQ(FPrinter->Jobs().size(), jobsBefore + 1);
    const TVirtualPrinter::TPrintedJob& job = FPrinter->Jobs().back();
    EXPECT_EQ(job.Ended, c.ended);
    EXPECT_EQ(job.Aborted, c.aborted);
    EXPECT_EQ(PagesOnSheets(job), c.sheets);
  }
}

TEST_F(PrintingTest, APageOutsideTheDocumentFailsWithTheStoresIndexError) {
  // With twelve pages, 0 and 13 are the nearest numbers outside on either side. PrintPages cuts
  // such numbers off, whereas a list that names them fails.
  EXPECT_THROW(FDocument.PrintPagesEx(List({0})), EListError);
  EXPECT_THROW(FDocument.PrintPagesEx(List({13})), EListError);
}

TEST_F(PrintingTest, NothingIsPrintedOutsideTheReadyStateOrWithoutAPrinter) {
  // An open edit takes the document out of the ready state, so Print must return without starting
  // a job and without an error.
  FDocument.BeginEdit(1);
  FDocument.Print();
  FDocument.EndEdit(true);
  EXPECT_TRUE(FPrinter->Jobs().empty());
  // The empty list leaves no printer installed for the rest of the test, over the one the fixture
  // set up.
  TPrinterScope noPrinter({});
  bool raised = false;
  FDocument.OnBeforePrint = [&raised](TPreviewDocument&) { raised = true; };
  FDocument.Print();
  // The lack of a printer is noticed before any event is raised, so a handler never prepares for a
  // job that will not come.
  EXPECT_FALSE(raised);
}

TEST(Printing, ThePapersSettingsReachTheJobUnlessThePrintersAreUsed) {
  struct Case {
    const char* name;
    TPaperType paperType;  // pCustom: the size below, as shown
    gdi::TPoint size;      // tenths of a millimetre
    TPrinterOrientation orientation;
    bool usePrinterOptions;
    // What the printer should be told. Width and length are compared only for the user-defined
    // paper; the zeros given for the other cases are not looked at.
    std::int16_t code, width, length, deviceOrientation;
    QSize sheet;  // pixels at 100 dots per inch
  };
  // A custom landscape sheet is shown as 1500 x 1000 but handed over upright, as 1000 x 1500 with
  // the landscape flag, and the device turns it. Its image is 150 / 25.4 * 100 = 591 by 394
  // pixels. Sending the shown size along with the flag would turn the sheet twice.
  for (const Case& c : {
           Case{"A4 landscape",
                pA4,
                {},
                poLandscape,
                false,
                9,
                0,
                0,
                TDeviceMode::kLandscape,
                {1169, 827}},
           Case{"custom portrait",
                pCustom,
                {1000, 1500},
                poPortrait,
                false,
                256,
                1000,
                1500,
                TDeviceMode::kPortrait,
                {394, 591}},
           Case{"custom landscape",
                pCustom,
                {1500, 1000},
                poLandscape,
                false,
                256,
                1000,
                1500,
                TDeviceMode::kLandscape,
                {591, 394}},
           // The printer keeps its first settings: A4 portrait.
           Case{"the printer's own paper",
                pCustom,
                {1500, 1000},
                poLandscape,
                true,
                9,
                0,
                0,
                TDeviceMode::kPortrait,
                {827, 1169}},
       }) {
    SCOPED_TRACE(c.name);
    // Each case gets a new printer, so its settings start from the first ones and its only job is
    // at the front.
    auto printer = Printer();
    TPrinterScope scope({printer});
    TPreviewDocument document;
    testing::SetPaper(document, c.paperType, c.size, c.orientation);
    RecordDocument(document, 1);
    document.SetUsePrinterOptions(c.usePrinterOptions);
    document.Print();
    ASSERT_EQ(printer->Jobs().size(), 1u);
    const TVirtualPrinter::TPrintedJob& job = printer->Jobs().front();
    EXPECT_EQ(job.Mode.PaperSize, c.code);
    EXPECT_EQ(job.Mode.Orientation, c.deviceOrientation);
    if (c.code == TDeviceMode::kUserDefinedPaper) {
      EXPECT_EQ(job.Mode.PaperWidth, c.width);
      EXPECT_EQ(job.Mode.PaperLength, c.length);
    }
    ASSERT_EQ(job.Pages.size(), 1u);
    EXPECT_EQ(job.Pages.front().size(), c.sheet);
  }
}

// The page keeps its place on the sheet where the printable area starts inside it, and the print
// layers draw in printer pixels from the printable area's corner.
TEST(Printing, PagesLandOnTheSheetAndLayersOnThePrintableArea) {
  // In pixels, 20 at the left and right and 30 at the top and bottom, unequal so that a mix-up of
  // the two directions would show.
  auto printer = Printer(QMargins(20, 30, 20, 30));
  TPrinterScope scope({printer});
  TPreviewDocument document;
  document.SetUnits(mmLoMetric);
  RecordDocument(document, 1);  // a 1 cm square 1 cm from the sheet's corner
  Log log;
  document.OnPrintBackground = [&log](TPreviewDocument&, int pageNo, gdi::vcl::TCanvas& canvas) {
    log.push_back("Background " + std::to_string(pageNo));
    canvas.Brush().SetColor(gdi::vcl::clBlack);
    // From the printable corner at 20, 30 this covers the sheet from 20 to 25 across and 30 to 35
    // down. Pixel 22, 32 is inside it and 18, 32 just to its left.
    canvas.FillRect({0, 0, 5, 5});
  };
  document.OnPrintAnnotation = [&log](TPreviewDocument&, int pageNo, gdi::vcl::TCanvas&) {
    log.push_back("Annotation " + std::to_string(pageNo));
  };
  document.Print();
  // Each layer is asked for once per page, the background before the annotation.
  EXPECT_EQ(log, (Log{"Background 1", "Annotation 1"}));
  ASSERT_EQ(printer->Jobs().size(), 1u);
  const QImage& sheet = printer->Jobs().front().Pages.front();
  EXPECT_EQ(qGray(sheet.pixel(22, 32)), 0) << "the background at the printable corner";
  EXPECT_EQ(qGray(sheet.pixel(18, 32)), 255) << "nothing outside the printable area";
  // 1 cm is 39.4 pixels at 100 dots per inch; the background's square stays out of the view.
  const QRect square = InkBounds(sheet.copy(30, 36, 200, 200)).translated(30, 36);
  // The distance counts from the sheet's edge. Were the page moved along with the printable area,
  // the square would start near 59 across and 69 down. The view starts at row 36, just under the
  // background's last row.
  EXPECT_NEAR(square.left(), 39, 1);
  EXPECT_NEAR(square.top(), 39, 1);
  EXPECT_NEAR(square.width(), 40, 2);
}

TEST(Printing, GreyPrintingTakesTheColourOutOfThePage) {
  // The coloured run is the control: it shows that the red reaches the sheet unchanged unless grey
  // is asked for.
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey);
    auto printer = Printer();
    TPrinterScope scope({printer});
    TPreviewDocument document;
    document.SetUnits(mmLoMetric);
    document.BeginDoc();
    document.Canvas()->Brush().SetColor(gdi::vcl::clRed);
    document.Canvas()->Pen().SetColor(gdi::vcl::clRed);
    // The last two numbers are width and height, so the box runs from 20 to 70 mm. Its middle at
    // 45 mm is pixel 177, the one sampled below.
    document.Canvas()->Rectangle(document.BoundsFrom(mmLoMetric, 200, 200, 500, 500));
    document.EndDoc();
    if (grey) {
      document.SetGrayscale({gsPrint});
    }
    document.Print();
    ASSERT_EQ(printer->Jobs().size(), 1u);
    const QRgb centre = printer->Jobs().front().Pages.front().pixel(177, 177);
    if (grey) {
      EXPECT_EQ(qRed(centre), qGreen(centre));
      // The expected grey is red's share of the brightness, 30 parts in a hundred: 7650 / 100
      // gives 76 in whole numbers, with 3 allowed for rounding on the way.
      EXPECT_NEAR(qRed(centre), 255 * 30 / 100, 3);
    } else {
      EXPECT_EQ(centre, qRgb(255, 0, 0));
    }
  }
}

TEST(DirectPrinting, RecordsOntoThePrinterAsOneJobAndLeavesTheDocument) {
  auto printer = Printer(QMargins(30, 40, 30, 40));
  TPrinterScope scope({printer});
  TPreviewDocument document;
  document.SetUnits(mmLoMetric);
  RecordDocument(document, 2);
  // Taken before direct printing is switched on, to show afterwards that the recorded pages are
  // byte for byte the same.
  const std::vector<QByteArray> before = testing::PageBytes(document);

  Log log;
  testing::LogEvents(document, log);
  // These three handlers are set to show that they stay silent: recording straight to the printer
  // raises the recording's events, and none of the three names appears in the expected log.
  document.OnBeforePrint = [&log](TPreviewDocument&) { log.push_back("BeforePrint"); };
  document.OnAfterPrint = [&log](TPreviewDocument&) { log.push_back("AfterPrint"); };
  document.OnProgress = [&log](TPreviewDocument&, int, int) { log.push_back("Progress"); };
  std::vector<int> totals;
  // Assigning a handler replaces the one before it, so this one notes EndPage itself besides
  // reading the total.
  document.OnEndPage = [&](TPreviewDocument& d) {
    totals.push_back(d.TotalPages());
    log.push_back("EndPage");
  };
  document.SetDirectPrint(true);
  // Switching direct printing on already gives the document the printer as its reference, before
  // any page is begun, so measurements can be made in the printer's resolution.
  ASSERT_NE(document.ReferenceDC(), nullptr);
  EXPECT_EQ(document.ReferenceDC()->LogPixelsX, kDotsPerInch);
  document.SetPrintJobTitle("Direct");
  RecordDocument(document, 3);

  EXPECT_EQ(log, (Log{"State 2", "BeginDoc", "NewPage 1", "EndPage", "NewPage 2", "EndPage",
                      "NewPage 3", "EndPage", "EndDoc", "State 0"}));
  // The count starts from nothing although the document holds two pages, and a page is not yet
  // counted when its own end is announced.
  EXPECT_EQ(totals, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(printer->Jobs().size(), 1u);
  const TVirtualPrinter::TPrintedJob& job = printer->Jobs().front();
  EXPECT_EQ(job.Title, "Direct");
  EXPECT_TRUE(job.Ended);
  // Drawn in the document's units on the sheet: page N's square N centimetres from the corner.
  EXPECT_EQ(PagesOnSheets(job), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(testing::PageBytes(document), before);
  // After the job the total is that of the recorded pages again, not of the three just printed.
  EXPECT_EQ(document.TotalPages(), 2);
  EXPECT_NE(document.ReferenceDC(), nullptr) << "the printer stays the reference after the job";

  document.SetDirectPrint(false);
  EXPECT_EQ(document.ReferenceDC(), nullptr);
}

TEST(DirectPrinting, AJobThatCannotStartLeavesTheDocumentReady) {
  auto printer = Printer();
  printer->SetRefuseJobs(true);
  TPrinterScope scope({printer});
  TPreviewDocument document;
  document.SetDirectPrint(true);
  // In direct mode the job is opened by BeginDoc, so a refusal surfaces there and not at the first
  // drawing.
  EXPECT_THROW(document.BeginDoc(), printing::EPrinterError);
  EXPECT_EQ(document.State(), psReady);
  // No canvas may be left behind, since there is neither a page nor a job for it to draw on.
  EXPECT_EQ(document.Canvas(), nullptr);
  printer->SetRefuseJobs(false);
  // The same document, with direct printing still on, must work once the printer accepts. A single
  // job in the record shows that the refused attempt left none.
  RecordDocument(document, 1);
  EXPECT_EQ(printer->Jobs().size(), 1u);
}

// A document gone while its job is open leaves no job open on the printer, nor its title.
TEST(DirectPrinting, ADocumentGoneMidJobAbortsIt) {
  auto printer = Printer();
  TPrinterScope scope({printer});
  {
    // The document lives in this inner block only, so its destructor runs with the job still open,
    // while the printer and the scope outlive it and can be examined.
    TPreviewDocument document;
    document.SetDirectPrint(true);
    document.SetPrintJobTitle("Left open");
    document.BeginDoc();
    // Shows that a job really was open before the block ends; otherwise the check after it would
    // prove nothing.
    ASSERT_TRUE(printing::TPrinter::Global().Printing());
  }
  EXPECT_FALSE(printing::TPrinter::Global().Printing());
  // The title lives in the shared printer, so it has to be cleared, or the next job from elsewhere
  // would carry this document's name.
  EXPECT_EQ(printing::TPrinter::Global().Title(), QString());
  ASSERT_EQ(printer->Jobs().size(), 1u);
  // The printer still records the job, but as aborted, so the half-made output is not taken for a
  // finished one.
  EXPECT_TRUE(printer->Jobs().front().Aborted);
}

}  // namespace
}  // namespace quenda::preview
