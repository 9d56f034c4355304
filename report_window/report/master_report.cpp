/*
 * Draws a loan's report into a preview document it does not own. GeneratePages works out the area
 * inside the margins, opens the document and runs the note, picture and rich-text steps in turn,
 * each on the canvas of the page being recorded. The document calls back for new pages to have
 * their frame drawn, and the pen and brush set there carry over into the notes. That shared area
 * must therefore be known before the first page opens. Lengths are given in tenths of a millimetre
 * and converted to the document's unit where they are used.
 */
#include "report_window/report/master_report.h"

#include <QRandomGenerator>
#include <cstdlib>

#include "platform/app/error_handler.h"
#include "platform/gdi/vcl_bitmap.h"
#include "preview/document/preview_document.h"
#include "report_window/report/note_text.h"
#include "report_window/report/report_dates.h"
#include "report_window/report/report_defaults.h"

namespace quenda::report {

namespace {

using gdi::TPoint;
using gdi::TRect;
using gdi::vcl::TCanvas;
using preview::mmLoMetric;

// The page-setup dialog's start: A4 portrait in millimetres, 10 mm margins, until the window
// gives it the document's paper.
preview::TPageSetupParameters InitialPageSetup() {
  preview::TPageSetupParameters setup;
  setup.Units = preview::pmMillimeters;
  setup.Orientation = preview::poPortrait;
  // Sizes are in hundredths of a millimetre: 21000 is 210 mm, and a margin of 1000 is 10 mm.
  setup.PageWidth = 21000;
  setup.PageHeight = 29700;
  setup.MarginLeft = setup.MarginTop = setup.MarginRight = setup.MarginBottom = 1000;
  return setup;
}

// Moves every edge inwards, so the width loses 2 * by.X and the height 2 * by.Y.
TRect Shrunk(const TRect& rect, TPoint by) {
  return {rect.Left + by.X, rect.Top + by.Y, rect.Right - by.X, rect.Bottom - by.Y};
}

// A uniform number in 0..bound - 1, and 0 when that range is empty.
std::int32_t RandomBelow(QRandomGenerator& generator, std::int64_t bound) {
  return bound > 0 ? static_cast<std::int32_t>(generator.bounded(static_cast<qint64>(bound))) : 0;
}

gdi::vcl::TColor RandomColor(QRandomGenerator& generator) {
  const auto channel = [&] { return static_cast<std::uint8_t>(generator.bounded(256)); };
  // Drawn into named values one by one, because C++ leaves the order of evaluating function
  // arguments open and a given generator state should give one colour.
  const std::uint8_t r = channel();
  const std::uint8_t g = channel();
  const std::uint8_t b = channel();
  return gdi::vcl::RgbColor(r, g, b);
}

}  // namespace

// The units caption is read from the document once, here. If the document's unit changes later,
// SetUnitsCaption has to be called as well, or the notes name the old unit.
TMasterReport::TMasterReport(preview::TPreviewDocument& document)
    : FDocument(document),
      FPagePicture(DefaultPagePicture()),
      FRichText(DefaultRichText()),
      FUnitsCaption(UnitsMenuCaption(document.Units())),
      FPageSetup(InitialPageSetup()),
      FClock([] { return QDateTime::currentDateTime(); }) {
  FDocument.OnNewPage = [this](preview::TPreviewDocument&) { PrintPreviewNewPage(); };
}

TMasterReport::~TMasterReport() {
  // The hook captured `this`, and the document may outlive the report; a new page would otherwise
  // call into a destroyed object.
  FDocument.OnNewPage = nullptr;
}

void TMasterReport::SetRichText(const QTextDocument& value) {
  FRichText.reset(value.clone());
}

void TMasterReport::GeneratePages() {
  app::RunHandler([this] {
    // Must come before BeginDoc: the frame of each new page is drawn from these bounds.
    FPageBoundsAfterMargin = FDocument.GetPageSetupParameters(FPageSetup);
    FDocument.BeginDoc();
    try {
      DrawImageTextPage();
      FDocument.NewPage();
      DrawImageOnlyPage();
      FDocument.NewPage();
      DrawRichTextPage();
    } catch (...) {
      // The pages drawn so far, the one in progress included, make the document.
      FDocument.EndDoc();
      throw;
    }
    FDocument.EndDoc();
  });
}

const gdi::vcl::TBitmap& TMasterReport::BitmapOf(const QImage& image, TPictureBitmap& kept) {
  // The cache key stays the same for copies that share pixels and changes when the image is
  // altered or replaced. The returned bitmap is valid until a different image is passed with the
  // same `kept`.
  if (!kept.Bitmap || kept.ImageKey != image.cacheKey()) {
    kept.Bitmap = std::make_unique<gdi::vcl::TBitmap>();
    kept.Bitmap->SetImage(image);
    kept.ImageKey = image.cacheKey();
  }
  return *kept.Bitmap;
}

void TMasterReport::PaintPicture(const TRect& rect, const QImage& image, TPictureBitmap& kept,
                                 bool shrinkOnly) {
  if (image.isNull()) {
    return;
  }
  FDocument.PaintGraphicEx(rect, BitmapOf(image, kept), true, shrinkOnly, true);
}

TCanvas& TMasterReport::PageCanvas() const {
  TCanvas* canvas = FDocument.Canvas();
  if (canvas == nullptr) {
    throw preview::EPreviewError("The report draws only on a page being recorded");
  }
  return *canvas;
}

void TMasterReport::PrintPreviewNewPage() {
  TCanvas& canvas = PageCanvas();
  canvas.Pen().SetWidth(FDocument.XFrom(mmLoMetric, 5));
  canvas.Pen().SetColor(gdi::vcl::clBlack);
  // A clear brush keeps Rectangle from filling the area it outlines.
  canvas.Brush().SetStyle(gdi::vcl::bsClear);
  canvas.Rectangle(FPageBoundsAfterMargin);
}

void TMasterReport::DrawImageTextPage() {
  for (int noteNumber = 1; noteNumber <= kNoteCount; ++noteNumber) {
    DrawNote(noteNumber);
    // Pages are started only between notes: twelve notes need eleven calls, and the last note's
    // page stays current. GeneratePages adds its own NewPage calls, which puts the picture on page
    // 13 and the rich text from page 14.
    if (noteNumber != kNoteCount) {
      FDocument.NewPage();
    }
  }
}

void TMasterReport::DrawNote(int noteNumber) {
  TCanvas& canvas = PageCanvas();
  const TPoint oneCM = FDocument.PointFrom(mmLoMetric, 100, 100);
  TRect r = Shrunk(FPageBoundsAfterMargin, oneCM);

  // The bottom edge is borrowed for the picture's 3 cm band and then given back to the text box.
  // With bounds of 1000..20000 by 1000..28700 and 1000 units to the centimetre, the picture gets
  // 2000..5000 down the page, the box 6000..27700, and the size reads "17000 x 21700".
  const std::int32_t savedBottom = r.Bottom;
  r.Bottom = r.Top + 3 * oneCM.Y;
  PaintPicture(r, FData.Picture, FPictureBitmap, true);

  // The text box keeps the pen and brush the page's frame left: a black outline, no fill.
  r.Top = r.Bottom + oneCM.Y;
  r.Bottom = savedBottom;
  canvas.Pen().SetWidth(FDocument.XFrom(mmLoMetric, 5));
  canvas.Rectangle(r);

  canvas.Font().SetSize(8);
  // Written before the box is shrunk for its text, so the size is that of the outline; the pen's
  // width keeps the caption clear of the border.
  canvas.TextOut(r.Left, r.Bottom + canvas.Pen().Width(),
                 QStringLiteral("%1 x %2 (%3)").arg(r.Width()).arg(r.Height()).arg(FUnitsCaption));

  canvas.Font().SetSize(12);
  r = Shrunk(r, {oneCM.X / 5, oneCM.Y / 5});

  // Each line starts at the box's left edge and is cut at its right and bottom edges.
  const auto drawLine = [&](const QString& text, int advance) {
    canvas.TextRect(r, r.Left, r.Top, text);
    // Font heights can be negative in the VCL convention, hence abs: a height of -16 with an
    // advance of 4 moves down 64.
    r.Top += advance * std::abs(canvas.Font().Height());
  };
  // 12 + 5 gives a 17-point title, and the later 17 - 8 a 9-point body. The title must be drawn
  // before the change, as its advance uses the font's height at that moment.
  canvas.Font().SetSize(canvas.Font().Size() + 5);
  drawLine(NoteTitle(noteNumber), 4);

  canvas.Font().SetSize(canvas.Font().Size() - 8);
  const QDate dueDate = DueDate(ParseStartDate(FData.StartDate), noteNumber);
  for (const TNoteLine& line : NoteBodyLines(FData, dueDate, FClock())) {
    drawLine(line.Text, line.Advance);
  }
}

void TMasterReport::DrawImageOnlyPage() {
  const TRect r = Shrunk(FPageBoundsAfterMargin, FDocument.PointFrom(mmLoMetric, 50, 50));
  PaintPicture(r, FPagePicture, FPagePictureBitmap, false);
}

void TMasterReport::DrawRichTextPage() {
  const TRect r = Shrunk(FPageBoundsAfterMargin, FDocument.PointFrom(mmLoMetric, 100, 100));
  FDocument.PaintRichText(r, *FRichText, 0);
}

void TMasterReport::DrawRandomCircles() {
  QRandomGenerator generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
  TCanvas& canvas = PageCanvas();
  const TRect r = Shrunk(FPageBoundsAfterMargin, FDocument.PointFrom(mmLoMetric, 50, 50));
  const std::int64_t width = r.Width();
  const std::int64_t height = r.Height();
  // The radius stays below a tenth of the shorter side, and the centre is kept at least a radius
  // from each edge. For a width of 1000 and a radius of 99, x runs from Left + 99 to Left + 900,
  // so the circle ends by Left + 999.
  const std::int64_t maxRadius = std::min(width, height) / 10;

  canvas.Pen().SetMode(gdi::vcl::pmMask);
  canvas.Pen().SetWidth(FDocument.XFrom(mmLoMetric, 1));
  for (int circle = 0; circle < 20; ++circle) {
    canvas.Pen().SetColor(RandomColor(generator));
    canvas.Brush().SetColor(RandomColor(generator));
    const std::int32_t radius = RandomBelow(generator, maxRadius);
    const std::int32_t x = r.Left + radius + RandomBelow(generator, width - 2 * radius);
    const std::int32_t y = r.Top + radius + RandomBelow(generator, height - 2 * radius);
    canvas.Ellipse(x - radius, y - radius, x + radius, y + radius);
  }
}

}  // namespace quenda::report
