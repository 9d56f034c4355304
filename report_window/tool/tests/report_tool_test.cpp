// quenda-report run as users run it, on a real sealed register: one loan to a page file or a
// TIFF file, every loan into a folder, the failures that exit 1 and leave no file, and printing
// through the CUPS PDF queue.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "loan_register/demo_data.h"
#include "loan_register/loan_tables.h"
#include "platform/emf/tests/recorded_text.h"
#include "preview/document/preview_document.h"
#include "report_window/tool/report_output.h"
#include "testing/cups_pdf.h"
#include "testing/reading.h"

namespace quenda::report {
namespace {

// The same password seals the register in SetUp and reaches the tool through its environment in
// Run; if the two differed, the tool could not open what the fixture made.
constexpr char kPassword[] = "48151623";

// One finished run of the tool: its exit code and its two output streams, decoded as UTF-8 because
// client names and messages carry accents.
struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// The demo register (loan 4 has a rate of 0, so no installment) and a sixth loan whose start
// date was never filled in.
class ReportToolTest : public ::testing::Test {
 protected:
  // The store is local, so it is destroyed before a test starts the tool on the same folder.
  // Register, picture and the tests' output files all share FFolder, which is why later checks
  // filter a listing by name.
  void SetUp() override {
    ASSERT_TRUE(FFolder.isValid());
    loan_register::TLoanStore store;
    store.Open(FFolder.path(), kPassword);
    loan_register::AddDemoRecords(store);
    loan_register::WriteDemoPicture(FFolder.path());
    // Becomes loan 6, after the five demo loans. The rate is not 0, so it does not fail as loan 4
    // does; the start date left out is what gives "'' is not a valid date".
    store.tPrestamos.Append();
    store.tPrestamos.SetFieldValue("Id", 1);
    store.tPrestamos.SetFieldValue("Capital", 5000);
    store.tPrestamos.SetFieldValue("Interes", 2.0);
    store.tPrestamos.Post();
  }

