#include "platform/imaging/tiff_writer.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <QTemporaryDir>

namespace quenda::imaging {
namespace {

struct Frame {
  uint32_t width, height;
  float xResolution;
  uint16_t compression;
  uint32_t firstPixel;  // ABGR as libtiff's RGBA reader gives it
};

std::vector<Frame> ReadFrames(const QString& path) {
  std::vector<Frame> frames;
  TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
  if (tiff == nullptr) {
    return frames;
  }
  do {
    Frame f{};
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &f.height);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &f.xResolution);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &f.compression);
    std::vector<uint32_t> raster(static_cast<std::size_t>(f.width) * f.height);
    TIFFReadRGBAImageOriented(tiff, f.width, f.height, raster.data(), ORIENTATION_TOPLEFT, 0);
    f.firstPixel = raster.front();
    frames.push_back(f);
  } while (TIFFReadDirectory(tiff));
  TIFFClose(tiff);
  return frames;
}

TEST(MultiPageTiffWriter, WritesEveryFrameLosslesslyWithItsResolution) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pages.tif");
  TMultiPageTiffWriter writer;
  writer.Open(path);
  QImage red(40, 30, QImage::Format_ARGB32);
  red.fill(QColor(200, 10, 20));
  QImage blue(20, 50, QImage::Format_RGB32);
  blue.fill(QColor(1, 2, 250));
  writer.AddFrame(red, 96, 96);
  writer.AddFrame(blue, 300, 300);
  EXPECT_EQ(writer.FrameCount(), 2);
  writer.Close();

  const auto frames = ReadFrames(path);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].width, 40u);
  EXPECT_EQ(frames[0].height, 30u);
  EXPECT_FLOAT_EQ(frames[0].xResolution, 96);
  EXPECT_EQ(frames[0].compression, COMPRESSION_ADOBE_DEFLATE);
  EXPECT_EQ(frames[0].firstPixel, 0xFF140AC8u);
  EXPECT_EQ(frames[1].width, 20u);
  EXPECT_FLOAT_EQ(frames[1].xResolution, 300);
  EXPECT_EQ(frames[1].firstPixel, 0xFFFA0201u);
}

TEST(MultiPageTiffWriter, AFileThatCannotBeCreatedIsAClearError) {
  TMultiPageTiffWriter writer;
  try {
    writer.Open("/nonexistent-folder/pages.tif");
    FAIL() << "no error";
  } catch (const ETiffError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/pages.tif"), std::string::npos);
  }
  EXPECT_THROW(writer.AddFrame(QImage(1, 1, QImage::Format_RGB32), 96, 96), ETiffError);
}

}  // namespace
}  // namespace quenda::imaging
