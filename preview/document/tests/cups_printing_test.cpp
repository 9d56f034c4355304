// Printing the document through a real CUPS queue on the PDF back end (scripts/test-services.sh
// adds it), and reading the sheets back with poppler's tools.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QThread>
#include <QTransform>
#include <cmath>
#include <functional>

#include "platform/printing/printer_error.h"
#include "platform/printing/spooled_job.h"
#include "platform/printing/system_printer.h"
#include "preview/document/tests/document_fixture.h"
#include "testing/cups_pdf.h"

namespace quenda::preview {
namespace {

namespace cups = quenda::testing::cups;
using testing::InkBounds;
using testing::TPrinterScope;

constexpr int kDotsPerInch = 100;
constexpr double kDotsPerMillimetre = kDotsPerInch / 25.4;

// Text and a blue box on every page, so that the sheets carry real text and colour.
void RecordTextPages(TPreviewDocument& document, int pages) {
  document.BeginDoc();
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) {
      document.NewPage();
    }
    gdi::vcl::TCanvas& canvas = *document.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(20);
    canvas.TextOut(200, 150, QString("Quenda sheet %1").arg(page));
    canvas.Brush().SetColor(gdi::vcl::clBlue);
    canvas.Pen().SetColor(gdi::vcl::clBlue);
    canvas.Rectangle(document.BoundsFrom(mmLoMetric, 300 + 50 * page, 400, 300, 200));
  }
  document.EndDoc();
}

class CupsPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QPrinterInfo queue = cups::PdfQueue();
    if (queue.isNull()) {
      GTEST_SKIP() << "no CUPS queue \"" << cups::kPdfQueue
                   << "\" (scripts/test-services.sh adds it where CUPS can run)";
    }
    FScope = std::make_unique<TPrinterScope>(std::vector<std::shared_ptr<printing::TPrinterDevice>>{
        std::make_shared<printing::TSystemPrinter>(queue)});
    FDocument.SetUnits(mmLoMetric);
  }

  // Prints through `print` under a title of its own and answers the PDF the queue made.
  QString PrintToPdf(const char* name, const std::function<void()>& print) {
    const QString title =
        QString("quenda-%1-%2").arg(name).arg(QDateTime::currentMSecsSinceEpoch());
    FDocument.SetPrintJobTitle(title);
    print();
    const QString pdf = cups::WaitForPdf(title);
    EXPECT_FALSE(pdf.isEmpty()) << "no PDF for job " << title.toStdString() << " in "
                                << cups::PdfOutputFolder().toStdString();
    FPdfs.push_back(pdf);
    return pdf;
  }

  void TearDown() override {
    for (const QString& pdf : FPdfs) {
      QFile::remove(pdf);
    }
  }

  TPreviewDocument FDocument;
  std::unique_ptr<TPrinterScope> FScope;
  std::vector<QString> FPdfs;
};

// The sheet in the PDF against our own drawing of the page: where the ink is (within a
// millimetre) and the colours at the box's centre and on the blank paper.
void ExpectSheetMatchesPage(const QImage& sheet, const emf::TMetafile& page, bool turned) {
  // CUPS feeds a landscape page as the portrait sheet with the page turned a quarter to the left.
  const QSize pageSize = turned ? sheet.size().transposed() : sheet.size();
  QImage own = testing::Render(page, pageSize);
  if (turned) {
    own = own.transformed(QTransform().rotate(-90));
  }
  ASSERT_EQ(own.size(), sheet.size());
  const QRect ownInk = InkBounds(own);
  const QRect sheetInk = InkBounds(sheet);
  const int millimetre = static_cast<int>(std::ceil(kDotsPerMillimetre));
  EXPECT_NEAR(sheetInk.left(), ownInk.left(), millimetre);
  EXPECT_NEAR(sheetInk.top(), ownInk.top(), millimetre);
  EXPECT_NEAR(sheetInk.right(), ownInk.right(), millimetre);
  EXPECT_NEAR(sheetInk.bottom(), ownInk.bottom(), millimetre);
  // The blue box is the ink's lower part; its middle is blue on both.
  const QPoint boxCentre =
      ownInk.center() + (turned ? QPoint(ownInk.width() / 4, 0) : QPoint(0, ownInk.height() / 4));
  EXPECT_EQ(own.pixel(boxCentre), qRgb(0, 0, 255));
  const QRgb printed = sheet.pixel(boxCentre);
  EXPECT_LE(qRed(printed), 16);
  EXPECT_LE(qGreen(printed), 16);
  EXPECT_GE(qBlue(printed), 240);
  EXPECT_EQ(sheet.pixel(sheet.width() - 5, sheet.height() - 5), qRgb(255, 255, 255));
}

TEST_F(CupsPrintingTest, PagesArriveAsTextAndVectorsOnTheDocumentsPaper) {
  struct Case {
    const char* name;
    TPaperType paperType;
    gdi::TPoint size;  // tenths of a millimetre, for pCustom
    TPrinterOrientation orientation;
    const char* points;  // the sheet as pdfinfo gives it
  };
  for (const Case& c : {Case{"a4", pA4, {}, poPortrait, "595 x 842"},
                        Case{"letter-landscape", pLetter, {}, poLandscape, "612 x 792"},
                        Case{"custom", pCustom, {1000, 1500}, poPortrait, "283 x 425"}}) {
    SCOPED_TRACE(c.name);
    testing::SetPaper(FDocument, c.paperType, c.size, c.orientation);
    RecordTextPages(FDocument, 3);
    const QString pdf = PrintToPdf(c.name, [this] { FDocument.Print(); });
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(cups::PdfInfoField(pdf, "Pages"), "3");
    EXPECT_EQ(cups::PageSizeInPoints(pdf), c.points);
    EXPECT_TRUE(cups::Run("pdftotext", {"-layout", pdf, "-"})
                    .contains(QRegularExpression("Quenda sheet 1.*Quenda sheet 2.*Quenda sheet 3",
                                                 QRegularExpression::DotMatchesEverythingOption)));
    // Played as vectors and text: the job holds no picture at all.
    EXPECT_EQ(cups::Run("pdfimages", {"-list", pdf}).count('\n'), 2) << "only the header";
    for (const int page : {1, 3}) {
      SCOPED_TRACE(page);
      ExpectSheetMatchesPage(cups::RenderPdfPage(pdf, page, kDotsPerInch), *FDocument.Pages(page),
                             c.orientation == poLandscape);
    }
  }
}

