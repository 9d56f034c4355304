/*
 * Checks the multi-page TIFF writer by the files it leaves on disk: frames go into a temporary
 * folder and are read back through libtiff. The tests cover sizes, resolutions, compression and
 * pixels, the moment a new file takes the place of an old one, and the error for a path that
 * cannot be created. Expected colours go through TTiffFrame::Opaque(), because libtiff's RGBA
 * reader packs samples as ABGR while QRgb is ARGB.
 */
#include "platform/imaging/tiff_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/imaging/tests/tiff_frames.h"

namespace quenda::imaging {
namespace {

using testing::ReadTiffFrames;
using testing::TTiffFrame;

QImage Filled(int width, int height, QImage::Format format, const QColor& color) {
  QImage image(width, height, format);
  image.fill(color);
  return image;
}

TEST(MultiPageTiffWriter, WritesEveryFrameLosslesslyWithItsResolution) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pages.tif");
  TMultiPageTiffWriter writer;
  writer.Open(path);
  // Taller than one strip, so that frames are written in several.
  writer.AddFrame(Filled(40, 3000, QImage::Format_ARGB32, QColor(200, 10, 20)), 96, 96);
  // The resolutions across and down differ, so swapping them would show.
  writer.AddFrame(Filled(20, 50, QImage::Format_RGB32, QColor(1, 2, 250)), 300, 150);
  EXPECT_EQ(writer.FrameCount(), 2);
  writer.Close();

  const auto frames = ReadTiffFrames(path);
  // Must stop the test on a mismatch, since the lines below index both frames.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].Width, 40u);
  EXPECT_EQ(frames[0].Height, 3000u);
  EXPECT_FLOAT_EQ(frames[0].XResolution, 96);
  EXPECT_EQ(frames[0].Compression, COMPRESSION_ADOBE_DEFLATE);
  EXPECT_EQ(frames[0].Pixel(0, 0), TTiffFrame::Opaque(200, 10, 20));
  // The bottom right pixel lies in the last strip: at the 546 rows StripRows(40) gives, 3000 rows
  // make six strips.
  EXPECT_EQ(frames[0].Pixel(39, 2999), TTiffFrame::Opaque(200, 10, 20));
  EXPECT_EQ(frames[1].Width, 20u);
  EXPECT_FLOAT_EQ(frames[1].XResolution, 300);
  EXPECT_FLOAT_EQ(frames[1].YResolution, 150);
  EXPECT_EQ(frames[1].Pixel(19, 49), TTiffFrame::Opaque(1, 2, 250));
}

// Every pixel different from its left neighbour in every sample, over an odd width and many
// strips packed on two threads: a sample predicted from the wrong neighbour, or a strip put in
// the wrong place, changes what reads back.
TEST(MultiPageTiffWriter, AFrameOfManyColoursReadsBackPixelForPixel) {
  QTemporaryDir dir;
  const QString path = dir.filePath("colours.tif");
  QImage frame(333, 1201, QImage::Format_RGB32);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      // From one pixel to the next, red steps by 7, green by 13 and blue by the odd number 2x + 1,
      // all modulo 256, so no step is zero. The y terms make neighbouring rows differ too.
      frame.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * 13 + y * 3) % 256, (x * x + y * 11) % 256));
    }
  }
  TMultiPageTiffWriter writer;
  writer.Open(path);
  writer.AddFrame(frame, 96, 96);
  writer.Close();

  const auto frames = ReadTiffFrames(path);
  ASSERT_EQ(frames.size(), 1u);
  // Mismatches are counted and checked once, as a check for each of the 399,933 pixels could flood
  // the log.
  int differing = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb pixel = frame.pixel(x, y);
      differing +=
          frames[0].Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) !=
          TTiffFrame::Opaque(static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
                             static_cast<uint8_t>(qBlue(pixel)));
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(MultiPageTiffWriter, TheFileReplacesTheOldOneOnlyWhenFinished) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pages.tif");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  const auto oldContent = [&path] { return testing::FileBytes(path); };
  {
    // Goes out of scope without Close(): the old file must survive, and the folder listing below
    // must show no partial file left behind.
    TMultiPageTiffWriter unfinished;
    unfinished.Open(path);
    unfinished.AddFrame(Filled(8, 8, QImage::Format_RGB32, Qt::red), 96, 96);
    EXPECT_EQ(oldContent(), "old");
  }
  EXPECT_EQ(oldContent(), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pages.tif"});

  TMultiPageTiffWriter writer;
  writer.Open(path);
  writer.Close();  // without frames there is nothing to put in place
  EXPECT_EQ(oldContent(), "old");
  // The same writer is opened again after a Close() without frames; this time it has a frame, so
  // the old file is replaced.
  writer.Open(path);
  writer.AddFrame(Filled(8, 8, QImage::Format_RGB32, Qt::red), 96, 96);
  writer.Close();
  EXPECT_EQ(ReadTiffFrames(path).size(), 1u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pages.tif"});
}

TEST(MultiPageTiffWriter, AFileThatCannotBeCreatedIsAClearError) {
  TMultiPageTiffWriter writer;
  try {
    writer.Open("/nonexistent-folder/pages.tif");
    FAIL() << "no error";
  } catch (const ETiffError& e) {
    // The error type alone is not enough; the message must name the path.
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/pages.tif"), std::string::npos);
  }
  // After the failed Open() there is no file to write to, so even a frame with pixels must be
  // refused.
  EXPECT_THROW(writer.AddFrame(QImage(1, 1, QImage::Format_RGB32), 96, 96), ETiffError);
}

}  // namespace
}  // namespace quenda::imaging
