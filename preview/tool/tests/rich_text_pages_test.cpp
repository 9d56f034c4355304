#include "preview/tool/rich_text_pages.h"

#include <gtest/gtest.h>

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

  QString Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  int Pages(const QStringList& args, QString* errors = nullptr) {
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const int status = RichTextPagesCommand(args, out, err);
    err.flush();
    if (errors != nullptr) {
      *errors = errText;
    }
    return status;
  }

 private:
  QTemporaryDir FDir;
};

TEST_F(RichTextPagesToolTest, LaysTheTextOverThePagesItNeedsOnThePaperAsked) {
  const QString input = Write("three.rtf", "{\\rtf1 one\\page two\\page three\\par}");
  struct Case {
    QStringList Options;
    std::int32_t Width;
    std::int32_t Height;
  };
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
  TPreviewDocument document;
  document.LoadFromFile(output);
  ASSERT_GE(document.TotalPages(), 1);
  QString read;
  for (int pageNo = 1; pageNo <= document.TotalPages(); ++pageNo) {
    const QString png = Path(QString("page-%1.png").arg(pageNo));
    QString report;
    QTextStream out(&report);
    ASSERT_EQ(RenderCommand({output, QString::number(pageNo), "-o", png, "--dpi", "200"}, out), 0);
    read += quenda::testing::OcrText(QImage(png)) + '\n';
  }
  const QString text = richtext::ReadRtfFile(input).Document->toPlainText();
  const double share = quenda::testing::ShareOfWordsRead(text, read);
  EXPECT_GE(share, 0.8) << "text: " << text.toStdString() << "\nread: " << read.toStdString();
}

TEST_F(RichTextPagesToolTest, BadInputGivesAClearErrorAndNoFile) {
  const QString damaged = Write("damaged.rtf", "{\\rtf1 caf\\'zz}");
  const QString output = Path("out.ppv");
  try {
    Pages({damaged, "-o", output});
    ADD_FAILURE() << "laid out a damaged file";
  } catch (const std::runtime_error& error) {
    EXPECT_TRUE(QString(error.what()).startsWith(damaged + ": offset ")) << error.what();
  }
  EXPECT_THROW(Pages({damaged}), TUsageError);
  EXPECT_THROW(Pages({damaged, "-o", output, "--margin", "150"}), TUsageError);
  EXPECT_THROW(Pages({damaged, "-o", output, "--size", "100"}), TUsageError);
  EXPECT_FALSE(QFile::exists(output));
}

TEST_F(RichTextPagesToolTest, TheProgramExitsWithOneAndTheReasonOnBadInput) {
  const QString damaged = Write("damaged.rtf", "{\\rtf1 caf\\'zz}");
  QProcess tool;
  tool.start(QUENDA_RTF_TOOL, {"pages", damaged, "-o", Path("out.ppv")});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 1);
  const QString errors = QString::fromUtf8(tool.readAllStandardError());
  EXPECT_TRUE(errors.startsWith("quenda-rtf: " + damaged + ": offset ")) << errors.toStdString();
}

}  // namespace
}  // namespace quenda::preview::tool
