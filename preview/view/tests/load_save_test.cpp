/*
 * Tests that saving a preview control and loading the result into another gives the same paper and
 * pages, and what a failed load leaves behind. Saved and Load go through memory buffers, while
 * FilesRoundTrip uses real files. Page contents are compared as bytes through PageBytes.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include "preview/document/tests/document_fixture.h"
#include "preview/store/stream_errors.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::LogEvents;
using testing::PageBytes;
using testing::RecordDocument;
using Log = std::vector<std::string>;

QByteArray Saved(TPreviewControl& control) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  control.SaveToStream(buffer);
  return buffer.data();
}

// The bytes are taken by value because QBuffer wants a pointer to an array it may write to.
void Load(TPreviewControl& control, QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  control.LoadFromStream(buffer);
}

TEST(PreviewPageFile, LoadingInOtherUnitsGivesTheSamePaper) {
  TPreviewControl source;
  source.SetOrientation(poLandscape);
  RecordDocument(source, 3);
  Log sourceLog;
  LogEvents(source, sourceLog);
  const QByteArray file = Saved(source);
  EXPECT_EQ(sourceLog, (Log{"State 7", "State 0"}));

  TPreviewControl target;
  // Set before loading, so that the sizes in the file have to be converted into these units.
  target.SetUnits(mmLoMetric);
  Log log;
  LogEvents(target, log);
  Load(target, file);

  EXPECT_EQ(log, (Log{"State 6", "Change", "State 0"}));
  EXPECT_EQ(target.PaperType(), pA4);
  EXPECT_EQ(target.Orientation(), poLandscape);
  EXPECT_EQ(target.PageSize(), (gdi::TPoint{2970, 2100}));
  EXPECT_EQ(target.PageDevicePixels(), source.PageDevicePixels());
  EXPECT_EQ(PageBytes(target), PageBytes(source));
  EXPECT_EQ(target.CurrentPage(), 1);

  // Odd sizes are truncated into the coarser unit.
  TPreviewControl custom;
  custom.SetPaperWidth(21599);
  TPreviewControl coarse;
  coarse.SetUnits(mmLoMetric);
  Load(coarse, Saved(custom));
  // 215.99 mm is 21599 hundredths and gives 2159 tenths, where rounding would give 2160.
  EXPECT_EQ(coarse.PageSize(), (gdi::TPoint{2159, 2970}));
}

TEST(PreviewPageFile, ABadPageBlockKeepsTheNewPaperAndTheOldPages) {
  TPreviewControl letter;
  letter.SetPaperType(pLetter);
  QByteArray file = Saved(letter);
  const qsizetype pageListAt = file.indexOf("QVPL");
  ASSERT_GT(pageListAt, 0);
  // The replacement has the same length, so the rest of the file keeps its offsets and the paper
  // data can still be read.
  file.replace(pageListAt, 4, "XXXX");

  TPreviewControl control;
  RecordDocument(control, 2);
  const auto pages = PageBytes(control);
  try {
    Load(control, file);
    FAIL() << "no error";
  } catch (const EPreviewLoadError& error) {
    EXPECT_STREQ(error.what(), "The content cannot be loaded");
  }
  EXPECT_EQ(control.PaperType(), pLetter);
  EXPECT_EQ(control.PageSize(), (gdi::TPoint{21590, 27940}));
  EXPECT_EQ(PageBytes(control), pages);
  EXPECT_EQ(control.State(), psReady);

  // This load fails without changing the paper, which is still the Letter taken over by the failed
  // load above.
  QByteArray notAFile("QVPX and more bytes than a header");
  EXPECT_THROW(Load(control, notAFile), EPreviewLoadError);
  EXPECT_EQ(control.PaperType(), pLetter);
  EXPECT_EQ(control.State(), psReady);
}

TEST(PreviewPageFile, LoadingNamesTheNewPaperAndWaitsForAnOpenPage) {
  testing::TPrinterScope printer({testing::PrinterWithForms(
      {testing::Form("A4", 210, 297), testing::Form("Letter", 216, 279)})});
  TPreviewControl letter;
  letter.SetPaperType(pLetter);
  const QByteArray file = Saved(letter);

  TPreviewControl control;
  EXPECT_EQ(control.FormName(), "A4");
  // With the document open the load must be refused and the state must stay as it is; after EndDoc
  // the same bytes load.
  control.BeginDoc();
  EXPECT_THROW(Load(control, file), EPreviewError);
  EXPECT_EQ(control.State(), psCreating);
  control.EndDoc();

  Load(control, file);
  EXPECT_EQ(control.FormName(), "Letter");
}

TEST(PreviewPageFile, FilesRoundTrip) {
  // QUENDA_TEST_TMP picks another place for the files. QTemporaryDir replaces the X's with a
  // unique name and removes the folder when the test ends.
  const QString base = qEnvironmentVariable("QUENDA_TEST_TMP", QDir::tempPath());
  QDir().mkpath(base);
  QTemporaryDir dir(base + "/control-XXXXXX");
  ASSERT_TRUE(dir.isValid());
  const QString fileName = dir.filePath("notes.ppv");
  TPreviewControl source;
  source.SetUnits(mmHiEnglish);
  RecordDocument(source, 2);
  source.SaveToFile(fileName);

  TPreviewControl target;
  target.LoadFromFile(fileName);
  EXPECT_EQ(PageBytes(target), PageBytes(source));
  EXPECT_EQ(target.PaperType(), pA4);
  EXPECT_THROW(target.LoadFromFile(dir.filePath("missing.ppv")), EFOpenError);
}

}  // namespace
}  // namespace quenda::preview
