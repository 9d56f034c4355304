// PDF export through the program's own PDF writer, read back with poppler's tools and checked
// with qpdf.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "platform/pdf/pdf_writer.h"
#include "preview/document/pdf_library.h"
#include "preview/document/tests/document_fixture.h"
#include "testing/cups_pdf.h"

namespace quenda::preview {
namespace {

namespace poppler = quenda::testing::cups;
using poppler::PassesQpdfCheck;
using testing::InkBounds;
using testing::RecordDocument;
using testing::SetPaper;

constexpr int kDotsPerInch = 100;
constexpr double kDotsPerMillimetre = kDotsPerInch / 25.4;

// The program's own writer behind entries that also note each call, in order; `adjust` may
// take entries away.
class TLoggedLibrary {
 public:
  explicit TLoggedLibrary(const std::function<void(TPdfEntries&)>& adjust = {}) {
    TPdfEntries entries = TPdfLibrary::WriterEntries(FWriter);
    entries.pBeginDoc = [this, next = entries.pBeginDoc](const QByteArray& fileName) {
      Log.push_back("BeginDoc");
      return next(fileName);
    };
    entries.pSetDocumentInfo = [this, next = entries.pSetDocumentInfo](std::int32_t field,
                                                                       const QByteArray& text) {
      Log.push_back("SetDocumentInfo " + std::to_string(field) + " " + text.toStdString());
      return next(field, text);
    };
    entries.pSetPage = [this, next = entries.pSetPage](std::int32_t code, std::int32_t orientation,
                                                       std::int32_t width, std::int32_t height) {
      Log.push_back("SetPage " + std::to_string(code) + " " + std::to_string(orientation) + " " +
                    std::to_string(width) + " " + std::to_string(height));
      return next(code, orientation, width, height);
    };
    entries.pPrintPageMemory = [this, next = entries.pPrintPageMemory](const char* buffer,
                                                                       std::int32_t size) {
      Log.push_back("Render");
      return next(buffer, size);
    };
    entries.pNewPage = [this, next = entries.pNewPage] {
      Log.push_back("NewPage");
      return next();
    };
    entries.pEndDoc = [this, next = entries.pEndDoc] {
      Log.push_back("EndDoc");
      return next();
    };
    if (adjust) {
      adjust(entries);
    }
    FLibrary.emplace(std::move(entries));
  }

  TPdfLibrary& Library() { return *FLibrary; }
  std::vector<std::string> Log;

 private:
  pdf::TPdfWriter FWriter;
  std::optional<TPdfLibrary> FLibrary;
};

class PdfExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    SetPaper(FDocument, pA4, {}, poPortrait);
    FDocument.PDFDocumentInfo().SetProducer("Quenda Preview Engine");
    FDocument.PDFDocumentInfo().SetCreator("Quenda Master Report");
    FDocument.PDFDocumentInfo().SetSubject("Auto generated pages");
    FDocument.PDFDocumentInfo().SetTitle("Master Report");
    FDocument.PDFDocumentInfo().SetKeywords("pagaré");
  }

  QString Path(const char* name) const { return FDir.filePath(name); }

  // Text with accents, a red box framed in black and a blue line, as a report page has them.
  void RecordReportPage() {
    FDocument.BeginDoc();
    gdi::vcl::TCanvas& canvas = *FDocument.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(16);
    canvas.TextOut(200, 200, QString::fromUtf8("Pagaré Número: 1/12 año señor acción"));
    canvas.Pen().SetColor(gdi::vcl::clBlack);
    canvas.Brush().SetColor(gdi::vcl::clRed);
    canvas.Rectangle(FDocument.RectFrom(mmLoMetric, 300, 500, 1200, 1100));
    canvas.Pen().SetColor(gdi::vcl::clBlue);
    canvas.Pen().SetWidth(FDocument.XFrom(mmLoMetric, 10));
    canvas.MoveTo(FDocument.XFrom(mmLoMetric, 200), FDocument.YFrom(mmLoMetric, 2500));
    canvas.LineTo(FDocument.XFrom(mmLoMetric, 1800), FDocument.YFrom(mmLoMetric, 2500));
    FDocument.EndDoc();
  }

  QTemporaryDir FDir;
  TPreviewDocument FDocument;
};

