// The Master Report on recorded pages: the fourteen pages of a known loan, the notes' lines and
// their spacing, the due dates, a name cut at the box, long rich text, a start date that is no
// date, the size caption in every unit and the random circles.
#include "report_window/report/master_report.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#include "platform/app/error_handler.h"
#include "platform/gdi/vcl_bitmap.h"
#include "preview/document/preview_document.h"
#include "preview/document/tests/document_fixture.h"
#include "report_window/report/report_dates.h"
#include "report_window/report/report_defaults.h"
#include "report_window/report/tests/recorded_page.h"
#include "testing/cups_pdf.h"
#include "testing/reading.h"

namespace quenda::report {
namespace {

using testing::ReadRecordedPage;
using testing::TRecordedPage;

// Body lines of one note. In a page's Texts the size caption is at index 0 and the title at 1, so
// body line n, counted from 1, is at index n + 1 and the last one at 20.
constexpr int kNoteLines = 19;

QImage RegisterPicture() {
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(QColor(48, 144, 207));
  return picture;
}

// Builds a report on a known loan with a fixed clock and collects the messages that would reach
// the user. A test that changes FData must call SetData again before GeneratePages, as the tests
// below do.
class MasterReportTest : public ::testing::Test {
 protected:
  MasterReportTest() {
    // The sink captures this fixture, so the destructor has to put the previous one back;
    // otherwise a later message would be written into a destroyed vector.
    FPreviousSink = app::SetMessageSink(
        [this](app::TMessageKind, const QString& text) { FMessages.push_back(text); });
    FData.ClientName = "Ana López";
    FData.AgentName = "Dulvo Rova";
    FData.AgentCity = "Guadalajara";
    FData.AgentCLABE = "002180700012345678";
    // The 31st makes the due dates meet shorter months. The text goes through StartDateText
    // because the report reads it back in the system's own date format, which differs between
    // machines.
    FData.StartDate = StartDateText(QDate(2026, 1, 31));
    FData.Installment = "946";
    FData.Picture = RegisterPicture();
    FReport.SetData(FData);
    FReport.SetUnitsCaption("1/100 mm");
    // The last part of a note prints the current moment, so a fixed clock keeps that line
    // comparable. The time is not midnight, which DateTimeText would leave out.
    FReport.SetClock([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
  }
  ~MasterReportTest() override { app::SetMessageSink(FPreviousSink); }

  TRecordedPage Page(int pageNo) { return ReadRecordedPage(FDocument.Pages(pageNo)->Bytes()); }

  // The twenty-one texts of a note: size caption, title and body lines.
  std::vector<testing::TRecordedText> NoteTexts(int pageNo) {
    // The count is only expected here, not asserted, because ASSERT needs a void function. Callers
    // that index the result check the size again first.
    std::vector<testing::TRecordedText> texts = Page(pageNo).Texts;
    EXPECT_EQ(texts.size(), 2u + kNoteLines) << "page " << pageNo;
    return texts;
  }

  // Members are built in this order and destroyed in reverse: the printer scope is in place before
  // the document exists and outlives it, and FReport is constructed on the finished FDocument.
  preview::testing::TPrinterScope FNoPrinter{{}};
  preview::TPreviewDocument FDocument;
  TMasterReport FReport{FDocument};
  TMasterReportData FData;
  std::vector<QString> FMessages;
  app::TMessageSink FPreviousSink;
};

TEST_F(MasterReportTest, KnownLoanGivesTwelveNotesPicturePageAndTextPage) {
  FReport.GeneratePages();
  // GeneratePages passes a failure such as a bad start date to the message sink instead of
  // throwing it to the test, so an empty list is part of what success means.
  EXPECT_TRUE(FMessages.empty());
  EXPECT_EQ(FDocument.State(), preview::psReady);
  ASSERT_EQ(FDocument.TotalPages(), 14);

  const gdi::TRect frame = FReport.PageBoundsAfterMargin();
  // 100 tenths of a millimetre, the 10 mm margin, converted to the document's unit; in hundredths
  // of a millimetre that is 1000.
  const std::int32_t tenMm = FDocument.XFrom(preview::mmLoMetric, 100);
  // 10 mm margins on the paper of the page-setup dialog.
  EXPECT_EQ(frame, (gdi::TRect{tenMm, tenMm, FDocument.PaperWidth() - tenMm,
                               FDocument.PaperHeight() - tenMm}));
  for (int pageNo = 1; pageNo <= 14; ++pageNo) {
    const TRecordedPage page = Page(pageNo);
    ASSERT_FALSE(page.Rectangles.empty()) << "page " << pageNo;
    // The frame is the first rectangle recorded on a page and the note's box the second, an order
    // the clipping test also relies on.
    EXPECT_EQ(page.Rectangles.front(), frame) << "page " << pageNo;
    if (pageNo <= 12) {
      const QStringList runs = page.TextRuns();
      // value(1) gives an empty string when the title is absent, so a short page fails the
      // comparison instead of reading past the list.
      EXPECT_EQ(runs.value(1),
                QString(28, ' ') + "Pagaré Número: " + QString::number(pageNo) + "/12 ");
      EXPECT_TRUE(runs.contains("la suma cierta de $946 PESOS 00/MN.")) << "page " << pageNo;
      EXPECT_EQ(page.Pictures, 1) << "page " << pageNo;
    }
  }
  EXPECT_EQ(Page(13).Pictures, 1);
  EXPECT_TRUE(Page(13).Texts.empty());
  // The fallback text has line breaks and arrives as several runs; joining and simplifying reduces
  // both to single spaces.
  EXPECT_EQ(Page(14).TextRuns().join(' ').simplified(),
            "The \"ZazeVivo.rtf\" file could not be found!");
}

TEST_F(MasterReportTest, MissingPicturesLeaveTheirPlaceBlank) {
  // A null image stands for a missing one. The picture of the notes and that of page 13 are set
  // separately, so both are cleared, and neither the page count nor the number of texts may
  // change.
  FData.Picture = QImage();
  FReport.SetData(FData);
  FReport.SetPagePicture(QImage());
  FReport.GeneratePages();
  EXPECT_TRUE(FMessages.empty());
  ASSERT_EQ(FDocument.TotalPages(), 14);
  EXPECT_EQ(Page(1).Pictures, 0);
  EXPECT_EQ(Page(1).Texts.size(), 2u + kNoteLines);
  EXPECT_EQ(Page(13).Pictures, 0);
}

TEST_F(MasterReportTest, NoteLinesAreTheTextWithItsAdvances) {
  FReport.GeneratePages();
  const std::vector<testing::TRecordedText> texts = NoteTexts(1);
  ASSERT_EQ(texts.size(), 2u + kNoteLines);
  const QString expected[kNoteLines] = {
      "Yo, Ana López , mayor de edad, identificado/a como aparece al pie de mi firma,",
      "actuando en nombre propio, por medio del presente escrito manifiesto, lo siguiente: ",
      "PRIMERO: Que debo y pagaré, incondicional y solidariamente a la orden de Dulvo Rova",
      "o a la persona natural o jurídica a quien el mencionado acreedor ceda o endose sus "
      "derechos sobre este pagare,",
      "la suma cierta de $946 PESOS 00/MN.",
      "SEGUNDO: Que el pago total de la mencionada obligación se efectuara en un solo contado, "
      "el " +
          ShortDateText(QDate(2026, 2, 28)),
      "en las dependencias de Dulvo Rova ubicada en la ciudad de Guadalajara",
      "ó en la Cuenta CLABE del Banco: 002180700012345678.",
      "TERCERO: Que en caso de mora pagaré a Dulvo Rova",
      "o a la persona natural o jurídica a quien el mencionado acreedor ceda o endose sus "
      "derechos, intereses de mora a ",
      "la más alta tasa permitida por la Ley, desde el día siguiente a la fecha de exigibilidad "
      "del presente pagare,",
      "y hasta cuando su pago total se efectúe.",
      "CUARTO: Expresamente declaro excusado el protesto del presente pagaré y los "
      "requerimientos judiciales ",
      "o extrajudiciales para la constitución en mora. ",
      "QUINTO: En caso de que haya lugar al recaudo judicial o extrajudicial de la obligación "
      "contenida ",
      "en el presente título valor será a mi cargo las costas judiciales y/o los honorarios que "
      "se causen por tal razón.",
      "En constancia de lo anterior firmamos la presente autorización, a " +
          DateTimeText(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15))),
      QString(21, ' ') + "DEUDOR(A)" + QString(62, ' ') + "ACREEDOR(A)",
      QString(11, ' ') + "Ana López" + QString(63, ' ') + "Dulvo Rova",
  };
  // Lines of the font's height after each line: 4 after the title, then the body's own.
  const int advances[kNoteLines] = {1, 4, 1, 1, 4, 1, 1, 4, 1, 1, 1, 4, 1, 4, 1, 4, 4, 3, 0};