  // Puts the register folder ahead of `args`, so callers pass just the options. A run that
  // outlasts two minutes fails the test without stopping it.
  TRun Run(const QStringList& args) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUENDA_DB_PASSWORD", kPassword);
    process.setProcessEnvironment(environment);
    process.start(QUENDA_REPORT_TOOL, QStringList{FFolder.path()} + args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  QString Path(const QString& name) const { return FFolder.filePath(name); }

  // The register's own rich-text file, named as the report's default text spells it; its text.
  QString WriteRichTextFile() const {
    // Local to this method, so the file is flushed and closed on return. Call it before Run, as
    // the tool has to find the text when it makes the report.
    QFile file(Path("ZazeVivo.rtf"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // In code page 1252 the escape \'e9 is é, and \par ends a paragraph. The string returned below
    // is the same text with those decoded, so the two must be changed together.
    file.write(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 "
        "Condiciones generales del pr\\'e9stamo\\par "
        "El deudor pagar\\'e1 cada cuota en la fecha de vencimiento indicada en el "
        "pagar\\'e9.\\par "
        "Any payment received after the due date carries the interest stated above.\\par}");
    return "Condiciones generales del préstamo\n"
           "El deudor pagará cada cuota en la fecha de vencimiento indicada en el pagaré.\n"
           "Any payment received after the due date carries the interest stated above.";
  }

  // A note and the rich-text page of a report's PDF, drawn by poppler, read back by OCR.
  void ExpectReadable(const QString& pdf, const QString& client, const QString& richText) const {
    // Page 1 is the first of twelve notes. The space before the comma after the client's name is
    // how the report sets it, and the text checks elsewhere expect it too.
    const QImage note = quenda::testing::cups::RenderPdfPage(pdf, 1, 200);
    EXPECT_TRUE(quenda::testing::ReadsAs(
        note, "Pagaré Número: 1/12 Yo, " + client +
                  " , mayor de edad, identificado/a como aparece al pie de mi firma, actuando en "
                  "nombre propio, por medio del presente escrito manifiesto, lo siguiente:"))
        << pdf.toStdString() << ", page 1";
    // The rich text is the last of the 14 pages, so a change in the number of notes moves it.
    EXPECT_TRUE(
        quenda::testing::ReadsAs(quenda::testing::cups::RenderPdfPage(pdf, 14, 200), richText))
        << pdf.toStdString() << ", page 14";
  }

  // Made anew for each test and deleted with its contents afterwards, so files of one test cannot
  // satisfy another.
  QTemporaryDir FFolder;
};

// The page texts of a page file, page by page.
QStringList PageTexts(const QString& pageFile) {
  preview::TPreviewDocument document;
  document.LoadFromFile(pageFile);
  QStringList pages;
  // Document pages count from 1, while the returned list counts from 0: note 12 is pages[11].
  for (int pageNo = 1; pageNo <= document.TotalPages(); ++pageNo) {
    // The bar marks where one text run ends, so a phrase searched for with contains() must lie
    // within a single run.
    pages.push_back(emf::testing::RecordedTextRuns(document.Pages(pageNo)->Bytes()).join('|'));
  }
  return pages;
}

// Counts the images in a TIFF file. A file that cannot be opened counts as 0, so the comparison
// with 14 fails instead of crashing.
int TiffFrames(const QString& file) {
  TIFF* tiff = TIFFOpen(QFile::encodeName(file).constData(), "r");
  if (tiff == nullptr) {
    return 0;
  }
  int frames = 0;
  // TIFFOpen has already read the first directory, so it is counted before moving on. With 14
  // frames the call succeeds 13 times and then returns 0.
  do {
    ++frames;
  } while (TIFFReadDirectory(tiff) != 0);
  TIFFClose(tiff);
  return frames;
}

QString PdfInfoField(const QString& pdf, const QString& field) {
  return quenda::testing::cups::PdfInfoField(pdf, field);
}

TEST_F(ReportToolTest, OneLoanToAPageFileATiffAndAPdf) {
  const QString richText = WriteRichTextFile();
  // With lometric units the page size, which is the first text run of a page, reads in tenths of a
  // millimetre.
  const TRun ppv =
      Run({"--loan", "3", "-o", Path("alberto.ppv"), "--units", "lometric", "--paper", "A4"});
  ASSERT_EQ(ppv.ExitCode, 0) << ppv.Err.toStdString();
  EXPECT_EQ(ppv.Out.trimmed(), Path("alberto.ppv"));
  const QStringList pages = PageTexts(Path("alberto.ppv"));
  ASSERT_EQ(pages.size(), 14);
  for (int note = 1; note <= 12; ++note) {
    EXPECT_TRUE(pages[note - 1].contains(QString("Pagaré Número: %1/12 ").arg(note)));
    EXPECT_TRUE(pages[note - 1].contains("Yo, Alberto Díaz , mayor de edad"));
    EXPECT_TRUE(pages[note - 1].contains("la suma cierta de $89 PESOS 00/MN."));
  }
  // A4 less four 10 mm lengths, in tenths of a millimetre.
  EXPECT_TRUE(pages[0].startsWith("1700 x 2170 (1/10 mm)|")) << pages[0].left(40).toStdString();

  const TRun tif = Run({"-o", Path("first.tif")});
  ASSERT_EQ(tif.ExitCode, 0) << tif.Err.toStdString();
  EXPECT_EQ(TiffFrames(Path("first.tif")), 14);
  // The frames are at the screen's 96 dots per inch: enlarged, as a reader zooms in.
  QImageReader frames(Path("first.tif"));
  // Frames count from 0, so 13 is the fourteenth, the rich-text page.
  ASSERT_TRUE(frames.jumpToImage(13));
  const QImage frame = frames.read();
  EXPECT_TRUE(quenda::testing::ReadsAs(
      frame.scaled(frame.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation), richText))
      << "the rich-text page of the TIFF file";

  const TRun pdf = Run({"--loan", "5", "-o", Path("carla.pdf")});
  ASSERT_EQ(pdf.ExitCode, 0) << pdf.Err.toStdString();
  EXPECT_FALSE(quenda::testing::cups::Run("qpdf", {"--check", Path("carla.pdf")}).isEmpty());
  EXPECT_EQ(PdfInfoField(Path("carla.pdf"), "Pages"), "14");
  EXPECT_EQ(PdfInfoField(Path("carla.pdf"), "Title"), "Master Report");
  EXPECT_EQ(PdfInfoField(Path("carla.pdf"), "Producer"), "Quenda Preview Engine");
  // This checks the text stored in the PDF; ExpectReadable below checks the drawn glyphs by OCR.
  // Either can be right while the other is wrong.
  const QString text = quenda::testing::cups::Run("pdftotext", {Path("carla.pdf"), "-"});
  EXPECT_TRUE(text.contains("Yo, Carla Méndez , mayor de edad"));
  EXPECT_TRUE(text.contains("Pagaré Número: 12/12"));
  ExpectReadable(Path("carla.pdf"), "Carla Méndez", richText);
}

TEST_F(ReportToolTest, FailuresExitOneWithTheReasonAndLeaveNoFile) {
  struct Case {
    QStringList Args;
    QString Target;
    QString Reason;
  };
  // Loans 99, 6 and 4 fail because of the register's data. Loan 1 can be made, so its two cases
  // fail on the missing folder, once for a page file and once for a PDF.
  const Case cases[] = {
      {{"--loan", "99"},
       Path("missing.ppv"),
       "quenda-report: loan 99: not in the register, which holds 6 loans\n"},
      {{"--loan", "6"}, Path("nodate.ppv"), "'' is not a valid date"},
      {{"--loan", "4"},
       Path("rate0.ppv"),
       "quenda-report: loan 4: has no installment at a rate of 0 % (Invalid floating point "
       "operation)\n"},
      {{"--loan", "1"}, Path("no/such/folder/report.ppv"), "Cannot create file"},
      {{"--loan", "1"}, Path("no/such/folder/report.pdf"), "Cannot create file"},
  };
  for (const Case& c : cases) {
    // Each target has a name of its own that did not exist before, so finding it afterwards would
    // mean the failed run left it.
    const TRun run = Run(c.Args + QStringList{"-o", c.Target});
    EXPECT_EQ(run.ExitCode, 1) << c.Target.toStdString();
    EXPECT_TRUE(run.Err.contains(c.Reason)) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(c.Target)) << c.Target.toStdString();
  }

  // A report that cannot be made leaves the file already there as it was, and nothing beside it.
  QFile existing(Path("kept.ppv"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("earlier report");
  existing.close();
  EXPECT_EQ(Run({"--loan", "6", "-o", Path("kept.ppv")}).ExitCode, 1);
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_EQ(existing.readAll(), "earlier report");
  // Hidden files are listed too, so a leftover working file with "kept" in its name would show up
  // here.
  EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden).filter("kept"),
            QStringList{"kept.ppv"});
}

TEST_F(ReportToolTest, AllLoansIntoAFolderWithProgress) {
  const QString folder = Path("reports");
  const TRun run = Run({"--all", "-o", folder});
  // Loans 4 and 6 cannot be made; the others are.
  EXPECT_EQ(run.ExitCode, 1);
  // Progress goes to the error stream, and loans 4 and 6 are announced as well: a failure does not
  // stop the loans after it.
  for (int loan = 1; loan <= 6; ++loan) {
    EXPECT_TRUE(run.Err.contains(QString("loan %1 of 6\n").arg(loan))) << run.Err.toStdString();
  }
  EXPECT_TRUE(run.Err.contains("loan 4: has no installment at a rate of 0 %"));
  // In name order, to match the sorted listing. Ana López has two loans, and the loan number in
  // the name keeps the second file from replacing the first.
  const QStringList expected{"Alberto Díaz - loan 3.pdf", "Ana López - loan 1.pdf",
                             "Ana López - loan 2.pdf", "Carla Méndez - loan 5.pdf"};
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
  for (const QString& name : expected) {
    EXPECT_EQ(PdfInfoField(QDir(folder).filePath(name), "Pages"), "14") << name.toStdString();
  }

  // A file where the folder should be: named, with the system's reason, and left alone.
  const QString taken = QDir(folder).filePath(expected.front());
  const TRun refused = Run({"--all", "-o", taken});
  EXPECT_EQ(refused.ExitCode, 1);
  // Compared whole, not by contains(): no "loan 1 of 6" line may appear, so the folder has to be
  // refused before the first report.
  EXPECT_EQ(refused.Err,
            QString("quenda-report: Cannot create folder \"%1\". Not a directory\n").arg(taken));
  EXPECT_EQ(PdfInfoField(taken, "Pages"), "14");
}

TEST_F(ReportToolTest, PrintsThroughTheSpooler) {
  if (quenda::testing::cups::PdfQueue().isNull()) {
    GTEST_SKIP() << "CUPS with the QuendaPDF queue is not running (scripts/test-services.sh)";
  }
  const QDir spool(quenda::testing::cups::PdfOutputFolder());
  // PDFs of earlier runs would match "loan_5" as well, and WaitForPdf could then return an old
  // file instead of this job's.
  for (const QString& old : spool.entryList({"*loan_5_*"}, QDir::Files)) {
    QFile::remove(spool.filePath(old));
  }
  const QString richText = WriteRichTextFile();
  const TRun run = Run({"--loan", "5", "--print", "--printer", "QuendaPDF"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  // The back end writes the job title with underscores for spaces.
  const QString pdf = quenda::testing::cups::WaitForPdf("loan_5");
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_EQ(quenda::testing::cups::PdfInfoField(pdf, "Pages"), "14");
  const QString text = quenda::testing::cups::Run("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(text.contains("Pagaré Número: 12/12")) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains("Carla Méndez"));
  ExpectReadable(pdf, "Carla Méndez", richText);
}

TEST(ReportFileNameTest, ClientNamesBecomeSafeFileNames) {
  struct Case {
    QString Client;
    QString File;
  };
  // Slashes become underscores and leading dots go; runs of white space shrink to one space and
  // the ends are trimmed. If nothing is left, the name is "client". Names are cut to 60 UTF-16
  // units: 70 characters become 60, but 59 letters and an emoji make 61 units, and a cut at 60
  // would split the emoji's surrogate pair, so it is dropped whole and 59 remain.
  const Case cases[] = {
      {"Ana López", "Ana López - loan 7.pdf"},
      {"../../etc/passwd", "_.._etc_passwd - loan 7.pdf"},
      {"  María\tdel\nCarmen ", "María del Carmen - loan 7.pdf"},
      {"...", "client - loan 7.pdf"},
      {"", "client - loan 7.pdf"},
      {QString(70, QChar(0x4E2D)), QString(60, QChar(0x4E2D)) + " - loan 7.pdf"},
      {QString(59, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80"),
       QString(59, 'a') + " - loan 7.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tool::ReportFileName(c.Client, 7, "pdf"), c.File) << c.Client.toStdString();
  }
}

}  // namespace
}  // namespace quenda::report
