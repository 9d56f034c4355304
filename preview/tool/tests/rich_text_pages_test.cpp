/*
 * Lays small RTF files out into page files inside a temporary directory and checks what comes out.
 * Page count and paper size are read by loading the page file into a document; the text on the
 * pages is checked by drawing them to PNG and reading the pictures with OCR. Five tests call the
 * command function in this process, so its exceptions reach them directly. The last one starts the
 * built program, because exit codes and standard error can only be seen from outside.
 */
#include "preview/tool/rich_text_pages.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/richtext/rtf_reader.h"
#include "preview/document/preview_document.h"
#include "preview/tool/pages_commands.h"
#include "testing/reading.h"

namespace quenda::preview::tool {
namespace {

class RichTextPagesToolTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return FDir.filePath(name); }

  // The QFile closes as it goes out of scope on return, so the bytes are on disk before the caller
  // passes the path on.
  QString Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  int Pages(const QStringList& args, QString* report = nullptr) {
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    // What the command writes to err is dropped here; tests see the status, the report and any
    // exception, which passes straight through.
    const int status = RichTextPagesCommand(args, out, err);
    out.flush();
    if (report != nullptr) {
      *report = outText;
    }
    return status;
  }

  // Each page of a page file drawn as quenda-pages render draws it, and read by OCR.
  QStringList ReadPages(const QString& pageFile) {
    TPreviewDocument document;
    document.LoadFromFile(pageFile);
    QStringList read;
    // Pages count from 1 but the list from 0: page 1 is at index 0, and the last entry is the last
    // page.
    for (int pageNo = 1; pageNo <= document.TotalPages(); ++pageNo) {
      const QString png = Path(QString("page-%1.png").arg(pageNo));
      QString report;
      QTextStream out(&report);
      EXPECT_EQ(RenderCommand({pageFile, QString::number(pageNo), "-o", png, "--dpi", "200"}, out),
                0);
      read.append(quenda::testing::OcrText(QImage(png)));
    }
    return read;
  }

 private:
  // Removed with its contents when the fixture goes. Each test has its own fixture, so names such
  // as out.ppv can repeat between tests.
  QTemporaryDir FDir;
};

TEST_F(RichTextPagesToolTest, LaysTheTextOverThePagesItNeedsOnThePaperAsked) {
  // Two page breaks between three words make three pages on either paper size.
  const QString input = Write("three.rtf", "{\\rtf1 one\\page two\\page three\\par}");
  struct Case {
    QStringList Options;
    std::int32_t Width;
    std::int32_t Height;
  };
  // Sizes are in hundredths of a millimetre: without options the paper is 210 x 297 mm, and 14800
  // by 21000 is 148 x 210 mm.
  for (const Case& c : {Case{{}, 21000, 29700},
                        Case{{"--size", "14800", "21000", "--margin", "10"}, 14800, 21000}}) {
    SCOPED_TRACE(c.Options.join(' ').toStdString());
    const QString output = Path("three.ppv");
    ASSERT_EQ(Pages(QStringList{input, "-o", output} + c.Options), 0);
    TPreviewDocument document;
    document.SetUnits(mmHiMetric);
    document.LoadFromFile(output);
    EXPECT_EQ(document.TotalPages(), 3);
    EXPECT_EQ(document.PaperWidth(), c.Width);
    EXPECT_EQ(document.PaperHeight(), c.Height);
  }
}

// A file written by another program, laid over pages and each page drawn as quenda-pages render
// draws it: OCR reads the file's own text on them.
TEST_F(RichTextPagesToolTest, PagesOfAForeignFileReadAsItsText) {
  const QString input = QUENDA_SHARED_TESTDATA "/rtf/rtfjs-sample.rtf";
  const QString output = Path("sample.ppv");
  ASSERT_EQ(Pages({input, "-o", output}), 0);
  const QString read = ReadPages(output).join(u'\n');
  ASSERT_FALSE(read.isEmpty());
  const QString text = richtext::ReadRtfFile(input).Document->toPlainText();
  // OCR misreads some words, so an exact comparison would fail on good pages; up to a fifth of the
  // words may be lost.
  const double share = quenda::testing::ShareOfWordsRead(text, read);
  EXPECT_GE(share, 0.8) << "text: " << text.toStdString() << "\nread: " << read.toStdString();
}

TEST_F(RichTextPagesToolTest, AnEmptyTextIsOneBlankPageAndTheReportSaysSo) {
  const QString output = Path("empty.ppv");
  QString report;
  ASSERT_EQ(Pages({Write("empty.rtf", "{\\rtf1}"), "-o", output}, &report), 0);
  EXPECT_EQ(report, "Wrote 1 page(s) to " + output + '\n');
  TPreviewDocument document;
  document.LoadFromFile(output);
  EXPECT_EQ(document.TotalPages(), 1);
}