  // The body is set in 9 points, one line of it that many points in the document's unit.
  const std::int32_t lineHeight = texts[3].Reference.Y - texts[2].Reference.Y;
  // 9 points at 72 to the inch and 2540 units to the inch are 317.5 units, which the integer
  // division makes 317; the tolerance of 1 admits either rounding.
  EXPECT_NEAR(lineHeight, 9 * 2540 / 72, 1);
  const std::int32_t left = texts[1].Reference.X;
  for (int line = 0; line < kNoteLines; ++line) {
    const testing::TRecordedText& text = texts[2 + line];
    EXPECT_EQ(text.Text, expected[line]) << "line " << line + 1;
    EXPECT_EQ(text.Reference.X, left) << "line " << line + 1;
    ASSERT_TRUE(text.Clip.has_value()) << "line " << line + 1;
    // The last line has no successor to measure against, so its advance of 0 is never compared.
    if (line + 1 < kNoteLines) {
      EXPECT_EQ(texts[3 + line].Reference.Y - text.Reference.Y, advances[line] * lineHeight)
          << "line " << line + 1;
    }
  }
  // The 17-point title is four of its own lines above the first.
  EXPECT_NEAR(texts[2].Reference.Y - texts[1].Reference.Y, 4 * 17 * 2540 / 72, 4);
}

// What a program prints on standard output; empty when it fails.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  // waitForFinished is also false when the program cannot be started, so a missing tool looks like
  // a failing one: empty output, which the callers' checks then reject.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(MasterReportTest, ExportedPdfReadsAsTheNotesInOrder) {
  FReport.GeneratePages();
  QTemporaryDir folder;
  const QString pdf = folder.filePath("report.pdf");
  FDocument.SaveAsPDF(pdf);
  // qpdf exits with a non-zero code for warnings as well as errors, and RunTool turns both into
  // empty text.
  EXPECT_FALSE(RunTool("qpdf", {"--check", pdf}).isEmpty());
  EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages: +14\n")));
  for (int note = 1; note <= 12; ++note) {
    const QString page = QString::number(note);
    const QString text = RunTool("pdftotext", {"-f", page, "-l", page, pdf, "-"});
    // Real text in reading order, accents and all.
    const QStringList inOrder{QString("Pagaré Número: %1/12").arg(note),
                              "Yo, Ana López , mayor de edad,",
                              "la suma cierta de $946 PESOS 00/MN.",
                              "ó en la Cuenta CLABE del Banco: 002180700012345678.",
                              "y hasta cuando su pago total se efectúe.",
                              "DEUDOR(A)"};
    // Each piece is searched for from where the one before it was found, so text that is present
    // but out of order fails.
    qsizetype at = 0;
    for (const QString& piece : inOrder) {
      const qsizetype found = text.indexOf(piece, at);
      EXPECT_GE(found, at) << "note " << note << ": " << piece.toStdString();
      // A missing piece gives -1; keeping the larger position lets the search go on from the last
      // good place, so one gap does not hide others.
      at = std::max(found, at);
    }
  }
  const QString first = RunTool("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
  EXPECT_TRUE(first.contains("solo contado, el " + ShortDateText(QDate(2026, 2, 28))));
  const QString twelfth = RunTool("pdftotext", {"-f", "12", "-l", "12", pdf, "-"});
  EXPECT_TRUE(twelfth.contains("solo contado, el " + ShortDateText(QDate(2027, 1, 31))));
}

TEST_F(MasterReportTest, NotesFallDueMonthByMonthFromTheThirtyFirst) {
  FReport.GeneratePages();
  // Every date is counted from the start date, not from the note before it. Adding a month to 28
  // February would give 28 March, while the third month's end on 31 March shows that the day is
  // not lost.
  const QDate due[12] = {{2026, 2, 28},  {2026, 3, 31},  {2026, 4, 30},  {2026, 5, 31},
                         {2026, 6, 30},  {2026, 7, 31},  {2026, 8, 31},  {2026, 9, 30},
                         {2026, 10, 31}, {2026, 11, 30}, {2026, 12, 31}, {2027, 1, 31}};
  for (int note = 1; note <= 12; ++note) {
    // filter keeps the runs holding the second clause, and value(0) is empty when there are none,
    // so a note without that clause fails at endsWith.
    const QString line = Page(note).TextRuns().filter("SEGUNDO:").value(0);
    EXPECT_TRUE(line.endsWith(", el " + ShortDateText(due[note - 1])))
        << "note " << note << ": " << line.toStdString();
  }
}

// The page as pixels, `pixelsPerUnit` for every unit of the document.
QImage RenderPage(preview::TPreviewDocument& document, int pageNo, double pixelsPerUnit) {
  // The bitmap has the proportions of the paper, with fractions of a pixel dropped. With units of
  // 1/100 mm, a Letter width of 21590 at 0.05 gives 1079 pixels.
  gdi::vcl::TBitmap bitmap(static_cast<int>(document.PaperWidth() * pixelsPerUnit),
                           static_cast<int>(document.PaperHeight() * pixelsPerUnit));
  document.DrawPage(pageNo, bitmap.Canvas(), {0, 0, bitmap.Width(), bitmap.Height()}, false);
  return bitmap.Image();
}

TEST_F(MasterReportTest, LongClientNameIsCutAtTheBoxEdge) {
  // Three hundred of the widest capitals run far past the box, so only the clip can keep the line
  // inside it.
  FData.ClientName = QString("Ana ") + QString(300, 'W');
  FReport.SetData(FData);
  FReport.GeneratePages();
  const std::vector<testing::TRecordedText> texts = NoteTexts(1);
  ASSERT_EQ(texts.size(), 2u + kNoteLines);
  const TRecordedPage page = Page(1);
  ASSERT_GE(page.Rectangles.size(), 2u);
  const gdi::TRect box = page.Rectangles[1];
  const std::int32_t twoMm = FDocument.XFrom(preview::mmLoMetric, 20);
  // The first line and the last, where the name stands, are clipped 2 mm inside the box.
  EXPECT_EQ(texts[2].Clip->Right, box.Right - twoMm);
  EXPECT_EQ(texts[2 + kNoteLines - 1].Clip->Right, box.Right - twoMm);

  // Nothing of the name passes the box: between box and frame the first line's row is blank,
  // on our own drawing of the page and on poppler's of the exported PDF.
  constexpr double kPixelsPerUnit = 0.05;  // 127 dots per inch
  const auto at = [](std::int64_t units) { return static_cast<int>(units * kPixelsPerUnit); };
  // One millimetre below the line's reference point, which is five pixels; the loop reads two rows
  // on either side of it as well.
  const int row = at(texts[2].Reference.Y + 100);
  const auto expectCutAtBox = [&](const QImage& image, const char* drawnBy) {
    // ASSERT leaves only this lambda, before any pixel of a null image is read; the test itself
    // goes on.
    ASSERT_FALSE(image.isNull()) << drawnBy;
    int inkInside = 0;
    int inkOutside = 0;
    for (int y = row - 2; y <= row + 2; ++y) {
      // Starts 2 mm past the box and stops 2 mm short of the frame, so the border lines of neither
      // are counted as ink of the name.
      for (int x = at(box.Right + twoMm); x < at(FReport.PageBoundsAfterMargin().Right - twoMm);
           ++x) {
        inkOutside += qGray(image.pixel(x, y)) < 200;
      }
      // A strip 4 mm wide, about 20 pixels, that ends at the clip edge. Finding ink here proves
      // that the row does cross the name, without which a blank outer strip would mean nothing.
      for (int x = at(box.Right - 3 * twoMm); x < at(box.Right - twoMm); ++x) {
        inkInside += qGray(image.pixel(x, y)) < 200;
      }
    }
    EXPECT_EQ(inkOutside, 0) << drawnBy;
    EXPECT_GT(inkInside, 0) << drawnBy << ": the name runs up to the box's edge";
  };
  expectCutAtBox(RenderPage(FDocument, 1, kPixelsPerUnit), "our drawing");

  QTemporaryDir folder;
  FDocument.SaveAsPDF(folder.filePath("long.pdf"));
  // With -singlefile the output is named long.png without a page number. The result of the call is
  // not checked here: if it fails, the image loads as null and the assertion in the lambda reports
  // it.
  RunTool("pdftoppm", {"-r", "127", "-f", "1", "-l", "1", "-singlefile", "-png",
                       folder.filePath("long.pdf"), folder.filePath("long")});
  expectCutAtBox(QImage(folder.filePath("long.png")), "poppler");
}

// What a reader sees: a note and the rich-text page, drawn by us and by poppler from the
// exported PDF at 200 dots per inch, read back by OCR. Recorded text that comes out too small or
// too large to read fails here, whatever the recorded runs say.
TEST_F(MasterReportTest, ANoteAndTheRichTextPageReadAsTheirText) {
  PrepareReportDocument(FDocument);
  QTextDocument closing;
  closing.setDefaultFont(QFont("Times New Roman", 11));
  closing.setPlainText(
      "Condiciones generales del préstamo\n"
      "El deudor pagará cada cuota en la fecha de vencimiento indicada en el pagaré.\n"
      "Any payment received after the due date carries the interest stated above.\n"
      "Para cualquier aclaración, comuníquese con su agente en horario de oficina.");
  FReport.SetRichText(closing);
  FReport.GeneratePages();
  ASSERT_EQ(FDocument.TotalPages(), 14);
  QTemporaryDir folder;
  const QString pdf = folder.filePath("report.pdf");
  FDocument.SaveAsPDF(pdf);

  constexpr int kDotsPerInch = 200;
  // The note is compared with its own recorded runs, the closing page with the source document, so
  // text lost while the rich text was recorded is noticed too.
  const std::pair<int, QString> pages[] = {{1, Page(1).TextRuns().join(' ')},
                                           {14, closing.toPlainText()}};
  for (const auto& [pageNo, expected] : pages) {
    EXPECT_TRUE(
        quenda::testing::ReadsAs(RenderPage(FDocument, pageNo, kDotsPerInch / 2540.0), expected))
        << "our drawing of page " << pageNo;
    EXPECT_TRUE(quenda::testing::ReadsAs(
        quenda::testing::cups::RenderPdfPage(pdf, pageNo, kDotsPerInch), expected))
        << "poppler's drawing of page " << pageNo;
  }
}

TEST_F(MasterReportTest, LongRichTextAddsFramedPagesBehindThePicturePage) {
  QTextDocument text;
  QTextCursor cursor(&text);
  for (int paragraph = 1; paragraph <= 400; ++paragraph) {
    cursor.insertText(QString("Paragraph %1 of the closing text.").arg(paragraph));
    cursor.insertBlock();
  }
  FReport.SetRichText(text);
  FReport.GeneratePages();
  // The rich text starts on page 14, so more than 15 pages means that it fills at least three.
  ASSERT_GT(FDocument.TotalPages(), 15);
  QString all;
  for (int pageNo = 14; pageNo <= FDocument.TotalPages(); ++pageNo) {
    const TRecordedPage page = Page(pageNo);
    ASSERT_FALSE(page.Rectangles.empty());
    EXPECT_EQ(page.Rectangles.front(), FReport.PageBoundsAfterMargin()) << "page " << pageNo;
    all += page.TextRuns().join(' ') + ' ';
  }
  // The word after the number matters: "Paragraph 1" alone would also match paragraphs 10 or 100.
  EXPECT_TRUE(all.contains("Paragraph 1 of"));
  EXPECT_TRUE(all.contains("Paragraph 400 of"));
  EXPECT_TRUE(Page(13).Texts.empty());
}

TEST_F(MasterReportTest, StartDateThatIsNoDateEndsTheBuildWithThePagesSoFar) {
  FData.StartDate = "31/02/abc";
  FReport.SetData(FData);
  FReport.GeneratePages();
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages.front(), "'31/02/abc' is not a valid date");
  // The document must be ready again although the build stopped inside a page, otherwise the page
  // could not be read here nor the next build started.
  EXPECT_EQ(FDocument.State(), preview::psReady);
  ASSERT_EQ(FDocument.TotalPages(), 1);
  // The note in progress is kept: frame, box, caption and title are on it.
  const QStringList runs = Page(1).TextRuns();
  EXPECT_TRUE(runs.join(' ').contains("Pagaré Número: 1/12"));

