// The program's flow end to end on a real sealed register and the real CUPS queue: a double
// click opens a loan's report, which is printed, saved and exported, and closing the report
// window shows the register on the same records.
#include <tiffio.h>

#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QToolButton>

#include "loan_register/form1.h"
#include "platform/dbwidgets/db_grid.h"
#include "platform/emf/metafile.h"
#include "preview/document/preview_document.h"
#include "preview/view/preview_control.h"
#include "report_window/window/page_clipboard.h"
#include "report_window/window/tests/main_form_fixture.h"
#include "testing/cups_pdf.h"

namespace quenda::report_window::testing {
namespace {

namespace cups = quenda::testing::cups;

constexpr int kReportPages = 14;

struct TCurrentRecords {
  QString Agent;
  QString Client;
  QString LoanDate;
  int Capital;
  bool operator==(const TCurrentRecords&) const = default;
};

TCurrentRecords CurrentRecords(loan_register::TForm1& form) {
  return {form.tAgente.AsString("Nombre"), form.tClientes.AsString("Nombre"),
          form.tPrestamos.AsString("FechaInicial"), form.tPrestamos.AsInteger("Capital")};
}

int TiffFrames(const QString& path) {
  TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
  if (tiff == nullptr) {
    return 0;
  }
  const int frames = TIFFNumberOfDirectories(tiff);
  TIFFClose(tiff);
  return frames;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using ReportFlow = MainFormFixture;

TEST_F(ReportFlow, DoubleClickPrintSaveExportAndCloseBackToTheSameRecords) {
  if (cups::PdfQueue().isNull()) {
    GTEST_SKIP() << "no CUPS queue " << cups::kPdfQueue << " (scripts/test-services.sh adds it)";
  }
  MakeWindows();
  OpenReportOnLoan(1);  // Ana López's second loan, 5000 at 3.5
  const TCurrentRecords opened = CurrentRecords(*form1);
  EXPECT_EQ(opened.Capital, 5000);
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  ASSERT_EQ(preview.TotalPages(), kReportPages);

  // Print all pages on the PDF queue, chosen in the printer setup.
  const QString title = QString("quenda-report-window-%1").arg(QDateTime::currentMSecsSinceEpoch());
  preview.SetPrintJobTitle(title);
  AnswerNextDialog<QDialog>([](QDialog& dialog) {
    auto* printers = dialog.findChild<QComboBox*>("Printers");
    printers->setCurrentIndex(printers->findText(cups::kPdfQueue));
    dialog.accept();
  });
  mainForm->btnPrint->click();
  const QString printed = cups::WaitForPdf(title);
  ASSERT_FALSE(printed.isEmpty()) << "the job never reached the queue's PDF folder";
  EXPECT_EQ(cups::PageCountOf(printed), kReportPages);
  const QString printedText = cups::TextOf(printed);
  EXPECT_TRUE(printedText.contains("Pagaré Número: 1/12")) << printedText.left(500).toStdString();
  EXPECT_TRUE(printedText.contains("Pagaré Número: 12/12"));
  EXPECT_TRUE(printedText.contains("Yo, Ana López"));
  QFile::remove(printed);

  // A page file that opens again with its pages.
  ChooseInNextFileDialog(FilePath("report.ppv"));
  mainForm->btnSave->click();
  preview::TPreviewDocument reopened;
  reopened.LoadFromFile(FilePath("report.ppv"));
  EXPECT_EQ(reopened.TotalPages(), kReportPages);

  // PDF and TIFF.
  ChooseInNextFileDialog(FilePath("report.pdf"));
  mainForm->btnSavePDF->click();
  EXPECT_EQ(cups::PageCountOf(FilePath("report.pdf")), kReportPages);
  EXPECT_TRUE(cups::TextOf(FilePath("report.pdf")).contains("Pagaré Número: 12/12"));
  EXPECT_EQ(cups::PdfInfoField(FilePath("report.pdf"), "Title"), "Master Report");
  ChooseInNextFileDialog(FilePath("report.tif"));
  mainForm->btnSaveTIF->click();
  EXPECT_EQ(TiffFrames(FilePath("report.tif")), kReportPages);

  // One page as an enhanced metafile: its own bytes (that LibreOffice opens such a page is
  // checked by `make interop`).
  preview.SetCurrentPage(3);
  const QByteArray third = preview.Pages(3)->Bytes();
  ChooseInNextFileDialog(FilePath("note-3"));
  mainForm->ExportCurrent->trigger();
  const QByteArray exported = FileBytes(FilePath("note-3.emf"));
  EXPECT_EQ(exported, third) << "the default extension is added";
  EXPECT_EQ(exported.mid(40, 4), QByteArray(" EMF"));

  // The clipboard offers the metafile and a picture of the page.
  mainForm->CopyCurrent->trigger();
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(clipboard, nullptr);
  EXPECT_EQ(clipboard->data(kEmfMimeType), third);
  EXPECT_TRUE(clipboard->hasImage());

  mainForm->close();
  EXPECT_FALSE(mainForm->isVisible());
  EXPECT_TRUE(form1->isVisible());
  EXPECT_EQ(CurrentRecords(*form1), opened);
  EXPECT_EQ(form1->DBGrid3->currentIndex().row(), 1);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

struct TToolRun {
  int ExitCode;
  QString Out;
  QString Err;
};

TToolRun RunReportTool(const QStringList& args) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QUENDA_DB_PASSWORD", loan_register::testing::kTestPassword);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  tool.setProcessEnvironment(environment);
  tool.start(QUENDA_REPORT_TOOL, args);
  EXPECT_TRUE(tool.waitForFinished(120000));
  return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()).trimmed(),
          QString::fromUtf8(tool.readAllStandardError())};
}

// The faces a PDF's fonts are embedded in, without their subset tags ("ABCDEF+Tahoma").
QStringList PdfFaces(const QString& pdf) {
  QStringList faces;
  const QStringList lines = cups::Run("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines.mid(2)) {  // below the heading and its rule
    faces << line.section(' ', 0, 0).section('+', -1);
  }
  faces.removeDuplicates();
  faces.sort();
  return faces;
}

TEST_F(ReportFlow, TheToolsPdfIsSetInTheFacesOfTheWindowsOwn) {
  MakeWindows();
  OpenReportOnLoan(0);
  ChooseInNextFileDialog(FilePath("window.pdf"));
  mainForm->btnSavePDF->click();
  // The program keeps the register open for writing; the tool runs after it, as a user would.
  mainForm.reset();
  form1.reset();
  const TToolRun run = RunReportTool({dir.path(), "--loan", "1", "-o", FilePath("tool.pdf")});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  const QStringList faces = PdfFaces(FilePath("window.pdf"));
  EXPECT_FALSE(faces.isEmpty());
  EXPECT_EQ(PdfFaces(FilePath("tool.pdf")).join(", ").toStdString(),
            faces.join(", ").toStdString());
}

TEST_F(ReportFlow, SnapshotRendersTheWindowOnTheLoanOffscreen) {
  const QString picture = FilePath("window.png");
  const TToolRun run =
      RunReportTool({dir.path(), "--loan", "5", "--snapshot", picture, "--size", "1000", "700"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out, picture);
  const QImage image(picture);
  EXPECT_EQ(image.size(), QSize(1000, 700));

  const TToolRun missing = RunReportTool({dir.path(), "--loan", "99", "--snapshot", picture});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(missing.Err.contains("there is no loan 99")) << missing.Err.toStdString();
  const TToolRun tooSmall =
      RunReportTool({dir.path(), "--snapshot", picture, "--size", "10", "700"});
  EXPECT_EQ(tooSmall.ExitCode, 2);
}

}  // namespace
}  // namespace quenda::report_window::testing
