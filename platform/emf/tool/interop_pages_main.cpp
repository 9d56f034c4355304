// emf-interop-pages: the pages the interoperability check hands to another program.
//   emf-interop-pages write DIR           writes DIR/<page>.emf and DIR/<page>.points
//   emf-interop-pages compare A.png B.png POINTS
// `compare` checks that both renderings put their ink in the same box (within 3 % of the image)
// and show the expected colours at the points listed (fractions of the picture), and prints
// what differs; it exits 1 on any difference.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/app/command_line_tool.h"
#include "platform/emf/metafile.h"
#include "platform/emf/metafile_canvas.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_color.h"

namespace {

using namespace quenda;
using gdi::vcl::TCanvas;

// Picture size in pixels. The white paper fill and the viewport of the mapped page use the same
// two numbers, so a change here also moves every fraction in kPages relative to the shapes drawn
// at fixed coordinates.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
// A share of the image side: about 12 pixels across a width of 400 and 9 down a height of 300.
constexpr double kBoxTolerance = 0.03;
// Allowed difference per channel, on the 0 to 255 scale. Any two different colours listed in
// kPages are at least 127 apart in some channel, so the slack cannot turn one into another.
constexpr int kColorTolerance = 60;

struct TPoint {
  double X;  // fraction of the picture's width
  double Y;
  QRgb Color;
};

struct TPage {
  const char* Name;
  std::function<void(TCanvas&)> Draw;
  std::vector<TPoint> Points;
};

// The sampled points fall at about (100, 81) in the rectangle, (300, 81) in the ellipse, (100,
// 240) in the triangle and (200, 150) on bare paper between them. Moving a shape means moving its
// point in kPages.
void Shapes(TCanvas& c) {
  c.Pen().SetColor(gdi::vcl::clBlack);
  c.Pen().SetWidth(3);
  c.Brush().SetColor(gdi::vcl::clBlue);
  c.Rectangle(20, 20, 180, 140);
  c.Brush().SetColor(gdi::vcl::clRed);
  c.Ellipse(220, 20, 380, 140);
  c.Brush().SetColor(gdi::vcl::clLime);
  const gdi::TPoint triangle[] = {{20, 280}, {180, 280}, {100, 170}};
  c.Polygon(triangle);
  c.MoveTo(220, 220);
  c.LineTo(380, 220);
}

// Neither sampled point touches a glyph, as fonts differ between renderers. The yellow band
// already fixes the left, top and right edges of the ink box, so the text shows up in its bottom
// edge.
void Text(TCanvas& c) {
  c.Brush().SetColor(gdi::vcl::clYellow);
  c.FillRect({0, 0, kWidth, 100});
  c.Font().SetName("Arial");
  c.Font().SetHeight(-40);
  c.Font().SetColor(gdi::vcl::clNavy);
  c.Brush().SetStyle(gdi::vcl::bsClear);
  c.TextOut(20, 130, "Pagaré Número: 1/12");
}

// Four different corners reveal a picture that is flipped, mirrored or has its channels swapped.
// Stretched to 320 x 240, each source pixel covers 160 x 120, and the sampled points sit near the
// centres of those blocks, away from any smoothing at the seams.
void Bitmap(TCanvas& c) {
  QImage image(2, 2, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 255, 0));
  image.setPixel(0, 1, qRgb(0, 0, 255));
  image.setPixel(1, 1, qRgb(255, 255, 0));
  gdi::vcl::TBitmap bitmap;
  bitmap.SetImage(image);
  bitmap.SetPixelFormat(gdi::vcl::pf24bit);
  c.StretchDraw({40, 30, 360, 270}, bitmap);
}