  // The next build starts afresh.
  FData.StartDate = StartDateText(QDate(2026, 3, 1));
  FReport.SetData(FData);
  FReport.GeneratePages();
  // Exactly 14 shows that the page left by the failed build was dropped and not counted in.
  EXPECT_EQ(FDocument.TotalPages(), 14);
}

TEST_F(MasterReportTest, SizeCaptionIsTheBoxInTheDocumentsUnit) {
  struct Case {
    preview::TUnits Units;
    const char* Caption;
  };
  // Letter is 215.9 x 279.4 mm (8.5 x 11 in, 612 x 792 pt); the box is four 10 mm lengths
  // narrower and eight shorter, each converted to the unit on its own (394 thousandths of an
  // inch, 28 points).
  const Case cases[] = {{preview::mmLoMetric, "1759 x 1994 (1/10 mm)"},
                        {preview::mmHiMetric, "17590 x 19940 (1/100 mm)"},
                        {preview::mmHiEnglish, "6924 x 7848 (1/1000 inch)"},
                        {preview::mmPoints, "500 x 568 (Points)"}};
  // Rounding each length separately shows in the result. In thousandths of an inch 10 mm is 394,
  // so the width is 8500 - 4 x 394 = 6924 and the height 11000 - 8 x 394 = 7848; converting 40 mm
  // at once would take off 1575 and give 6925.
  for (const Case& c : cases) {
    FDocument.SetUnits(c.Units);
    preview::TPageSetupParameters setup = FReport.PageSetup();
    // The page setup stays in hundredths of a millimetre whichever unit the document uses, so the
    // same two numbers serve every case.
    setup.PageWidth = 21590;
    setup.PageHeight = 27940;
    FReport.SetPageSetup(setup);
    // Takes the unit's name out of the expected caption: the part after the parenthesis, "1/10
    // mm)", without its last character.
    FReport.SetUnitsCaption(QString(c.Caption).section('(', 1).chopped(1));
    FReport.GeneratePages();
    EXPECT_EQ(NoteTexts(1).front().Text.toStdString(), c.Caption);
  }
}

TEST_F(MasterReportTest, RandomCirclesAreMaskedAndInsideThePage) {
  FReport.GeneratePages();
  // The finished picture page is opened again, and the circles are recorded into it only between
  // BeginEdit and EndEdit; the page is read after the edit has ended.
  ASSERT_TRUE(FDocument.BeginEdit(13));
  FReport.DrawRandomCircles();
  FDocument.EndEdit(false);
  const TRecordedPage page = Page(13);
  ASSERT_EQ(page.Ellipses.size(), 20u);
  constexpr std::uint32_t kR2MaskPen = 9;
  ASSERT_FALSE(page.Rop2.empty());
  // The last raster operation set on the page is the one checked. Masking combines pen and page
  // with a bitwise AND, so circles darken what lies beneath instead of covering it.
  EXPECT_EQ(page.Rop2.back(), kR2MaskPen);
  const std::int32_t fiveMm = FDocument.XFrom(preview::mmLoMetric, 50);
  const gdi::TRect bounds = FReport.PageBoundsAfterMargin();
  // A tenth of the shorter side of the area left 5 mm inside the frame. An area of 18590 by 24940
  // units gives 1859, so every circle must be narrower than 3718.
  const std::int64_t maxRadius =
      std::min(bounds.Width() - 2 * fiveMm, bounds.Height() - 2 * fiveMm) / 10;
  for (const gdi::TRect& circle : page.Ellipses) {
    EXPECT_GE(circle.Left, bounds.Left + fiveMm);
    EXPECT_GE(circle.Top, bounds.Top + fiveMm);
    EXPECT_LE(circle.Right, bounds.Right - fiveMm);
    EXPECT_LE(circle.Bottom, bounds.Bottom - fiveMm);
    EXPECT_EQ(circle.Width(), circle.Height());
    EXPECT_LT(circle.Width(), 2 * maxRadius);
  }
}

}  // namespace
}  // namespace quenda::report
