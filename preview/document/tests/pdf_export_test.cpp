// PDF export through the program's own PDF writer, read back with poppler's tools and checked
// with qpdf.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/emf/emf_error.h"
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

// The resolution for pages compared pixel by pixel; checks for blankness use a coarser one.
constexpr int kDotsPerInch = 100;
// About 3.94 pixels. Besides converting lengths it serves as the tolerance of one millimetre when
// edges are compared.
constexpr double kDotsPerMillimetre = kDotsPerInch / 25.4;

// The program's own writer behind entries that also note each call, in order; `adjust` may
// take entries away.
class TLoggedLibrary {
 public:
  // Each lambda copies the entry it replaces into `next` before the assignment takes place, so the
  // call is noted and then passed on to the writer. The lambdas hold `this`, so the object must
  // stay where it was built.
  explicit TLoggedLibrary(const std::function<void(TPdfEntries&)>& adjust = {}) {
    TPdfEntries entries = TPdfLibrary::WriterEntries(FWriter);
    entries.pBeginDoc = [this, next = entries.pBeginDoc](const QByteArray& fileName) {
      Log.push_back("BeginDoc");
      return next(fileName);
    };
    entries.pSetDocumentInfo = [this, next = entries.pSetDocumentInfo](std::int32_t field,
                                                                       const QByteArray& text) {
      // The field is logged as its number, followed by the text in UTF-8 as the entry received it.
      Log.push_back("SetDocumentInfo " + std::to_string(field) + " " + text.toStdString());
      return next(field, text);
    };
    entries.pSetPage = [this, next = entries.pSetPage](std::int32_t code, std::int32_t orientation,
                                                       std::int32_t width, std::int32_t height) {
      // Width and height are in hundredths of a millimetre, so A4 upright is logged as 21000
      // 29700.
      Log.push_back("SetPage " + std::to_string(code) + " " + std::to_string(orientation) + " " +
                    std::to_string(width) + " " + std::to_string(height));
      return next(code, orientation, width, height);
    };
    entries.pPrintPageMemory = [this, next = entries.pPrintPageMemory](const char* buffer,
                                                                       std::int32_t size) {
      // The buffer and its size are left out of the log, so the expected lists do not depend on
      // how long a page's metafile is.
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
    // This comes after the wrapping, so an entry set to null here reaches the library as null.
    // Taken away earlier, it would be hidden behind a logging lambda. An empty function, the
    // default, counts as false and changes nothing.
    if (adjust) {
      adjust(entries);
    }
    // The library can be built only now, when the entries are final, which is why it is held in an
    // optional. From here on the optional is filled, and Library() may dereference it.
    FLibrary.emplace(std::move(entries));
  }

  TPdfLibrary& Library() { return *FLibrary; }
  std::vector<std::string> Log;

 private:
  // Declared before the library, so it is destroyed after it: the library's entries call into this
  // writer.
  pdf::TPdfWriter FWriter;
  std::optional<TPdfLibrary> FLibrary;
};

class PdfExportTest : public ::testing::Test {
 protected:
  // The set-up is here and not in a constructor because ASSERT_TRUE returns from the function on
  // failure, which a constructor does not allow.
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    SetPaper(FDocument, pA4, {}, poPortrait);
    // The author is left empty, while the keywords are filled in. The expected logs therefore show
    // both that an empty field is skipped and that the keywords stay behind.
    FDocument.PDFDocumentInfo().SetProducer("Quenda Preview Engine");
    FDocument.PDFDocumentInfo().SetCreator("Quenda Master Report");
    FDocument.PDFDocumentInfo().SetSubject("Auto generated pages");
    FDocument.PDFDocumentInfo().SetTitle("Master Report");
    FDocument.PDFDocumentInfo().SetKeywords("pagaré");
  }