// A table row of 200 lines, far taller than a page, goes on over the pages it needs: OCR reads
// every one of its lines on the drawn pages, and the text after the table.
TEST_F(RichTextPagesToolTest, EveryLineOfARowTallerThanThePageIsOnAPage) {
  // \fs28 counts half-points, so the text is 14 pt. 200 lines take at least about 2800 pt, or 988
  // mm, while three A4 sheets are 891 mm high; hence the four pages expected below.
  QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs28\\trowd\\cellx8000\\intbl ";
  for (int line = 1; line <= 200; ++line) {
    rtf += "Line " + QByteArray::number(line) + (line < 200 ? " ends\\par " : " ends\\cell\\row ");
  }
  rtf += "\\pard After the table\\par}";
  const QString output = Path("tall-row.ppv");
  ASSERT_EQ(Pages({Write("tall-row.rtf", rtf), "-o", output}), 0);
  const QStringList pages = ReadPages(output);
  ASSERT_GE(pages.size(), 4);
  const QString read = pages.join(u'\n');
  QStringList missing;
  for (int line = 1; line <= 200; ++line) {
    if (!read.contains(QStringLiteral("Line %1 ends").arg(line))) {
      missing.append(QString::number(line));
    }
  }
  EXPECT_TRUE(missing.isEmpty()) << "lines on no page: " << missing.join(' ').toStdString()
                                 << "\nread: " << read.toStdString();
  EXPECT_TRUE(pages.back().contains(QStringLiteral("After the table"))) << read.toStdString();
}

TEST_F(RichTextPagesToolTest, BadInputGivesAClearErrorAndNoFile) {
  // The two characters after \' must be hexadecimal digits, so "zz" cannot be decoded.
  const QString damaged = Write("damaged.rtf", "{\\rtf1 caf\\'zz}");
  const QString output = Path("out.ppv");
  try {
    Pages({damaged, "-o", output});
    ADD_FAILURE() << "laid out a damaged file";
  } catch (const std::runtime_error& error) {
    EXPECT_TRUE(QString(error.what()).startsWith(damaged + ": offset ")) << error.what();
  }
  // The input is still the damaged file, so these calls also require wrong options to be reported
  // ahead of the damage in the text.
  EXPECT_THROW(Pages({damaged}), TUsageError);
  EXPECT_THROW(Pages({damaged, "-o", output, "--margin", "150"}), TUsageError);
  EXPECT_THROW(Pages({damaged, "-o", output, "--size", "100"}), TUsageError);
  // Checked last, so it covers all four calls: none of them may leave an output file behind.
  EXPECT_FALSE(QFile::exists(output));
}

// A PNG picture whose image data is damaged.
QByteArray DamagedPng() {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::gray);
  image.save(&buffer, "PNG");
  // The chunk's data starts 4 bytes after the start of its name, so offset 6 is the third data
  // byte, just past the two-byte zlib header. Flipping it spoils the compressed data and the
  // chunk's checksum, while the signature and header still mark the file as a PNG.
  png[png.indexOf("IDAT") + 6] = static_cast<char>(~png[png.indexOf("IDAT") + 6]);
  return png;
}

// The program itself: every line it writes to standard error is its own, behind its name,
// whatever library the trouble came from.
TEST_F(RichTextPagesToolTest, TheProgramsErrorsAreItsOwnAndSayWhy) {
  const QString damaged = Write("damaged.rtf", "{\\rtf1 caf\\'zz}");
  const QString text = Write("text.rtf", "{\\rtf1 Some text.}");
  const QString picture =
      Write("picture.rtf", "{\\rtf1 Before {\\pict\\pngblip " + DamagedPng().toHex() + "} after}");
  struct Case {
    QStringList Args;
    int Exit;
    QString Says;
  };
  // A damaged text or an impossible paper ends with 1; a picture that cannot be decoded is
  // reported but the exit code stays 0. Offset 15 is the backslash of \pict, counting from 0 at
  // the opening brace. A width of 100 with no margin leaves 1.0 mm.
  for (const Case& c :
       {Case{{damaged}, 1, damaged + ": offset "},
        Case{{text, "--size", "100", "29700", "--margin", "0"},
             1,
             "the text area of 1.0 x 297.0 mm"},
        Case{{picture}, 0, picture + ": offset 15: the picture cannot be decoded: "}}) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    QProcess tool;
    tool.start(QUENDA_RTF_TOOL, QStringList{"pages", "-o", Path("out.ppv")} + c.Args);
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), c.Exit);
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_TRUE(errors.startsWith("quenda-rtf: " + c.Says)) << errors.toStdString();
    // Looking at every line, not just the first, catches a library that prints to standard error
    // on its own.
    for (const QString& line : errors.split(u'\n', Qt::SkipEmptyParts)) {
      EXPECT_TRUE(line.startsWith("quenda-rtf: ")) << line.toStdString();
    }
  }
}

}  // namespace
}  // namespace quenda::preview::tool
