#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "platform/imaging/tests/tiff_frames.h"
#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using imaging::testing::ReadTiffFrames;
using imaging::testing::TTiffFrame;
using testing::RecordDocument;

class TiffExportTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordDocument(FControl, 5); }

  // The page whose square (RecordDocument's: 10 mm wide, N times 10 mm from the corner) is
  // inked in `frame`; 0 when none is.
  static int PageOf(const TTiffFrame& frame) {
    for (int page = 1; page <= 5; ++page) {
      const auto centre =
          static_cast<uint32_t>(std::lround((10 * page + 5) / 25.4 * frame.XResolution));
      if ((frame.Pixel(centre, centre) & 0xFFFFFF) == 0) {
        return page;
      }
    }
    return 0;
  }

  static std::vector<int> PagesIn(const QString& path) {
    std::vector<int> pages;
    for (const TTiffFrame& frame : ReadTiffFrames(path)) {
      pages.push_back(PageOf(frame));
    }
    return pages;
  }

  QString Path(const QString& name) const { return FDir.filePath(name); }

  TPreviewControl FControl;
  QTemporaryDir FDir;
};

TEST_F(TiffExportTest, WritesTheAcceptedPagesAndReportsProgressOnTheWay) {
  struct Case {
    std::map<int, TPageProcessingChoice> choices;  // accept where not given
    std::vector<int> frames;
    std::vector<std::pair<int, int>> progress;
  };
  for (const Case& c :
       {Case{{}, {1, 2, 3, 4, 5}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        Case{{{2, pcIgnore}}, {1, 3, 4, 5}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        Case{{{3, pcCancellAll}}, {1, 2}, {{0, 5}, {1, 5}, {2, 5}}},
        Case{{{1, pcIgnore}, {2, pcIgnore}, {3, pcIgnore}, {4, pcIgnore}, {5, pcIgnore}},
             {},
             {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}}}) {
    SCOPED_TRACE(c.frames.size());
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

  EXPECT_EQ(log, (std::vector<std::string>{"State " + std::to_string(psSavingTIF), "State 0"}));
  const emf::TMetafile& page = *FControl.Pages(1);
  const emf::TEmfHeader& header = page.Header();
  const double dotsPerInch = header.DeviceMicrometres
                                 ? header.DevicePixels.cx * 25400.0 / header.DeviceMicrometres->cx
                                 : header.DevicePixels.cx * 25.4 / header.DeviceMillimetres.cx;
  const auto frames = ReadTiffFrames(path);
  ASSERT_EQ(frames.size(), 5u);
  for (const TTiffFrame& frame : frames) {
    EXPECT_FLOAT_EQ(frame.XResolution, static_cast<float>(dotsPerInch));
    EXPECT_EQ(frame.Width, std::lround(page.MMWidth() * dotsPerInch / 2540));
    EXPECT_EQ(frame.Height, std::lround(page.MMHeight() * dotsPerInch / 2540));
    EXPECT_EQ(frame.Pixel(frame.Width - 1, 0), TTiffFrame::Opaque(255, 255, 200));
  }
}

TEST_F(TiffExportTest, AFirstFrameThatCannotBeWrittenIsTriedAgainWithTheNextPage) {
  const QString path = Path("later/pages.tif");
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
  EXPECT_THROW(FControl.SaveAsTIF(path), std::runtime_error);
  EXPECT_EQ(PagesIn(path), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(FControl.State(), psReady);
}

TEST(TiffExport, AnEmptyDocumentWritesNoFile) {
  TPreviewControl control;
  std::vector<std::string> log;
  testing::LogEvents(control, log);
  QTemporaryDir dir;
  EXPECT_TRUE(control.CanSaveAsTIF());
  control.SaveAsTIF(dir.filePath("pages.tif"));
  EXPECT_FALSE(QFile::exists(dir.filePath("pages.tif")));
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace quenda::preview
