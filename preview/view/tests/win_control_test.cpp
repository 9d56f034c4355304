// A form captured as a picture: it looks like the form on screen, its text stays text, and it is
// drawn into the page like any picture.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>

#include "platform/emf/tests/recorded_text.h"
#include "platform/gdi/vcl_bitmap.h"
#include "preview/document/gdi_plus_subset.h"
#include "preview/view/preview_control.h"
#include "preview/view/win_control_image.h"
#include "testing/reading.h"

namespace quenda::preview {
namespace {

// A small form: a label, an edit and a button in a group box.
class TLoanForm : public QWidget {
 public:
  TLoanForm() {
    auto* group = new QGroupBox(QStringLiteral("Borrower"), this);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(new QLabel(QStringLiteral("Full name"), group));
    inner->addWidget(new QLineEdit(QStringLiteral("Ana Quenda"), group));
    inner->addWidget(new QPushButton(QStringLiteral("Approve"), group));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    resize(240, 160);
    ensurePolished();
    outer->activate();
  }
};

QString RecordedText(const QByteArray& emf) {
  return emf::testing::RecordedTextRuns(emf).join(QString());
}

// Pixels whose colour differs by more than `tolerance` in a channel, per thousand.
int DifferingPerMille(const QImage& a, const QImage& b, int tolerance) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance) {
        ++differing;
      }
    }
  }
  return differing * 1000 / (a.width() * a.height());
}

TEST(WinControlImage, LooksLikeTheFormAndKeepsItsTextAsText) {
  TLoanForm form;
  const std::unique_ptr<emf::TMetafile> image = CreateWinControlImage(form);
  ASSERT_EQ(image->Width(), 240);
  ASSERT_EQ(image->Height(), 160);
  const QString text = RecordedText(image->Bytes());
  for (const char* expected : {"Borrower", "Full name", "Ana Quenda", "Approve"}) {
    EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " in " << text.toStdString();
  }
  const QImage played =
      gdiPlus().CreateBitmap(*image, Qt::white).convertToFormat(QImage::Format_RGB32);
  const QImage grabbed = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(played.size(), grabbed.size());
  // The form is not blank, so that the comparison means something.
  QImage blank(grabbed.size(), QImage::Format_RGB32);
  blank.fill(Qt::white);
  ASSERT_GT(DifferingPerMille(blank, grabbed, 8), 500);
  // Text is smoothed differently when played back; shapes and colours must agree: at most one
  // pixel in ten more than 8 levels off in a channel (about 6 in a hundred are; a blank picture
  // would differ in nearly nine of ten).
  const int differing = DifferingPerMille(played, grabbed, 8);
  RecordProperty("differing_per_mille", differing);
  EXPECT_LE(differing, 100);
}

TEST(WinControlImage, IsDrawnIntoThePageLikeAPicture) {
  TPreviewControl control;
  control.SetUnits(mmPixel);  // a unit is a screen pixel: the form's natural size is 240 x 160
  TLoanForm form;
  control.BeginDoc();
  EXPECT_EQ(control.PaintWinControl(10, 20, form), (gdi::TPoint{250, 180}));
  EXPECT_EQ(control.PaintWinControlEx({0, 0, 120, 120}, form, true, false, true),
            (gdi::TRect{0, 20, 120, 100}));
  EXPECT_EQ(control.PaintWinControlEx2({0, 0, 400, 400}, form, vaBottom, haRight),
            (gdi::TRect{160, 240, 400, 400}));
  control.EndDoc();
  EXPECT_TRUE(RecordedText(control.Pages(1)->Bytes()).contains(QLatin1String("Approve")));
}

// The form captured onto a page twice its natural size, and the page drawn at 200 dots per
// inch: what a reader of the printed page sees of it, the text the line edit clips to its frame
// included.
TEST(WinControlImage, ReadsAsTheFormOnAPageDrawnLarger) {
  TPreviewControl control;
  control.SetUnits(mmHiMetric);
  TLoanForm form;
  control.BeginDoc();
  const std::int32_t width = 2 * 240 * 2540 / 96;
  control.PaintWinControlEx({1000, 1000, 1000 + width, 1000 + width}, form, true, false, false);
  control.EndDoc();
  constexpr double kPixelsPerUnit = 200 / 2540.0;
  gdi::vcl::TBitmap page(static_cast<int>(control.PaperWidth() * kPixelsPerUnit),
                         static_cast<int>(control.PaperHeight() * kPixelsPerUnit));
  control.DrawPage(1, page.Canvas(), {0, 0, page.Width(), page.Height()}, false);
  EXPECT_TRUE(quenda::testing::ReadsAs(page.Image(), "Borrower Full name Ana Quenda Approve"));
}

}  // namespace
}  // namespace quenda::preview