  // Files go into the test's own temporary folder, which is removed with the fixture. Tests may
  // therefore reuse plain names and list the folder to look for leftovers.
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
    // The corners are in tenths of a millimetre, whatever the document's units: 30 to 120 mm
    // across and 50 to 110 mm down.
    canvas.Rectangle(FDocument.RectFrom(mmLoMetric, 300, 500, 1200, 1100));
    canvas.Pen().SetColor(gdi::vcl::clBlue);
    // One millimetre is nearly four pixels at the resolution compared, wide enough for a sampled
    // point to fall on the line in both drawings.
    canvas.Pen().SetWidth(FDocument.XFrom(mmLoMetric, 10));
    canvas.MoveTo(FDocument.XFrom(mmLoMetric, 200), FDocument.YFrom(mmLoMetric, 2500));
    canvas.LineTo(FDocument.XFrom(mmLoMetric, 1800), FDocument.YFrom(mmLoMetric, 2500));
    FDocument.EndDoc();
  }

  QTemporaryDir FDir;
  TPreviewDocument FDocument;
};

// Follows a whole export by its calls: the information goes out before the first page, each page
// has its size set before it is rendered, and NewPage stands between pages, so three pages make
// two breaks.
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
  // There is one change on entering the export and one on return to the ready state, with none for
  // the separate pages.
  EXPECT_EQ(states, (std::vector<std::string>{std::to_string(psSavingPDF), "0"}));
  EXPECT_EQ(poppler::PageCountOf(Path("three.pdf")), 3);
  // A point is 1/72 inch: 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 = 841.9, rounded.
  EXPECT_EQ(poppler::PageSizeInPoints(Path("three.pdf")), "595 x 842");
  EXPECT_TRUE(PassesQpdfCheck(Path("three.pdf")));
}

TEST_F(PdfExportTest, PagesAreSentWithTheirPaperCodeOrientationAndSize) {
  struct TCase {
    TPaperType Paper;
    gdi::TPoint CustomSize;  // tenths of a millimetre
    TPrinterOrientation Orientation;
    // The expected call is in hundredths of a millimetre, ten times CustomSize, so 1500 x 1000 is
    // sent as 15000 10000. Landscape Letter is sent with its sides already turned as well as with
    // orientation 1.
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
    // The log of a one-page export ends with SetPage, Render, EndDoc, so the size is third from
    // the end. The assertion keeps the unsigned subtraction below from wrapping round on a short
    // log.
    ASSERT_GE(logged.Log.size(), 3U);
    EXPECT_EQ(logged.Log[logged.Log.size() - 3], c.SetPage);
    EXPECT_EQ(poppler::PageSizeInPoints(Path("paper.pdf")), c.PointSize);
    EXPECT_TRUE(PassesQpdfCheck(Path("paper.pdf")));
  }
}

TEST_F(PdfExportTest, EmptyAndAllIgnoredDocumentsGiveAValidPdfOfOneBlankPage) {
  // Zero stands for a document with no pages at all, three for one whose pages are each refused by
  // the handler. Both must give the same calls and the same file.
  for (const int pages : {0, 3}) {
    SCOPED_TRACE(pages);
    // Without this the second round would start from what the first one left in the shared
    // document.
    FDocument.Clear();
    if (pages > 0) {
      RecordDocument(FDocument, pages);
    }
    FDocument.OnPageProcessing = [](TPreviewDocument&, int, TPageProcessingChoice& choice) {
      choice = pcIgnore;
    };
    TLoggedLibrary logged;
    FDocument.SaveAsPDF(Path("none.pdf"), logged.Library());
    // No SetPage, Render or NewPage is sent, so the single blank page counted below comes from the
    // writer itself when the document ends.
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
      // Unlike a cancelled print job, which is aborted, a cancelled export is finished as a proper
      // file holding the pages accepted so far.
      choice = pcCancellAll;
    }
  };
  FDocument.SaveAsPDF(Path("cancel.pdf"));
  // Progress is told once before the first page and then after each page done. The choice to
  // cancel at page 3 comes before its progress, so the list stops at 2/5.
  EXPECT_EQ(progress, (std::vector<std::string>{"0/5", "1/5", "2/5"}));
  EXPECT_EQ(FDocument.State(), psReady);
  EXPECT_EQ(poppler::PageCountOf(Path("cancel.pdf")), 2);
  EXPECT_TRUE(PassesQpdfCheck(Path("cancel.pdf")));
}

