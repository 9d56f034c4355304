// TBitmap and TIcon files: BMP of every depth written and read back, foreign headers, bad files.

#include "platform/gdi/vcl_bitmap.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "platform/gdi/bmp_file.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/vcl_icon.h"

namespace quenda::gdi::vcl {
namespace {

// 5 x 3 (an odd width pads every row): red, blue, black and white.
void MakeSample(TBitmap& bitmap) {
  // The bitmap starts empty and SetSize fills new area with white, so each pixel not set below is
  // white.
  bitmap.SetSize(5, 3);
  bitmap.SetPixel(0, 0, clRed);
  bitmap.SetPixel(4, 0, clBlue);
  bitmap.SetPixel(2, 1, clBlack);
}

// Each pass takes one depth through the whole path: pixels to DIB, DIB to a file on disk, and back
// through LoadFromFile. The depth must survive the trip as well as the colours, since loading
// derives the pixel format from the bit count in the file.
TEST(VclBitmap, FilesOfEveryDepthReadBackTheSamePixels) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct TCase {
    TPixelFormat Format;
    std::uint16_t Bits;
    bool KeepsColour;  // a one-bit file has only black and white
  };
  for (const TCase c : {TCase{pf1bit, 1, false}, TCase{pf4bit, 4, true}, TCase{pf8bit, 8, true},
                        TCase{pf24bit, 24, true}, TCase{pf32bit, 32, true}}) {
    SCOPED_TRACE(c.Bits);
    TBitmap source;
    MakeSample(source);
    // This only records the depth. The image keeps its full colours until Dib() reduces them,
    // which is why the one-bit case can still start from red and blue.
    source.SetPixelFormat(c.Format);
    if (c.Format == pf4bit || c.Format == pf8bit) {
      // Paletted formats keep colours of their palette; give them ours through a file of theirs.
      QImage paletted(5, 3, QImage::Format_Indexed8);
      // Index 0 is white, so fill(0) below gives the white background, and indexes 1, 2 and 3 are
      // red, blue and black. Four entries fit the 16 of a 4-bit palette as well as the 256 of an
      // 8-bit one.
      paletted.setColorTable(
          {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)});
      paletted.fill(0);
      paletted.setPixel(0, 0, 1);
      paletted.setPixel(4, 0, 2);
      paletted.setPixel(2, 1, 3);
      QBuffer buffer;
      buffer.open(QIODevice::ReadWrite);
      buffer.write(WriteBmp(ImageToDib(paletted, c.Bits)));
      // Writing leaves the position at the end of the buffer. Without the seek, readAll in
      // LoadFromStream would get no bytes and the load would fail.
      buffer.seek(0);
      source.LoadFromStream(buffer);
      EXPECT_EQ(source.PixelFormat(), c.Format);
    }
    const QString file = dir.filePath(QStringLiteral("b%1.bmp").arg(c.Bits));
    source.SaveToFile(file);
    TBitmap loaded;
    loaded.LoadFromFile(file);
    EXPECT_EQ(loaded.Width(), 5);
    EXPECT_EQ(loaded.Height(), 3);
    EXPECT_EQ(loaded.PixelFormat(), c.Format);
    EXPECT_EQ(loaded.Dib().Header.BitCount, c.Bits);
    // At one bit, red and blue both come back as black, while the untouched white pixels stay
    // white.
    EXPECT_EQ(loaded.Pixel(0, 0), c.KeepsColour ? clRed : clBlack);
    EXPECT_EQ(loaded.Pixel(4, 0), c.KeepsColour ? clBlue : clBlack);
    EXPECT_EQ(loaded.Pixel(2, 1), clBlack);
    EXPECT_EQ(loaded.Pixel(1, 2), clWhite);
    // (9, 9) lies outside the 5 x 3 image, and Pixel answers clNone there instead of failing.
    EXPECT_EQ(loaded.Pixel(9, 9), clNone);
  }
}