// A page in hundredths of a millimetre, scaled the way the preview scales its pages.
void Mapped(TCanvas& c) {
  gdi::TDeviceContext& dc = *c.Handle();
  // The mode comes before the extents: ApplyWindowExt and ApplyViewportExt accept extents in a
  // fixed mode without storing them.
  dc.SetMapMode(gdi::TMapMode::Anisotropic);
  // 400 pixels at 96 dpi are 400 / 96 * 2540 = 10583 hundredths of a millimetre, and 300 pixels
  // are 7938, so one unit is about 0.038 pixel on both axes.
  dc.SetWindowExt({10583, 7938});
  dc.SetViewportExt({kWidth, kHeight});
  // Logical units again: 50 of them come out about 2 pixels wide.
  c.Pen().SetWidth(50);
  c.Brush().SetColor(gdi::vcl::clTeal);
  c.Rectangle(1000, 1000, 5000, 4000);
  c.Brush().SetColor(gdi::vcl::clFuchsia);
  c.Ellipse(6000, 2000, 10000, 7000);
}

// Name becomes the stem of both output files. Each page lists at least one point on white paper,
// which catches ink where none belongs.
const TPage kPages[] = {
    {"shapes",
     Shapes,
     {{0.25, 0.27, qRgb(0, 0, 255)},
      {0.75, 0.27, qRgb(255, 0, 0)},
      {0.25, 0.8, qRgb(0, 255, 0)},
      {0.5, 0.5, qRgb(255, 255, 255)}}},
    {"text", Text, {{0.02, 0.05, qRgb(255, 255, 0)}, {0.98, 0.95, qRgb(255, 255, 255)}}},
    {"bitmap",
     Bitmap,
     {{0.3, 0.3, qRgb(255, 0, 0)},
      {0.7, 0.3, qRgb(0, 255, 0)},
      {0.3, 0.7, qRgb(0, 0, 255)},
      {0.7, 0.7, qRgb(255, 255, 0)},
      {0.05, 0.5, qRgb(255, 255, 255)}}},
    {"mapped",
     Mapped,
     {{0.28, 0.32, qRgb(0, 128, 128)},
      {0.75, 0.57, qRgb(255, 0, 255)},
      {0.5, 0.9, qRgb(255, 255, 255)}}},
};

// Stops with 1 at the first points file that cannot be opened, leaving the pages already written
// in place. QFile does not create the directory, so it must exist.
int Write(const QString& dir) {
  for (const TPage& page : kPages) {
    emf::TMetafile metafile;
    metafile.SetWidth(kWidth);
    metafile.SetHeight(kHeight);
    {
      // The inner scope ends the canvas before SaveToFile, because a metafile canvas hands its
      // recording over when it is destroyed.
      emf::TMetafileCanvas canvas(metafile, std::nullopt, "Quenda", page.Name);
      // A page starts on white paper, as every preview page does.
      canvas.Brush().SetColor(gdi::vcl::clWhite);
      canvas.FillRect({0, 0, kWidth, kHeight});
      page.Draw(canvas);
    }
    metafile.SaveToFile(dir + "/" + page.Name + ".emf");
    QFile points(dir + "/" + page.Name + ".points");
    if (!points.open(QIODevice::WriteOnly | QIODevice::Text)) {
      return 1;
    }
    QTextStream out(&points);
    for (const TPoint& p : page.Points) {
      // Five fields separated by blanks, as Compare expects: the first point of the shapes page
      // becomes "0.25 0.27 0 0 255".
      out << p.X << ' ' << p.Y << ' ' << qRed(p.Color) << ' ' << qGreen(p.Color) << ' '
          << qBlue(p.Color) << '\n';
    }
  }
  return 0;
}

// A pixel is ink as soon as one channel is below 240, so yellow counts through its blue of 0 while
// faint smoothing near white does not. An image without ink gives a null rectangle, with left 0
// and right -1.
QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (qRed(c) < 240 || qGreen(c) < 240 || qBlue(c) < 240) {
        box = box.united(QRect(x, y, 1, 1));
      }
    }
  }
  return box;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= kColorTolerance &&
         std::abs(qGreen(a) - qGreen(b)) <= kColorTolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= kColorTolerance;
}