TEST_F(PdfExportTest, PdfinfoShowsTheInformationGivenAndNothingElse) {
  // Replaces the plain title from SetUp, so that accented letters make the whole way into the file
  // and back out through pdfinfo.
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
  // The test gives no date: the writer adds one. Its value changes with each run, so only its
  // presence is checked.
  EXPECT_FALSE(poppler::PdfInfoField(pdf, "CreationDate").isEmpty());
  EXPECT_TRUE(PassesQpdfCheck(pdf));
}

TEST_F(PdfExportTest, AFileThatCannotBeWrittenIsAnErrorAndLeavesNoFile) {
  RecordDocument(FDocument, 2);
  // The temporary folder exists but the one inside it does not, so the file cannot be created
  // there.
  const QString missing = Path("no-such-folder/out.pdf");
  EXPECT_THROW(FDocument.SaveAsPDF(missing), pdf::EPdfError);
  EXPECT_EQ(FDocument.State(), psReady);
  EXPECT_FALSE(QFile::exists(missing));
  // Listing the whole folder also catches a partial file left under some other name, which the
  // check on the target path would miss.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

TEST_F(PdfExportTest, AMissingLibraryOrEntryIsTheLibraryError) {
  RecordDocument(FDocument, 2);
  // The empty optional stands for a library that was not found, as opposed to one found with
  // entries lacking.
  TPdfLibrary missing(std::nullopt);
  EXPECT_FALSE(missing.Exists());
  std::vector<std::string> states;
  FDocument.OnStateChange = [&states](TPreviewDocument& d) {
    states.push_back(std::to_string(d.State()));
  };
  // Written out with try and catch because the message is compared as well as the type;
  // ADD_FAILURE covers the case where nothing is thrown.
  try {
    FDocument.SaveAsPDF(Path("missing.pdf"), missing);
    ADD_FAILURE() << "no error";
  } catch (const EPDFLibraryError& error) {
    EXPECT_STREQ(error.what(), "The PDF library is not available");
  }
  // The library is checked before the document changes state, so its handlers hear nothing of an
  // export that never began.
  EXPECT_TRUE(states.empty());

  // A library without the page-size entry fails when the export reaches it; the document is
  // still finished.
  TLoggedLibrary logged([](TPdfEntries& entries) { entries.pSetPage = nullptr; });
  EXPECT_THROW(FDocument.SaveAsPDF(Path("entry.pdf"), logged.Library()), EPDFLibraryError);
  // BeginDoc and the information have gone through by the time SetPage is found missing, so a
  // document is open and must be closed on the way out of the error.
  EXPECT_EQ(logged.Log.back(), "EndDoc");
  // The list was not cleared since the first attempt; it holds just these two because that attempt
  // added none.
  EXPECT_EQ(states, (std::vector<std::string>{std::to_string(psSavingPDF), "0"}));
  // The information entry is treated more gently than the page size: when it is absent the call
  // answers -1 and does not throw.
  EXPECT_EQ(TPdfLibrary(TPdfEntries{}).SetDocumentInfo(diAuthor, "x"), -1);
}

TEST_F(PdfExportTest, AnExportWhileAPageIsRecordedIsRefused) {
  FDocument.BeginDoc();
  EXPECT_THROW(FDocument.SaveAsPDF(Path("busy.pdf")), EPreviewError);
  // The refusal must not disturb the recording: the page is still open, and EndDoc can finish it
  // as usual.
  EXPECT_EQ(FDocument.State(), psCreating);
  FDocument.EndDoc();
  EXPECT_FALSE(QFile::exists(Path("busy.pdf")));
}

// The entries the export does not use: a metafile file placed by SetParameters, a page asked
// for last kept blank, and a document begun again dropping the first.
TEST_F(PdfExportTest, TheLibraryPlacesAMetafileFileAndKeepsAPageAskedForLast) {
  FDocument.BeginDoc();
  // The page is filled to its bounds, so the ink found in the PDF later is exactly the area in
  // which the metafile was placed.
  FDocument.Canvas()->Brush().SetColor(gdi::vcl::clBlack);
  FDocument.Canvas()->Rectangle(FDocument.PageBounds());
  FDocument.EndDoc();
  FDocument.Pages(1)->SaveToFile(Path("page.emf"));

  TPdfLibrary library;
  ASSERT_TRUE(library.Exists());
  library.BeginDoc(Path("dropped.pdf"));
  // The second BeginDoc comes without an EndDoc for the first, which must drop the first document
  // together with whatever it had on disk.
  library.BeginDoc(Path("placed.pdf"));
  library.SetPage(pA4, poPortrait, 21000, 29700);
  // The offset is in hundredths of a millimetre, like the page size: 10500 is 105 mm, half the
  // width. Both scales of 0.5 make the picture 105 x 148.5 mm.
  library.SetParameters(10500, 0, 0.5, 0.5);  // the top right quarter
  library.RenderFile(Path("page.emf"));
  // Nothing is drawn after this break, yet the page it opens must stay in the file as a blank
  // second one.
  library.NewPage();
  library.EndDoc();

  const QString pdf = Path("placed.pdf");
  ASSERT_EQ(poppler::PageCountOf(pdf), 2);
  EXPECT_TRUE(PassesQpdfCheck(pdf));
  const QRect ink = InkBounds(poppler::RenderPdfPage(pdf, 1, kDotsPerInch));
  // QRect takes its bottom right corner as inclusive, hence the two subtractions. In pixels the
  // quarter runs from 413 to 826 across and from 0 to 584 down.
  const QRect quarter(
      QPoint(qRound(105 * kDotsPerMillimetre), 0),
      QPoint(qRound(210 * kDotsPerMillimetre) - 1, qRound(148.5 * kDotsPerMillimetre) - 1));
  // The first pair names its type so that the list's element type can be deduced; the bare braces
  // after it follow that type.
  for (const auto& [their, expected] : {std::pair{ink.left(), quarter.left()},
                                        {ink.top(), quarter.top()},
                                        {ink.right(), quarter.right()},
                                        {ink.bottom(), quarter.bottom()}}) {
    EXPECT_LE(std::abs(their - expected), kDotsPerMillimetre) << their << " against " << expected;
  }
  EXPECT_TRUE(InkBounds(poppler::RenderPdfPage(pdf, 2, 20)).isEmpty());
  // The trailing star also matches working files named after the dropped document, not just the
  // document.
  EXPECT_EQ(QDir(FDir.path()).entryList({"dropped.pdf*"}), QStringList{});
}

TEST_F(PdfExportTest, PopplerDrawsThePageAsWeDoAndReadsItsAccents) {
  RecordReportPage();
  FDocument.SaveAsPDF(Path("page.pdf"));
  const QString pdf = Path("page.pdf");
  ASSERT_TRUE(PassesQpdfCheck(pdf));

  const QImage theirs = poppler::RenderPdfPage(pdf, 1, kDotsPerInch);
  ASSERT_FALSE(theirs.isNull());
  // Our drawing takes the size of poppler's image, so one pixel position means the same place on
  // the page in both.
  const QImage ours = testing::Render(*FDocument.Pages(1), theirs.size());
  const QRect theirInk = InkBounds(theirs);
  const QRect ourInk = InkBounds(ours);
  ASSERT_FALSE(ourInk.isEmpty());
  for (const auto& [their, our] : {std::pair{theirInk.left(), ourInk.left()},
                                   {theirInk.top(), ourInk.top()},
                                   {theirInk.right(), ourInk.right()},
                                   {theirInk.bottom(), ourInk.bottom()}}) {
    // Two renderers may round and smooth an edge differently, so each side of the ink may differ
    // by a millimetre, about four pixels.
    EXPECT_LE(std::abs(their - our), kDotsPerMillimetre) << their << " against " << our;
  }
  // Inside the red box, on the blue line, and paper.
  const auto at = [](int xMm10, int yMm10) {
    // Takes tenths of a millimetre and answers a pixel: 750, 800 is 75 by 80 mm, which gives 295,
    // 315.
    return QPoint(qRound(xMm10 / 10.0 * kDotsPerMillimetre),
                  qRound(yMm10 / 10.0 * kDotsPerMillimetre));
  };
  // The points match RecordReportPage: the first is within the box from 300, 500 to 1200, 1100,
  // the second on the line at 2500, the third where nothing is drawn. Moving a shape there means
  // moving its point here.
  for (const QPoint point : {at(750, 800), at(1000, 2500), at(1500, 1500)}) {
    const QColor their = theirs.pixelColor(point);
    const QColor our = ours.pixelColor(point);
    // The differences of the three channels are added up, so 30 is the limit for all of them
    // together, out of a possible 765.
    EXPECT_LE(std::abs(their.red() - our.red()) + std::abs(their.green() - our.green()) +
                  std::abs(their.blue() - our.blue()),
              30)
        << "at " << point.x() << "," << point.y() << ": " << their.name().toStdString()
        << " against " << our.name().toStdString();
  }

  // This holds only if the text is written as text that maps back to its letters; accents drawn as
  // mere shapes would look right above and fail here.
  EXPECT_TRUE(
      poppler::TextOf(pdf).contains(QString::fromUtf8("Pagaré Número: 1/12 año señor acción")))
      << poppler::TextOf(pdf).toStdString();
}

// Text in three fonts, with accents, and a grey box on every page; every page's metafile is as
// long as every other's.
void RecordLongReport(TPreviewDocument& document, int pages) {
  // Coordinates below are tenths of a millimetre: lines are 15 mm apart, the last at 200 + 11 *
  // 150 = 1850, clear of the box that starts at 2200.
  document.SetUnits(mmLoMetric);
  document.BeginDoc();
  for (int page = 1; page <= pages; ++page) {
    // BeginDoc has already opened the first page, so a break is needed only from the second on.
    if (page > 1) {
      document.NewPage();
    }
    gdi::vcl::TCanvas& canvas = *document.Canvas();
    // Each face is tied to one style, plain, bold or italic, so the report uses exactly three
    // fonts. The tests that count embedded fonts rely on this.
    const std::pair<const char*, int> fonts[] = {
        {"Arial", 0}, {"Times New Roman", 1}, {"Courier New", 2}};
    for (int line = 0; line < 12; ++line) {
      const auto& [face, style] = fonts[line % 3];
      canvas.Font().SetName(face);
      canvas.Font().SetStyle(style == 1   ? gdi::vcl::TFontStyles{gdi::vcl::fsBold}
                             : style == 2 ? gdi::vcl::TFontStyles{gdi::vcl::fsItalic}
                                          : gdi::vcl::TFontStyles{});
      // Numbers are padded to two digits, so page 1 and page 30 have text of the same length.
      // Without the padding the metafiles would differ in size, and limits reckoned from page 1
      // would no longer fit the others.
      canvas.TextOut(200, 200 + line * 150,
                     QString::fromUtf8("Pagaré %1, línea %2: año señor acción")
                         .arg(page, 2, 10, QChar('0'))
                         .arg(line, 2, 10, QChar('0')));
    }
    canvas.Brush().SetColor(gdi::vcl::clSilver);
    canvas.Rectangle(200, 2200, 1900, 2400);
  }
  document.EndDoc();
}

// Every page of `pdf`, drawn at 30 dots an inch in one run of pdftoppm.
std::vector<QImage> RenderAllPages(const QString& pdf) {
  QProcess render;
  render.start("pdftoppm", {"-r", "30", "-png", pdf, pdf + "-page"});
  // The outcome of the run is not looked at here. The callers assert how many images came back,
  // and a run that yields too few shows there.
  render.waitForFinished(120000);
  std::vector<QImage> pages;
  const QFileInfo file(pdf);
  // Sorting by name gives page order because pdftoppm pads the page numbers with zeros to equal
  // width.
  for (const QString& png :
       file.dir().entryList({file.fileName() + "-page-*.png"}, QDir::Files, QDir::Name)) {
    // One common pixel format lets images be compared with a plain equality.
    pages.push_back(QImage(file.dir().filePath(png)).convertToFormat(QImage::Format_RGB32));
    // The images are removed once read, so a later run for a PDF of the same name does not pick up
    // old pages.
    QFile::remove(file.dir().filePath(png));
  }
  return pages;
}

// The fonts embedded, as pdffonts lists them: a line each under two lines of heading.
int EmbeddedFontCount(const QString& pdf) {
  const QStringList lines = poppler::Run("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
  // The minimum keeps the start within the list when the tool prints fewer than two lines; the
  // count is then 0. A font's line counts when one of its yes-or-no columns reads yes.
  return static_cast<int>(
      std::count_if(lines.begin() + std::min<qsizetype>(2, lines.size()), lines.end(),
                    [](const QString& line) { return line.contains(" yes "); }));
}

// Pages drafted in parts on several threads, and in rounds when the pages waiting grow large,
// make the document one thread makes: the same pages and text, and each font once (at most once
// a round: rounds that drew the same glyphs share it too).
TEST_F(PdfExportTest, PagesDraftedInPartsMakeTheDocumentOneThreadMakes) {
  constexpr int kPages = 30;
  RecordLongReport(FDocument, kPages);
  // The writer belongs to the caller, which chooses its threads and limit, and it outlives the
  // library made here around it.
  const auto exportWith = [&](pdf::TPdfWriter& writer, const char* name) {
    TPdfLibrary library(TPdfLibrary::WriterEntries(writer));
    FDocument.SaveAsPDF(Path(name), library);
    return Path(name);
  };
  // A single thread with the default limit makes the document against which the others are
  // measured.
  pdf::TPdfWriter oneThread(1);
  const QString one = exportWith(oneThread, "one.pdf");
  const std::vector<QImage> expected = RenderAllPages(one);
  ASSERT_EQ(expected.size(), std::size_t{kPages});
  const int fonts = EmbeddedFontCount(one);
  EXPECT_EQ(fonts, 3);

  // Pages of the long report are equally long, so the size of the first serves as the unit for
  // setting the writer's limit in pages.
  const auto pageBytes = static_cast<std::size_t>(FDocument.Pages(1)->Bytes().size());
  struct Case {
    const char* Name;
    int Threads;
    // For the second case the limit is thirteen and a half pages. Thirteen fit and the fourteenth
    // goes over it, so 30 pages fall into rounds of 14, 14 and 2. The half page keeps the limit
    // clear of an exact page boundary.
    std::size_t KeptBytes;
    int Rounds;
  };
  // Rounds of 14 pages (two parts each) and a last of two (one part).
  for (const Case& c : {Case{"parts.pdf", 3, pdf::TPdfWriter::kKeptBytes, 1},
                        Case{"rounds.pdf", 2, 13 * pageBytes + pageBytes / 2, 3}}) {
    SCOPED_TRACE(c.Name);
    pdf::TPdfWriter writer(c.Threads, c.KeptBytes);
    const QString pdf = exportWith(writer, c.Name);
    EXPECT_TRUE(PassesQpdfCheck(pdf));
    EXPECT_EQ(poppler::TextOf(pdf), poppler::TextOf(one));
    // Within one round the parts must share their fonts, so the count equals the single thread's.
    // Three rounds may each embed the three fonts again, which allows up to nine.
    if (c.Rounds == 1) {
      EXPECT_EQ(EmbeddedFontCount(pdf), fonts);
    } else {
      EXPECT_LE(EmbeddedFontCount(pdf), c.Rounds * fonts);
    }
    const std::vector<QImage> pages = RenderAllPages(pdf);
    ASSERT_EQ(pages.size(), expected.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
      // Equality is exact, with no tolerance, because the same tool draws both files at the same
      // resolution.
      EXPECT_EQ(pages[page], expected[page]) << "page " << page + 1;
    }
  }
}

// A malformed metafile ends the document at its fault, whatever the threads: the pages before it
// are whole, its own is drawn up to the fault, and its error comes once the document is in place
// (from the page break that drafted it, when the pages waiting had grown large).
TEST_F(PdfExportTest, AMalformedPageEndsTheDocumentAtItsFault) {
  constexpr int kPages = 20;
  constexpr int kBroken = 15;
  RecordLongReport(FDocument, kPages);
  // Page 1 with its last record, the end of file, claiming three bytes: all it draws comes before.
  QByteArray broken = FDocument.Pages(1)->Bytes();
  constexpr qsizetype kEndOfFileRecord = 20;
  // The closing record is 20 bytes long and has its size field 4 bytes in, after the type. Three
  // is less than the 8 bytes that type and size alone take up, so the record cannot be valid.
  // Calling data() detaches the copy, and the document's own first page stays intact.
  qToLittleEndian<quint32>(3, broken.data() + broken.size() - kEndOfFileRecord + 4);
  const auto pageBytes = static_cast<std::size_t>(FDocument.Pages(1)->Bytes().size());

  struct Case {
    const char* Name;
    int Threads;
    std::size_t KeptBytes;
    // Tells where the error must surface. With the default limit nothing is drafted until EndDoc.
    // With five and a half pages the rounds are of six, so page 15 is in the third, drafted at the
    // break after page 18.
    bool RaisedByPageBreak;
  };
  for (const Case& c : {Case{"one.pdf", 1, pdf::TPdfWriter::kKeptBytes, false},
                        Case{"parts.pdf", 3, pdf::TPdfWriter::kKeptBytes, false},
                        Case{"rounds.pdf", 2, 5 * pageBytes + pageBytes / 2, true}}) {
    SCOPED_TRACE(c.Name);
    pdf::TPdfWriter writer(c.Threads, c.KeptBytes);
    TPdfLibrary library(TPdfLibrary::WriterEntries(writer));
    const QString pdf = Path(c.Name);
    library.BeginDoc(pdf);
    bool raisedByPageBreak = false;
    try {
      for (int page = 1; page <= kPages; ++page) {
        if (page > 1) {
          library.NewPage();
        }
        // The local copy keeps the bytes alive for the length of the RenderMemory call, which is
        // given a bare pointer and a size.
        const QByteArray bytes = page == kBroken ? broken : FDocument.Pages(page)->Bytes();
        library.RenderMemory(bytes.constData(), static_cast<std::int32_t>(bytes.size()));
      }
    } catch (const emf::EInvalidMetafile&) {
      // The exception also leaves the page loop, so no further page is sent before the document is
      // ended.
      raisedByPageBreak = true;
    }
    EXPECT_EQ(raisedByPageBreak, c.RaisedByPageBreak);
    if (c.RaisedByPageBreak) {
      // An error already raised at the page break must not come a second time: EndDoc has to
      // finish the file quietly, or the test fails here.
      library.EndDoc();
    } else {
      EXPECT_THROW(library.EndDoc(), emf::EInvalidMetafile);
    }
    // The faulty page is the last one in the file, and pages 16 to 20 are dropped, even those
    // already handed over before the error surfaced.
    ASSERT_EQ(poppler::PageCountOf(pdf), kBroken);
    EXPECT_TRUE(PassesQpdfCheck(pdf));
    const std::vector<QImage> pages = RenderAllPages(pdf);
    ASSERT_EQ(pages.size(), std::size_t{kBroken});
    // The faulty page is a copy of page 1 whose drawing all precedes the fault, so it must look
    // the same as page 1.
    EXPECT_EQ(pages.back(), pages.front());
    // Index 13 is page 14, whose text carries another number. That it differs shows that the
    // equality above is more than all pages looking alike at this resolution.
    EXPECT_NE(pages[kBroken - 2], pages.front());
  }
}

}  // namespace
}  // namespace quenda::preview
