/*
 * Checks TGDIPlusSubset by what it leaves behind: pixels on a canvas, the size and colour of a
 * bitmap, and TIFF frames read back from disk. Pages come from ShapesPage, whose curve and slant
 * make smoothing measurable, or from a test page with a 20 mm frame, whose pixel counts are easy
 * to predict. Multi-frame output runs in order: MultiFrameBegin takes the first page,
 * MultiFrameNext a further one, and MultiFrameEnd completes the file.
 */
#include "preview/document/gdi_plus_subset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/emf/metafile_canvas.h"
#include "platform/gdi/painter_dc.h"
#include "platform/imaging/tests/tiff_frames.h"
#include "preview/store/preview_errors.h"
#include "preview/store/tests/emf_pages.h"

namespace quenda::preview {
namespace {

using imaging::testing::ReadTiffFrames;
using imaging::testing::TTiffFrame;

// A 50 mm square page recorded on the screen, with a circle and a slanted line: shapes whose
// edges smooth drawing shades.
emf::TMetafile ShapesPage() {
  emf::TMetafile page;
  // Metafile sizes are in hundredths of a millimetre, so 5000 is 50 mm.
  page.SetMMWidth(5000);
  page.SetMMHeight(5000);
  emf::TMetafileCanvas canvas(page);
  canvas.Brush().SetColor(gdi::vcl::clBlack);
  canvas.Ellipse(20, 20, 120, 120);
  canvas.MoveTo(130, 10);
  canvas.LineTo(180, 170);
  return page;
}

// Pixels neither white nor black: what antialiasing leaves at edges.
int ShadedPixels(const QImage& image) {
  int shaded = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int gray = qGray(image.pixel(x, y));
      // The margins of 16 and 240 keep nearly black and nearly white pixels out of the count.
      shaded += gray > 16 && gray < 240 ? 1 : 0;
    }
  }
  return shaded;
}

int InkPixels(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
  }
  return ink;
}

TEST(GDIPlusSubset, DrawsSmoothlyOnlyWhenAvailableAndLeavesTheContextAsItWas) {
  const emf::TMetafile page = ShapesPage();
  for (const bool available : {true, false}) {
    SCOPED_TRACE(available);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    gdi::TPainterDc dc(painter);
    gdi::vcl::TCanvas canvas;
    canvas.SetHandle(&dc);
    TGDIPlusSubset(available).Draw(canvas, {0, 0, 200, 200}, page);
    // The canvas lets go of the context while the painter behind it is still active.
    canvas.SetHandle(nullptr);
    painter.end();

    EXPECT_GT(InkPixels(image), 2000);
    // One check for both cases: more than 50 shaded pixels when smoothing is available, at most 50
    // when it is not.
    EXPECT_EQ(ShadedPixels(image) > 50, available);
    EXPECT_FALSE(dc.Smooth());
  }
}

TEST(GDIPlusSubset, BitmapHasThePagesOwnSizeAndResolutionOnOpaquePaper) {
  struct Case {
    int dotsPerInch;
    int side;          // pixels of the 20 mm frame
    int dotsPerMetre;  // the reference device: 800 pixels over 320 mm, 63.5 per inch
  };
  const emf::TMetafile page = testing::Page(1);
  const QColor lightYellow(255, 255, 200, 0);  // the alpha is not the paper's
  // A resolution of 0 takes the reference device's 2.5 pixels per millimetre, so 20 mm gives 50
  // pixels; 254 per inch is 10 per millimetre, giving 200.
  for (const Case& c : {Case{0, 50, 2500}, Case{254, 200, 10000}}) {
    SCOPED_TRACE(c.dotsPerInch);
    const QImage image = TGDIPlusSubset().CreateBitmap(page, lightYellow, c.dotsPerInch);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.size(), QSize(c.side, c.side));
    EXPECT_EQ(image.dotsPerMeterX(), c.dotsPerMetre);
    EXPECT_EQ(image.dotsPerMeterY(), c.dotsPerMetre);
    EXPECT_EQ(image.pixel(c.side - 1, c.side - 1), qRgb(255, 255, 200));
  }
}

TEST(GDIPlusSubset, APageTooLargeForAnImageIsRefusedClearly) {
  QByteArray bytes = testing::EmfImage(1);
  // In the EMF header the frame starts at byte 24 with left and top, which puts right at 32. The
  // value still fits 32 bits but means 20,000 km.
  qToLittleEndian<std::int32_t>(2'000'000'000, bytes.data() + 32);  // frame right, 0.01 mm
  emf::TMetafile page;
  page.SetBytes(bytes);
  try {
    TGDIPlusSubset().CreateBitmap(page, Qt::white);
    FAIL() << "no error";
  } catch (const EPreviewError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot be made"), std::string::npos);
  }
  QTemporaryDir dir;
  // For the same page CreateBitmap throws, whereas MultiFrameBegin answers null and leaves no
  // file.
  EXPECT_EQ(TGDIPlusSubset().MultiFrameBegin(dir.filePath("p.tif"), page, Qt::white), nullptr);
  EXPECT_FALSE(QFile::exists(dir.filePath("p.tif")));
}

TEST(GDIPlusSubset, MultiFrameFileHoldsEveryFrameAfterItsEnd) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pages.tif");
  const TGDIPlusSubset subset;
  auto frames = subset.MultiFrameBegin(path, testing::Page(1), Qt::white, 127);
  ASSERT_NE(frames, nullptr);
  // No resolution is passed here: the 127 given at the beginning holds for later frames too, 5
  // pixels per millimetre, hence 250 for 50 mm.
  subset.MultiFrameNext(*frames, ShapesPage(), Qt::red);
  EXPECT_FALSE(QFile::exists(path));  // the file takes its place when complete
  EXPECT_EQ(subset.MultiFrameEnd(frames), 2);
  EXPECT_EQ(frames, nullptr);

  const auto written = ReadTiffFrames(path);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].Width, 100u);  // 20 mm at 127 dots per inch
  EXPECT_EQ(written[1].Width, 250u);  // 50 mm
  EXPECT_FLOAT_EQ(written[1].XResolution, 127);
  EXPECT_EQ(written[1].Pixel(249, 0), TTiffFrame::Opaque(255, 0, 0));

  EXPECT_EQ(subset.MultiFrameBegin("/nonexistent-folder/p.tif", testing::Page(1), Qt::white),
            nullptr);
}

}  // namespace
}  // namespace quenda::preview
