#include "platform/imaging/tiff_encoding_pipeline.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "platform/imaging/tests/tiff_frames.h"

namespace quenda::imaging {
namespace {

using testing::FileBytes;
using testing::WrittenInTurn;

QImage Filled(int width, int height, const QColor& color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// The caller and the helper pack strips of neighbouring frames at once and either may write a
// frame, so frames of many sizes (several taller than a strip, one of a single pixel) show any
// frame or strip out of place against the frames written in turn.
TEST(TiffEncodingPipeline, WritesTheFramesInTheirOrderLeavingOutARefusedOne) {
  QTemporaryDir dir;
  std::vector<QImage> frames;
  for (int i = 0; i < 12; ++i) {
    QImage frame = Filled(40 + 7 * i, i % 3 == 0 ? 3000 : 50 + 97 * i, QColor(20 * i, 9, 250 - i));
    frame.setPixel(i, frame.height() - 1 - i, qRgb(255, 255, 255));
    frames.push_back(frame);
  }
  frames.push_back(Filled(1, 1, QColor(1, 2, 3)));
  const QString path = dir.filePath("pages.tif");
  TMultiPageTiffWriter writer;
  writer.Open(path);
  {
    TTiffEncodingPipeline encoder(writer);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      encoder.AddFrame(frames[i], 150, 150);
      if (i == 1) {
        encoder.AddFrame(QImage(), 150, 150);  // the writer refuses a frame without pixels
      }
    }
    encoder.Finish();
  }
  EXPECT_EQ(writer.FrameCount(), static_cast<int>(frames.size()));
  writer.Close();

  EXPECT_EQ(FileBytes(path), WrittenInTurn(dir.filePath("reference.tif"), frames, 150));
}

// Going away mid-file, as an export does when it is abandoned, leaves the writer with whole
// frames only: those written so far, in order, and nothing of the others.
TEST(TiffEncodingPipeline, StoppingWithoutFinishingLeavesWholeFramesInOrder) {
  QTemporaryDir dir;
  std::vector<QImage> frames;
  for (int i = 0; i < 6; ++i) {
    frames.push_back(Filled(500, 2000, QColor(40 * i, 0, 0)));
  }
  const QString path = dir.filePath("pages.tif");
  TMultiPageTiffWriter writer;
  writer.Open(path);
  {
    TTiffEncodingPipeline encoder(writer);
    for (const QImage& frame : frames) {
      encoder.AddFrame(frame, 96, 96);
    }
  }
  const int written = writer.FrameCount();
  writer.Close();
  const std::vector<QImage> kept(frames.begin(), frames.begin() + written);
  if (written == 0) {
    EXPECT_FALSE(QFile::exists(path));
  } else {
    EXPECT_EQ(FileBytes(path), WrittenInTurn(dir.filePath("reference.tif"), kept, 96));
  }
}
}  // namespace
}  // namespace quenda::imaging