TEST_F(PdfExportTest, ThreeAcceptedPagesGiveTheOperationsInOrder) {
  RecordDocument(FDocument, 3);
  TLoggedLibrary logged;
  std::vector<std::string> states;
  FDocument.OnStateChange = [&states](TPreviewDocument& d) {
    states.push_back(std::to_string(d.State()));
  };
  FDocument.SaveAsPDF(Path("three.pdf"), logged.Library());

  const std::string a4 = "SetPage 2 0 21000 29700";
  EXPECT_EQ(logged.Log,
            (std::vector<std::string>{"BeginDoc", "SetDocumentInfo 0 Quenda Preview Engine",
                                      "SetDocumentInfo 2 Quenda Master Report",
                                      "SetDocumentInfo 3 Auto generated pages",
                                      "SetDocumentInfo 4 Master Report", a4, "Render", "NewPage",
                                      a4, "Render", "NewPage", a4, "Render", "EndDoc"}));
  EXPECT_EQ(states, (std::vector<std::string>{std::to_string(psSavingPDF), "0"}));
  EXPECT_EQ(poppler::PageCountOf(Path("three.pdf")), 3);
  EXPECT_EQ(poppler::PageSizeInPoints(Path("three.pdf")), "595 x 842");
  EXPECT_TRUE(PassesQpdfCheck(Path("three.pdf")));
}

TEST_F(PdfExportTest, PagesAreSentWithTheirPaperCodeOrientationAndSize) {
  struct TCase {
    TPaperType Paper;
    gdi::TPoint CustomSize;  // tenths of a millimetre
    TPrinterOrientation Orientation;
    std::string SetPage;
    const char* PointSize;
  };
  const TCase cases[] = {
      {pA4, {}, poPortrait, "SetPage 2 0 21000 29700", "595 x 842"},
      {pLetter, {}, poLandscape, "SetPage 1 1 27940 21590", "792 x 612"},
      {pCustom, {1500, 1000}, poPortrait, "SetPage 0 0 15000 10000", "425 x 283"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.SetPage);
    TPreviewDocument document;
    SetPaper(document, c.Paper, c.CustomSize, c.Orientation);
    RecordDocument(document, 1);
    TLoggedLibrary logged;
    document.SaveAsPDF(Path("paper.pdf"), logged.Library());
    ASSERT_GE(logged.Log.size(), 3U);
    EXPECT_EQ(logged.Log[logged.Log.size() - 3], c.SetPage);
    EXPECT_EQ(poppler::PageSizeInPoints(Path("paper.pdf")), c.PointSize);
    EXPECT_TRUE(PassesQpdfCheck(Path("paper.pdf")));
  }
}

TEST_F(PdfExportTest, EmptyAndAllIgnoredDocumentsGiveAValidPdfOfOneBlankPage) {
  for (const int pages : {0, 3}) {
    SCOPED_TRACE(pages);
    FDocument.Clear();
    if (pages > 0) {
      RecordDocument(FDocument, pages);
    }
    FDocument.OnPageProcessing = [](TPreviewDocument&, int, TPageProcessingChoice& choice) {
      choice = pcIgnore;
    };
    TLoggedLibrary logged;
    FDocument.SaveAsPDF(Path("none.pdf"), logged.Library());
    EXPECT_EQ(logged.Log,
              (std::vector<std::string>{"BeginDoc", "SetDocumentInfo 0 Quenda Preview Engine",
                                        "SetDocumentInfo 2 Quenda Master Report",
                                        "SetDocumentInfo 3 Auto generated pages",
                                        "SetDocumentInfo 4 Master Report", "EndDoc"}));
    EXPECT_EQ(poppler::PageCountOf(Path("none.pdf")), 1);
    EXPECT_TRUE(InkBounds(poppler::RenderPdfPage(Path("none.pdf"), 1, 20)).isEmpty());
    EXPECT_TRUE(PassesQpdfCheck(Path("none.pdf")));
  }
}

