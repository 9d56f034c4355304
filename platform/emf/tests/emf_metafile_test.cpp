/*
 * Records drawings through TMetafileCanvas and checks the metafile by its bytes, its frame and its
 * played pixels. Most tests start from RecordPage, whose canvas goes out of scope on return and so
 * completes the metafile. The later tests send the bytes through streams, files and TPicture, and
 * check that refused input leaves the target as it was.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <limits>

#include "platform/emf/emf_error.h"
#include "platform/emf/metafile.h"
#include "platform/emf/metafile_canvas.h"
#include "platform/emf/picture.h"
#include "platform/emf/tests/emf_test_support.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_color.h"

namespace quenda::emf {
namespace {

using gdi::vcl::TBitmap;

// A 240-pixel square page with a blue rectangle at (20, 20)-(100, 80).
void RecordPage(TMetafile& metafile) {
  // The size is set before the canvas exists, so it is kept as the frame instead of being derived
  // from the small rectangle.
  metafile.SetMMWidth(testing::kSideHundredths);
  metafile.SetMMHeight(testing::kSideHundredths);
  TMetafileCanvas canvas(metafile, testing::TestReference(), "Quenda", "Pagaré 1/12");
  canvas.Brush().SetColor(gdi::vcl::clBlue);
  canvas.Rectangle(20, 20, 100, 80);
}

TEST(TMetafile, CanvasRecordsIntoTheMetafileWhenItEnds) {
  TMetafile metafile;
  int changes = 0;
  metafile.OnChange = [&] { ++changes; };
  RecordPage(metafile);
  EXPECT_FALSE(metafile.Empty());
  EXPECT_GT(changes, 0);
  EXPECT_EQ(metafile.CreatedBy(), "Quenda");
  EXPECT_EQ(metafile.Description(), "Pagaré 1/12");
  EXPECT_EQ(metafile.MMWidth(), testing::kSideHundredths);
  EXPECT_EQ(metafile.MMHeight(), testing::kSideHundredths);
  // The signature field of the metafile header is at offset 40.
  EXPECT_EQ(metafile.Bytes().mid(40, 4), QByteArray(" EMF"));
  const QImage image = testing::Play(metafile.Bytes());
  EXPECT_EQ(image.pixel(60, 50), qRgb(0, 0, 255));
  // The column x = 20 is the rectangle's outline in the default black pen; (60, 50) lies in its
  // fill and (150, 150) outside it.
  EXPECT_EQ(image.pixel(20, 50), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(150, 150), qRgb(255, 255, 255));
}

TEST(TMetafile, AFrameWiderThan32BitsSaturates) {
  TMetafile recorded;
  RecordPage(recorded);
  QByteArray bytes = recorded.Bytes();
  // The frame's left and right in the header, as an outside file may set them.
  qToLittleEndian<qint32>(std::numeric_limits<qint32>::min(), bytes.data() + 24);
  qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), bytes.data() + 32);
  TMetafile metafile;
  metafile.SetBytes(bytes);
  // The difference of the two edges is 4294967295, which does not fit in 32 bits, so the width
  // must stop at 2147483647.
  EXPECT_EQ(metafile.MMWidth(), std::numeric_limits<qint32>::max());
}

TEST(TMetafile, WithoutASizeTheFrameIsWhatWasDrawn) {
  TMetafile metafile;
  {
    // The inner scope destroys the canvas, and thereby ends the recording, before the frame is
    // read.
    TMetafileCanvas canvas(metafile, testing::TestReference(), "", "");
    canvas.Rectangle(0, 0, 96, 48);
  }
  // At 96 pixels per inch, 96 by 48 pixels are 2540 by 1270 hundredths of a millimetre. One pixel
  // is about 26.5, so the tolerance allows for little more than an outline's width.
  EXPECT_NEAR(metafile.MMWidth(), 2540, 30);
  EXPECT_NEAR(metafile.MMHeight(), 1270, 30);
}

TEST(TMetafile, EndedCanvasRefusesToDraw) {
  TMetafile metafile;
  TMetafileCanvas canvas(metafile);
  // Ended by hand, because the canvas must still be alive for the next call; its destructor then
  // runs on a finished recording.
  canvas.EndRecording();
  EXPECT_THROW(canvas.Rectangle(0, 0, 10, 10), gdi::TGdiError);
}

TEST(TMetafile, DrawsStretchedOnAnyCanvas) {
  TMetafile metafile;
  RecordPage(metafile);
  TBitmap bitmap(480, 480);
  bitmap.Canvas().StretchDraw({0, 0, 480, 480}, metafile);
  // The 240-pixel page is drawn at twice its size, which moves the rectangle's right edge from 100
  // to 200: 190 is inside, 210 outside.
  EXPECT_EQ(bitmap.Image().pixel(190, 150), qRgb(0, 0, 255));
  EXPECT_EQ(bitmap.Image().pixel(210, 150), qRgb(255, 255, 255));
}

TEST(TMetafile, StreamsHoldImagesBackToBack) {
  TMetafile first;
  RecordPage(first);
  // The copy is recorded over, and the comparison below shows that the two no longer share their
  // content.
  TMetafile second(first);
  {
    TMetafileCanvas canvas(second, testing::TestReference(), "Quenda", "page 2");
    canvas.Ellipse(0, 0, 50, 50);
  }
  EXPECT_NE(first.Bytes(), second.Bytes());
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  first.SaveToStream(buffer);
  second.SaveToStream(buffer);
  buffer.seek(0);
  TMetafile a;
  TMetafile b;
  // A load must stop exactly where its image ends, or the next one would start at the wrong byte.
  a.LoadFromStream(buffer);
  b.LoadFromStream(buffer);
  EXPECT_EQ(a.Bytes(), first.Bytes());
  EXPECT_EQ(b.Bytes(), second.Bytes());
  EXPECT_TRUE(buffer.atEnd());
  EXPECT_THROW(a.LoadFromStream(buffer), EInvalidMetafile);
  EXPECT_EQ(a.Bytes(), first.Bytes());  // a failed load leaves the picture as it was
}

TEST(TMetafile, TruncatedOrForeignStreamsAreRefused) {
  TMetafile metafile;
  RecordPage(metafile);
  // One sample lacks its last four bytes, the other has no metafile signature.
  for (const QByteArray& bytes :
       {metafile.Bytes().left(metafile.Bytes().size() - 4), QByteArray(200, 'x')}) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TMetafile target;
    EXPECT_THROW(target.LoadFromStream(buffer), EInvalidMetafile);
    EXPECT_TRUE(target.Empty());
  }
}

TEST(TPicture, LoadsTheKindItsExtensionNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TMetafile metafile;
  RecordPage(metafile);
  // The upper-case extension also covers the lower-casing in TPicture::LoadFromFile.
  metafile.SaveToFile(dir.filePath("page.EMF"));
  TBitmap bitmap(3, 2);
  bitmap.SaveToFile(dir.filePath("picture.bmp"));

  TPicture picture;
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  picture.LoadFromFile(dir.filePath("page.EMF"));
  ASSERT_NE(dynamic_cast<TMetafile*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Metafile().Bytes(), metafile.Bytes());
  picture.LoadFromFile(dir.filePath("picture.bmp"));
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 2);
  EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  // One change per load. The call to Metafile() above found a metafile already held, so it
  // replaced nothing and added no change.
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(picture.LoadFromFile(dir.filePath("notes.txt")), gdi::TGdiError);
  // The unknown extension raises before the held bitmap is touched.
  EXPECT_EQ(picture.Width(), 3);
  picture.Metafile();  // asking for another kind replaces the bitmap
  EXPECT_TRUE(picture.Graphic()->Empty());
}

}  // namespace
}  // namespace quenda::emf