TEST(VclBitmap, ReadsCoreHeadersAndBitFields) {
  // A 2 x 1 core-header file: 1 bit, palette of RGB triples (black, red), pixels 0 then 1.
  QByteArray core("BM", 2);
  // The offset 0x20 is 14 bytes of file header, 12 of core header and 6 of palette; the 4-byte row
  // brings the size to 0x24. Palette triples are stored blue, green, red, so 0, 0, 0xFF is red.
  // The row byte 0x40 is 01000000 in binary: the leftmost pixel takes entry 0 and the next entry
  // 1.
  const char rest[] = {0x24, 0, 0, 0, 0, 0,          0, 0, 0x20, 0, 0, 0,  // size, reserved, offset
                       12,   0, 0, 0, 2, 0,          1, 0, 1,    0, 1, 0,  // core header
                       0,    0, 0, 0, 0, char(0xFF),                       // palette
                       0x40, 0, 0, 0};                                     // one row
  core.append(rest, sizeof rest);
  QBuffer coreFile(&core);
  coreFile.open(QIODevice::ReadOnly);
  TBitmap bitmap;
  bitmap.LoadFromStream(coreFile);
  EXPECT_EQ(bitmap.Pixel(0, 0), clBlack);
  EXPECT_EQ(bitmap.Pixel(1, 0), clRed);

  // 16 bits in 5-6-5 bit fields: pure green.
  TDib dib;
  dib.Header.Width = 1;
  dib.Header.Height = 1;
  dib.Header.BitCount = 16;
  dib.Header.Compression = kBiBitfields;
  // With bit fields, Colors holds the red, green and blue masks and not a palette. The pixel bytes
  // E0 07 are little-endian 0x07E0, which sets all the green bits and no others; the two zero
  // bytes pad the row to four.
  dib.Colors = {0xF800, 0x07E0, 0x001F};
  dib.Bits = {0xE0, 0x07, 0, 0};
  QByteArray fields = WriteBmp(dib);
  QBuffer fieldsFile(&fields);
  fieldsFile.open(QIODevice::ReadOnly);
  // Loading into a bitmap that already holds a picture replaces its pixels, format and palette.
  bitmap.LoadFromStream(fieldsFile);
  EXPECT_EQ(bitmap.Pixel(0, 0), clLime);
}

TEST(VclBitmap, BrokenFilesAreRefusedWithAMessage) {
  TBitmap sample;
  MakeSample(sample);
  const QByteArray good = WriteBmp(sample.Dib());
  // In order: a wrong signature, a file cut inside its headers, one that lacks its last 8 bytes,
  // and a right signature followed by header fields with all bits set.
  const QByteArray cases[] = {QByteArray("XX"), good.left(20), good.left(good.size() - 8),
                              QByteArray("BM") + QByteArray(60, '\xFF')};
  for (const QByteArray& bytes : cases) {
    QByteArray copy = bytes;
    QBuffer file(&copy);
    file.open(QIODevice::ReadOnly);
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromStream(file), TGdiError);
  }
}

TEST(VclBitmap, CanvasDrawsOnThePixels) {
  TBitmap bitmap(20, 20);
  int changes = 0;
  bitmap.OnChange = [&] { ++changes; };
  bitmap.Canvas().Brush().SetColor(clRed);
  bitmap.Canvas().FillRect({0, 0, 10, 10});
  // Pixel ends the painting on the canvas before it reads, so the rectangle just drawn is already
  // in the image.
  EXPECT_EQ(bitmap.Pixel(5, 5), clRed);
  EXPECT_EQ(bitmap.Pixel(15, 15), clWhite);
  // Growing keeps the old pixels at the top left and fills the added area with white.
  bitmap.SetSize(30, 30);
  EXPECT_EQ(bitmap.Pixel(5, 5), clRed);
  EXPECT_EQ(bitmap.Pixel(25, 25), clWhite);
  // The resize alone announces a change, so one is the least possible count; the test leaves open
  // how many notices drawing adds.
  EXPECT_GE(changes, 1);
}

TEST(VclIcon, IconFilesKeepTransparency) {
  QTemporaryDir dir;
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // The value is ARGB: alpha 0xFF and full red, the one opaque pixel on a clear image. The checks
  // after loading need both alphas to survive the file.
  image.setPixel(3, 4, 0xFFFF0000);
  TIcon icon;
  icon.SetImage(image);
  const QString file = dir.filePath(QStringLiteral("a.ico"));
  icon.SaveToFile(file);
  TIcon loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.Width(), 16);
  EXPECT_EQ(loaded.Image().pixel(3, 4), 0xFFFF0000u);
  EXPECT_EQ(qAlpha(loaded.Image().pixel(5, 5)), 0);
  EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("missing.ico"))), TGdiError);
}

}  // namespace
}  // namespace quenda::gdi::vcl