TEST_F(PdfExportTest, CancelAtPageThreeOfFiveFinishesWithTwoPages) {
  RecordDocument(FDocument, 5);
  std::vector<std::string> progress;
  FDocument.OnProgress = [&progress](TPreviewDocument&, int done, int total) {
    progress.push_back(std::to_string(done) + "/" + std::to_string(total));
  };
  FDocument.OnPageProcessing = [](TPreviewDocument&, int pageNo, TPageProcessingChoice& choice) {
    if (pageNo == 3) {
      choice = pcCancellAll;
    }
  };
  FDocument.SaveAsPDF(Path("cancel.pdf"));
  EXPECT_EQ(progress, (std::vector<std::string>{"0/5", "1/5", "2/5"}));
  EXPECT_EQ(FDocument.State(), psReady);
  EXPECT_EQ(poppler::PageCountOf(Path("cancel.pdf")), 2);
  EXPECT_TRUE(PassesQpdfCheck(Path("cancel.pdf")));
}

TEST_F(PdfExportTest, PdfinfoShowsTheInformationGivenAndNothingElse) {
  FDocument.PDFDocumentInfo().SetTitle(QString::fromUtf8("Pagaré Número 7"));
  RecordDocument(FDocument, 1);
  FDocument.SaveAsPDF(Path("info.pdf"));
  const QString pdf = Path("info.pdf");
  EXPECT_EQ(poppler::PdfInfoField(pdf, "Title"), QString::fromUtf8("Pagaré Número 7"));
  EXPECT_EQ(poppler::PdfInfoField(pdf, "Subject"), "Auto generated pages");
  EXPECT_EQ(poppler::PdfInfoField(pdf, "Creator"), "Quenda Master Report");
  EXPECT_EQ(poppler::PdfInfoField(pdf, "Producer"), "Quenda Preview Engine");
  // An empty author is not sent, and the keywords never are.
  EXPECT_EQ(poppler::PdfInfoField(pdf, "Author"), "");
  EXPECT_EQ(poppler::PdfInfoField(pdf, "Keywords"), "");
  EXPECT_FALSE(poppler::PdfInfoField(pdf, "CreationDate").isEmpty());
  EXPECT_TRUE(PassesQpdfCheck(pdf));
}