TEST_F(CupsPrintingTest, DirectPrintingSendsOneJobAndLeavesTheRecordedPages) {
  RecordTextPages(FDocument, 2);
  const std::vector<QByteArray> recorded = testing::PageBytes(FDocument);
  FDocument.SetDirectPrint(true);
  const QString pdf = PrintToPdf("direct", [this] { RecordTextPages(FDocument, 3); });
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_EQ(cups::PdfInfoField(pdf, "Pages"), "3");
  EXPECT_EQ(cups::PageSizeInPoints(pdf), "595 x 842");
  EXPECT_TRUE(cups::Run("pdftotext", {pdf, "-"}).contains("Quenda sheet 3"));
  EXPECT_EQ(testing::PageBytes(FDocument), recorded);
}

// The jobs the spooler knows under `title`, in any state: a job that was only cancelled later
// would still be here.
int SpooledJobsTitled(const char* queue, const QString& title) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
  int titled = 0;
  for (int i = 0; i < count; ++i) {
    titled += title == QString::fromUtf8(jobs[i].title);
  }
  cupsFreeJobs(count, jobs);
  return titled;
}

// A job that does not end whole gives the queue nothing at all, and one that does is named by
// the spooler and completes there.
TEST_F(CupsPrintingTest, OnlyAWholeJobReachesTheQueue) {
  RecordTextPages(FDocument, 5);
  struct Case {
    const char* Name;
    std::function<TPageProcessingChoice(int pageNo)> Choice;
    bool Arrives;
  };
  const Case cases[] = {
      {"cancelled at page 2 of 5", [](int page) { return page == 2 ? pcCancellAll : pcAccept; },
       false},
      {"every page skipped", [](int) { return pcIgnore; }, false},
      {"failing at page 3",
       [](int page) {
         if (page == 3) {
           throw std::runtime_error("the page cannot be drawn");
         }
         return pcAccept;
       },
       false},
      {"whole", [](int) { return pcAccept; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString title = QString("quenda-whole-%1").arg(QDateTime::currentMSecsSinceEpoch());
    FDocument.SetPrintJobTitle(title);
    FDocument.OnPageProcessing = [&c](TPreviewDocument&, int pageNo,
                                      TPageProcessingChoice& choice) { choice = c.Choice(pageNo); };
    try {
      FDocument.Print();
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "the page cannot be drawn");
    }
    const QString requestId = FDocument.Printer().LastRequestId();
    if (!c.Arrives) {
      EXPECT_TRUE(requestId.isEmpty()) << requestId.toStdString();
      EXPECT_EQ(SpooledJobsTitled(cups::kPdfQueue, title), 0);
      QThread::msleep(1000);  // what a late job would have needed to reach the back end
      EXPECT_TRUE(QDir(cups::PdfOutputFolder()).entryList({"*" + title + "*"}).isEmpty());
      continue;
    }
    EXPECT_TRUE(requestId.contains(QRegularExpression(QString("^%1-\\d+$").arg(cups::kPdfQueue))))
        << requestId.toStdString();
    EXPECT_EQ(printing::WaitForJobEnd(requestId), printing::TJobEnd::Completed);
    EXPECT_EQ(SpooledJobsTitled(cups::kPdfQueue, title), 1);
    const QString pdf = cups::WaitForPdf(title);
    ASSERT_FALSE(pdf.isEmpty());
    FPdfs.push_back(pdf);
    EXPECT_EQ(cups::PageCountOf(pdf), 5);
  }
  FDocument.OnPageProcessing = nullptr;
}

TEST_F(CupsPrintingTest, AQueueThatRefusesJobsIsAnErrorNamingItAndItsReason) {
  const QPrinterInfo rejecting = QPrinterInfo::printerInfo(cups::kRejectingQueue);
  ASSERT_FALSE(rejecting.isNull()) << "scripts/test-services.sh adds " << cups::kRejectingQueue;
  TPrinterScope scope({std::make_shared<printing::TSystemPrinter>(rejecting)});
  RecordTextPages(FDocument, 1);
  FDocument.SetPrintJobTitle("quenda-refused");
  try {
    FDocument.Print();
    ADD_FAILURE() << "a refusing queue took the job";
  } catch (const printing::EPrinterError& error) {
    const QString message = error.what();
    EXPECT_TRUE(message.startsWith(QString("The printer \"%1\" did not accept the job "
                                           "\"quenda-refused\": ")
                                       .arg(cups::kRejectingQueue)))
        << error.what();
    EXPECT_TRUE(message.contains("not accepting jobs")) << error.what();
  }
  EXPECT_TRUE(FDocument.Printer().Aborted());
  EXPECT_EQ(SpooledJobsTitled(cups::kRejectingQueue, "quenda-refused"), 0);
}

}  // namespace
}  // namespace quenda::preview
