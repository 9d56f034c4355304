/*
 * Exports a recorded five-page document to TIFF and checks the result by reading the file back. A
 * frame is matched to its page by the square inked in it, or the whole file is compared byte for
 * byte with one built by drawing and writing the pages in turn. Page handlers steer an export by
 * changing the choice, throwing, or altering the disk while it runs. The fixture's tests also
 * check the returned frame count or the error thrown, and nearly all check that the control is
 * back in psReady afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <map>

#include "platform/imaging/tests/tiff_frames.h"
#include "preview/document/gdi_plus_subset.h"
#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using imaging::testing::FileBytes;
using imaging::testing::ReadTiffFrames;
using imaging::testing::TTiffFrame;
using testing::RecordDocument;

// Files may grow to `bytes` while it lives; writing beyond fails (the signal that would end the
// process is ignored meanwhile).
class TFileSizeLimit {
 public:
  // The signal is ignored in the initializer, before the body sets the limit, so no write can meet
  // the limit while the signal still ends the process.
  explicit TFileSizeLimit(rlim_t bytes) : FOldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit limited = FOld;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    limited.rlim_cur = bytes;
    // The limit belongs to the process, so it also stops writes made on other threads.
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~TFileSizeLimit() {
    // The limit goes first, then the handler, the reverse of construction, so the limit is never
    // in force with the old handler.
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit FOld{};
  void (*FOldHandler)(int);
};

class TiffExportTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordDocument(FControl, 5); }

  // The page whose square (RecordDocument's: 10 mm wide, N times 10 mm from the corner) is
  // inked in `frame`; 0 when none is.
  static int PageOf(const TTiffFrame& frame) {
    // The squares lie on the diagonal, so one coordinate serves both axes. For page 2 at 96 dots
    // per inch the centre is 25 mm in: 25 / 25.4 * 96 = 94.5, rounded to pixel 94.
    for (int page = 1; page <= 5; ++page) {
      const auto centre =
          static_cast<uint32_t>(std::lround((10 * page + 5) / 25.4 * frame.XResolution));
      // The mask drops the top byte, so only the colour channels must be zero.
      if ((frame.Pixel(centre, centre) & 0xFFFFFF) == 0) {
        return page;
      }
    }
    return 0;
  }

  // Tests that expect no frames rely on a missing file giving an empty list here.
  static std::vector<int> PagesIn(const QString& path) {
    std::vector<int> pages;
    for (const TTiffFrame& frame : ReadTiffFrames(path)) {
      pages.push_back(PageOf(frame));
    }
    return pages;
  }

  QString Path(const QString& name) const { return FDir.filePath(name); }

  // The file that drawing each of `pages` on the paper colour and writing its frame in turn, on
  // this thread, gives.
  QByteArray ReferenceFile(const std::vector<int>& pages, int dotsPerInch) {
    // Takes the paper colour in force at the call, so a test sets it beforehand. The file shares
    // FDir with the exports, which must not be named reference.tif.
    std::vector<QImage> frames;
    for (const int page : pages) {
      frames.push_back(gdiPlus().CreateBitmap(*FControl.Pages(page),
                                              FControl.PaperView().PaperColor(), dotsPerInch));
    }
    return imaging::testing::WrittenInTurn(Path("reference.tif"), frames, dotsPerInch);
  }

  // Each test gets a fresh fixture, so handlers and colours set on the control do not reach the
  // next test.
  TPreviewControl FControl;
  QTemporaryDir FDir;
};

TEST_F(TiffExportTest, WritesTheAcceptedPagesAndReportsProgressOnTheWay) {
  struct Case {
    std::map<int, TPageProcessingChoice> choices;  // accept where not given
    std::vector<int> frames;
    std::vector<std::pair<int, int>> progress;
  };
  // Progress starts at 0 and counts pages dealt with, not frames written: an ignored page still
  // advances it. Cancelling at page 3 leaves {2, 5} as the last report.
  for (const Case& c :
       {Case{{}, {1, 2, 3, 4, 5}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        Case{{{2, pcIgnore}}, {1, 3, 4, 5}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        Case{{{3, pcCancellAll}}, {1, 2}, {{0, 5}, {1, 5}, {2, 5}}},
        Case{{{1, pcIgnore}, {2, pcIgnore}, {3, pcIgnore}, {4, pcIgnore}, {5, pcIgnore}},
             {},
             {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}}}) {
    SCOPED_TRACE(c.frames.size());
    // The cases give 5, 4, 2 and 0 frames, so each has its own file and the existence check below
    // cannot be met by an earlier case's output.
    const QString path = Path(QStringLiteral("pages-%1.tif").arg(c.frames.size()));
    std::vector<std::pair<int, int>> progress;
    FControl.OnProgress = [&progress](TPreviewControl&, int done, int total) {
      progress.emplace_back(done, total);
    };
    FControl.OnPageProcessing = [&c](TPreviewControl& control, int pageNo,
                                     TPageProcessingChoice& choice) {
      EXPECT_EQ(control.State(), psSavingTIF);
      const auto given = c.choices.find(pageNo);
      if (given != c.choices.end()) {
        choice = given->second;
      }
    };
    EXPECT_EQ(FControl.SaveAsTIF(path, 0), static_cast<int>(c.frames.size()));
    EXPECT_EQ(PagesIn(path), c.frames);
    EXPECT_EQ(QFile::exists(path), !c.frames.empty());
    EXPECT_EQ(progress, c.progress);
    EXPECT_EQ(FControl.State(), psReady);
  }
}

TEST_F(TiffExportTest, FramesHaveThePagesOwnSizeAndResolutionOnThePaperColour) {
  FControl.PaperView().SetPaperColor(QColor(255, 255, 200));
  std::vector<std::string> log;
  testing::LogEvents(FControl, log);
  const QString path = Path("pages.tif");
  FControl.SaveAsTIF(path);

  // The whole log is compared, so any other logged event during the export would fail here.
  EXPECT_EQ(log, (std::vector<std::string>{"State " + std::to_string(psSavingTIF), "State 0"}));
  const emf::TMetafile& page = *FControl.Pages(1);
  const emf::TEmfHeader& header = page.Header();
  // The micrometre size is preferred as the finer one. For example, 1920 pixels over 508000
  // micrometres give 1920 * 25400 / 508000 = 96 dots per inch.
  const double dotsPerInch = header.DeviceMicrometres
                                 ? header.DevicePixels.cx * 25400.0 / header.DeviceMicrometres->cx
                                 : header.DevicePixels.cx * 25.4 / header.DeviceMillimetres.cx;
  const auto frames = ReadTiffFrames(path);
  ASSERT_EQ(frames.size(), 5u);
  for (const TTiffFrame& frame : frames) {
    EXPECT_FLOAT_EQ(frame.XResolution, static_cast<float>(dotsPerInch));
    // Page sizes are in hundredths of a millimetre, 2540 to the inch: a width of 21000 at 96 dots
    // per inch is 793.7, so 794 pixels.
    EXPECT_EQ(frame.Width, std::lround(page.MMWidth() * dotsPerInch / 2540));
    EXPECT_EQ(frame.Height, std::lround(page.MMHeight() * dotsPerInch / 2540));
    // The top right corner lies clear of the squares, so it shows the bare paper colour.
    EXPECT_EQ(frame.Pixel(frame.Width - 1, 0), TTiffFrame::Opaque(255, 255, 200));
  }
}

TEST_F(TiffExportTest, AFirstFrameThatCannotBeWrittenIsTriedAgainWithTheNextPage) {
  const QString path = Path("later/pages.tif");
  // The folder is missing for pages 1 and 2, so their frames fail without ending the export. The
  // handler runs before page 3's frame is written, which makes that the first to succeed, and only
  // frames written are counted.
  FControl.OnPageProcessing = [this](TPreviewControl&, int pageNo, TPageProcessingChoice&) {
    if (pageNo == 3) {
      QDir(FDir.path()).mkdir("later");
    }
  };
  EXPECT_EQ(FControl.SaveAsTIF(path, 0), 3);
  EXPECT_EQ(PagesIn(path), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(FControl.State(), psReady);
}

TEST_F(TiffExportTest, AnErrorEndsTheExportKeepingTheFramesSoFar) {
  const QString path = Path("pages.tif");
  FControl.OnPageProcessing = [](TPreviewControl&, int pageNo, TPageProcessingChoice&) {
    if (pageNo == 4) {
      throw std::runtime_error("stopped");
    }
  };
  // The handler's exception reaches the caller, yet the three frames before it are already a
  // readable file.
  EXPECT_THROW(FControl.SaveAsTIF(path), std::runtime_error);
  EXPECT_EQ(PagesIn(path), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(FControl.State(), psReady);
}

// Pages are drawn while the frame before is compressed elsewhere; the file is still the one that
// drawing and writing each page in turn gives, also when a cancel or an error ends the export,
// and an existing file stays as it was until the export puts its file in place.
TEST_F(TiffExportTest, WritesWhatDrawingAndWritingEachPageInTurnWritesAndReplacesTheOldFileLast) {
  struct Case {
    std::map<int, TPageProcessingChoice> choices;  // accept where not given
    int failingPage;                               // its handler raises an error; 0: none
    int dotsPerInch;
    std::vector<int> frames;
  };
  FControl.PaperView().SetPaperColor(QColor(255, 255, 200));
  const QString path = Path("pages.tif");
  const QByteArray old("old");
  for (const Case& c :
       {Case{{}, 0, 72, {1, 2, 3, 4, 5}}, Case{{{2, pcIgnore}}, 0, 150, {1, 3, 4, 5}},
        Case{{{3, pcCancellAll}}, 0, 96, {1, 2}}, Case{{}, 4, 96, {1, 2, 3}},
        Case{{{1, pcCancellAll}}, 0, 96, {}}}) {
    SCOPED_TRACE(::testing::PrintToString(c.frames));
    {
      // Opening truncates the previous case's result, and the block closes the file so that its
      // bytes are on disk before the export starts.
      QFile existing(path);
      ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
      existing.write(old);
    }
    FControl.OnPageProcessing = [&](TPreviewControl&, int pageNo, TPageProcessingChoice& choice) {
      // Checked at every page, the failing one included, so an export writing straight into the
      // target would be caught.
      EXPECT_EQ(FileBytes(path), old) << "page " << pageNo;
      if (pageNo == c.failingPage) {
        throw std::runtime_error("stopped");
      }
      const auto given = c.choices.find(pageNo);
      if (given != c.choices.end()) {
        choice = given->second;
      }
    };
    if (c.failingPage > 0) {
      EXPECT_THROW(FControl.SaveAsTIF(path, c.dotsPerInch), std::runtime_error);
    } else {
      EXPECT_EQ(FControl.SaveAsTIF(path, c.dotsPerInch), static_cast<int>(c.frames.size()));
    }
    // With no frames there is nothing to put in place, and the old file must survive.
    EXPECT_EQ(FileBytes(path), c.frames.empty() ? old : ReferenceFile(c.frames, c.dotsPerInch));
    EXPECT_EQ(FControl.State(), psReady);
  }
}

TEST_F(TiffExportTest, AFrameThatCannotBeWrittenMidwayEndsTheFileWithTheFramesBeforeIt) {
  // Both references are made before the limit applies, since the three-frame file is larger than
  // the limit allows.
  const QByteArray twoFrames = ReferenceFile({1, 2}, 96);
  const QByteArray threeFrames = ReferenceFile({1, 2, 3}, 96);
  const QString path = Path("pages.tif");
  int written = 0;
  {
    // The third frame breaks off halfway, written by whichever thread packed its last strip.
    const TFileSizeLimit limit(static_cast<rlim_t>(twoFrames.size() + threeFrames.size()) / 2);
    written = FControl.SaveAsTIF(path, 96);
  }
  EXPECT_EQ(written, 2);
  EXPECT_EQ(PagesIn(path), (std::vector<int>{1, 2}));
  // Only the beginning is compared, as bytes of the broken frame may follow the two whole ones.
  EXPECT_TRUE(FileBytes(path).startsWith(twoFrames));
  EXPECT_EQ(FControl.State(), psReady);
}

TEST(TiffExport, AnEmptyDocumentWritesNoFile) {
  TPreviewControl control;
  std::vector<std::string> log;
  testing::LogEvents(control, log);
  QTemporaryDir dir;
  // Saving is allowed without pages, but it changes no state and leaves no file.
  EXPECT_TRUE(control.CanSaveAsTIF());
  control.SaveAsTIF(dir.filePath("pages.tif"));
  EXPECT_FALSE(QFile::exists(dir.filePath("pages.tif")));
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace quenda::preview