int Compare(const QString& oursName, const QString& theirsName, const QString& pointsName) {
  const QImage ours = QImage(oursName).convertToFormat(QImage::Format_RGB32);
  QImage page = QImage(theirsName).convertToFormat(QImage::Format_RGB32);
  // A file that failed to load stays a null image through the conversion, so one test here covers
  // both steps.
  if (ours.isNull() || page.isNull()) {
    std::fprintf(stderr, "cannot read %s or %s\n", qPrintable(oursName), qPrintable(theirsName));
    return 1;
  }
  // LibreOffice puts the picture at its natural size in the middle of a page; both render at
  // 96 dpi, so the picture is the middle of their page at our size.
  const QImage theirs =
      page.width() > ours.width() && page.height() > ours.height()
          ? page.copy((page.width() - ours.width()) / 2, (page.height() - ours.height()) / 2,
                      ours.width(), ours.height())
          : page;
  int faults = 0;
  const QRect a = InkBox(ours);
  const QRect b = InkBox(theirs);
  const auto off = [](int x, int y, int size) {
    return std::abs(static_cast<double>(x) / size - static_cast<double>(y) / size) > kBoxTolerance;
  };
  // Their edges are first scaled to our size, which matters when no crop was made: an edge at 95
  // in an image 200 wide becomes 190 in ours of 400. After a crop the sizes are equal and the
  // scaling changes nothing.
  if (off(a.left(), b.left() * ours.width() / theirs.width(), ours.width()) ||
      off(a.right(), b.right() * ours.width() / theirs.width(), ours.width()) ||
      off(a.top(), b.top() * ours.height() / theirs.height(), ours.height()) ||
      off(a.bottom(), b.bottom() * ours.height() / theirs.height(), ours.height())) {
    std::printf(
        "  ink box differs: ours (%d,%d)-(%d,%d) of %dx%d, theirs (%d,%d)-(%d,%d) of %dx%d\n",
        a.left(), a.top(), a.right(), a.bottom(), ours.width(), ours.height(), b.left(), b.top(),
        b.right(), b.bottom(), theirs.width(), theirs.height());
    ++faults;
  }
  QFile points(pointsName);
  if (!points.open(QIODevice::ReadOnly | QIODevice::Text)) {
    return 1;
  }
  QTextStream in(&points);
  while (!in.atEnd()) {
    const QStringList f = in.readLine().split(' ', Qt::SkipEmptyParts);
    // Blank lines and lines with another number of fields are skipped without counting as a fault.
    if (f.size() != 5) {
      continue;
    }
    const double fx = f[0].toDouble();
    const double fy = f[1].toDouble();
    const QRgb expected = qRgb(f[2].toInt(), f[3].toInt(), f[4].toInt());
    // Each rendering is held against the expected colour, not against the other, so both being
    // wrong in the same way still fails.
    for (const QImage* image : {&ours, &theirs}) {
      // Scaling by the side less one keeps a fraction of 1.0 on the last pixel; 0.75 of a width of
      // 400 reads column 299.
      const QRgb got = image->pixel(static_cast<int>(fx * (image->width() - 1)),
                                    static_cast<int>(fy * (image->height() - 1)));
      if (!Near(got, expected)) {
        std::printf("  %s at (%.2f, %.2f): #%06X, expected #%06X\n",
                    image == &ours ? "ours" : "theirs", fx, fy, got & 0xFFFFFF,
                    expected & 0xFFFFFF);
        ++faults;
      }
    }
  }
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  quenda::app::PrepareCommandLineTool();
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() == 3 && args[1] == "write") {
    return Write(args[2]);
  }
  if (args.size() == 5 && args[1] == "compare") {
    return Compare(args[2], args[3], args[4]);
  }
  std::fprintf(stderr,
               "usage: emf-interop-pages write DIR\n"
               "       emf-interop-pages compare OURS.png THEIRS.png POINTS\n");
  // Wrong usage exits with 2, apart from the 1 that Compare returns for differences and unreadable
  // files.
  return 2;
}
