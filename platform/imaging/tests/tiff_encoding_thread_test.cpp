#include "platform/imaging/tiff_encoding_thread.h"

#include <gtest/gtest.h>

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

TEST(TiffEncodingThread, WritesTheFramesInTheirOrderLeavingOutARefusedOne) {
  QTemporaryDir dir;
  // Taller than one strip, of other sizes and colours, so that a frame out of place shows.
  const std::vector<QImage> frames{Filled(40, 3000, QColor(200, 10, 20)),
                                   Filled(20, 50, QColor(1, 2, 250)),
                                   Filled(33, 700, QColor(9, 99, 9))};
  const QString path = dir.filePath("pages.tif");
  TMultiPageTiffWriter writer;
  writer.Open(path);
  {
    TTiffEncodingThread encoder(writer);
    encoder.AddFrame(frames[0], 150, 150);
    encoder.AddFrame(QImage(), 150, 150);  // the writer refuses a frame without pixels
    encoder.AddFrame(frames[1], 150, 150);
    encoder.AddFrame(frames[2], 150, 150);
    encoder.Finish();
  }
  EXPECT_EQ(writer.FrameCount(), 3);
  writer.Close();

  EXPECT_EQ(FileBytes(path), WrittenInTurn(dir.filePath("reference.tif"), frames, 150));
}

}  // namespace
}  // namespace quenda::imaging