TEST_F(PdfExportTest, AFileThatCannotBeWrittenIsAnErrorAndLeavesNoFile) {
  RecordDocument(FDocument, 2);
  const QString missing = Path("no-such-folder/out.pdf");
  EXPECT_THROW(FDocument.SaveAsPDF(missing), pdf::EPdfError);
  EXPECT_EQ(FDocument.State(), psReady);
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

TEST_F(PdfExportTest, AMissingLibraryOrEntryIsTheLibraryError) {
  RecordDocument(FDocument, 2);
  TPdfLibrary missing(std::nullopt);
  EXPECT_FALSE(missing.Exists());
  std::vector<std::string> states;
  FDocument.OnStateChange = [&states](TPreviewDocument& d) {
    states.push_back(std::to_string(d.State()));
  };
  try {
    FDocument.SaveAsPDF(Path("missing.pdf"), missing);
    ADD_FAILURE() << "no error";
  } catch (const EPDFLibraryError& error) {
    EXPECT_STREQ(error.what(), "The PDF library is not available");
  }
  EXPECT_TRUE(states.empty());

  // A library without the page-size entry fails when the export reaches it; the document is
  // still finished.
  TLoggedLibrary logged([](TPdfEntries& entries) { entries.pSetPage = nullptr; });
  EXPECT_THROW(FDocument.SaveAsPDF(Path("entry.pdf"), logged.Library()), EPDFLibraryError);
  EXPECT_EQ(logged.Log.back(), "EndDoc");
  EXPECT_EQ(states, (std::vector<std::string>{std::to_string(psSavingPDF), "0"}));
  EXPECT_EQ(TPdfLibrary(TPdfEntries{}).SetDocumentInfo(diAuthor, "x"), -1);
}

TEST_F(PdfExportTest, AnExportWhileAPageIsRecordedIsRefused) {
  FDocument.BeginDoc();
  EXPECT_THROW(FDocument.SaveAsPDF(Path("busy.pdf")), EPreviewError);
  EXPECT_EQ(FDocument.State(), psCreating);
  FDocument.EndDoc();
  EXPECT_FALSE(QFile::exists(Path("busy.pdf")));
}

// The entries the export does not use: a metafile file placed by SetParameters, a page asked
// for last kept blank, and a document begun again dropping the first.
TEST_F(PdfExportTest, TheLibraryPlacesAMetafileFileAndKeepsAPageAskedForLast) {
  FDocument.BeginDoc();
  FDocument.Canvas()->Brush().SetColor(gdi::vcl::clBlack);
  FDocument.Canvas()->Rectangle(FDocument.PageBounds());
  FDocument.EndDoc();
  FDocument.Pages(1)->SaveToFile(Path("page.emf"));

  TPdfLibrary library;
  ASSERT_TRUE(library.Exists());
  library.BeginDoc(Path("dropped.pdf"));
  library.BeginDoc(Path("placed.pdf"));
  library.SetPage(pA4, poPortrait, 21000, 29700);
  library.SetParameters(10500, 0, 0.5, 0.5);  // the top right quarter
  library.RenderFile(Path("page.emf"));
  library.NewPage();
  library.EndDoc();

  const QString pdf = Path("placed.pdf");
  ASSERT_EQ(poppler::PageCountOf(pdf), 2);
  EXPECT_TRUE(PassesQpdfCheck(pdf));
  const QRect ink = InkBounds(poppler::RenderPdfPage(pdf, 1, kDotsPerInch));
  const QRect quarter(
      QPoint(qRound(105 * kDotsPerMillimetre), 0),
      QPoint(qRound(210 * kDotsPerMillimetre) - 1, qRound(148.5 * kDotsPerMillimetre) - 1));
  for (const auto& [their, expected] : {std::pair{ink.left(), quarter.left()},
                                        {ink.top(), quarter.top()},
                                        {ink.right(), quarter.right()},
                                        {ink.bottom(), quarter.bottom()}}) {
    EXPECT_LE(std::abs(their - expected), kDotsPerMillimetre) << their << " against " << expected;
  }
  EXPECT_TRUE(InkBounds(poppler::RenderPdfPage(pdf, 2, 20)).isEmpty());
  EXPECT_EQ(QDir(FDir.path()).entryList({"dropped.pdf*"}), QStringList{});
}

TEST_F(PdfExportTest, PopplerDrawsThePageAsWeDoAndReadsItsAccents) {
  RecordReportPage();
  FDocument.SaveAsPDF(Path("page.pdf"));
  const QString pdf = Path("page.pdf");
  ASSERT_TRUE(PassesQpdfCheck(pdf));

  const QImage theirs = poppler::RenderPdfPage(pdf, 1, kDotsPerInch);
  ASSERT_FALSE(theirs.isNull());
  const QImage ours = testing::Render(*FDocument.Pages(1), theirs.size());
  const QRect theirInk = InkBounds(theirs);
  const QRect ourInk = InkBounds(ours);
  ASSERT_FALSE(ourInk.isEmpty());
  for (const auto& [their, our] : {std::pair{theirInk.left(), ourInk.left()},
                                   {theirInk.top(), ourInk.top()},
                                   {theirInk.right(), ourInk.right()},
                                   {theirInk.bottom(), ourInk.bottom()}}) {
    EXPECT_LE(std::abs(their - our), kDotsPerMillimetre) << their << " against " << our;
  }
  // Inside the red box, on the blue line, and paper.
  const auto at = [](int xMm10, int yMm10) {
    return QPoint(qRound(xMm10 / 10.0 * kDotsPerMillimetre),
                  qRound(yMm10 / 10.0 * kDotsPerMillimetre));
  };
  for (const QPoint point : {at(750, 800), at(1000, 2500), at(1500, 1500)}) {
    const QColor their = theirs.pixelColor(point);
    const QColor our = ours.pixelColor(point);
    EXPECT_LE(std::abs(their.red() - our.red()) + std::abs(their.green() - our.green()) +
                  std::abs(their.blue() - our.blue()),
              30)
        << "at " << point.x() << "," << point.y() << ": " << their.name().toStdString()
        << " against " << our.name().toStdString();
  }

  EXPECT_TRUE(
      poppler::TextOf(pdf).contains(QString::fromUtf8("Pagaré Número: 1/12 año señor acción")))
      << poppler::TextOf(pdf).toStdString();
}

}  // namespace
}  // namespace quenda::preview
