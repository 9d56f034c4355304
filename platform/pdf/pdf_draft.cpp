/*
 * Draws pages into a PDF held in memory, and works out where a picture lies on a page. A painter
 * on Qt's PDF writer feeds a buffer over FBytes. StartPage() has to come before Render() or
 * Draw(), which use the painter it activates, and Finish() comes last.
 */
#include "platform/pdf/pdf_draft.h"

#include <cmath>

#include "platform/app/file_errors.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/painter_dc.h"
#include "platform/pdf/glyph_catalogue.h"
#include "platform/pdf/pdf_info_and_errors.h"

namespace quenda::pdf {
namespace {

// A double, so that the division in PictureFrame() keeps its fraction until the rounding.
constexpr double kHundredthsOfMmPerInch = 2540;

[[noreturn]] void FailWriting(const QString& fileName, const QString& reason) {
  throw EPdfError(app::FileErrorMessage(app::TFileFailure::Write, fileName, reason));
}

}  // namespace

gdi::TRect PictureFrame(const QPageLayout& layout, const TPlacement& placement) {
  // One millimetre is 100 units: 100 * 1200 / 2540 = 47.24, which gives 47 pixels.
  const auto pixels = [](std::int32_t hundredthsOfMm) {
    return static_cast<std::int32_t>(
        std::lround(hundredthsOfMm * kEngineDotsPerInch / kHundredthsOfMmPerInch));
  };
  const QRect sheet = layout.paintRectPixels(kEngineDotsPerInch);
  const std::int32_t left = pixels(placement.OffsetX);
  const std::int32_t top = pixels(placement.OffsetY);
  // The converters scale the sheet's size only, never the offsets; the default placement gives the
  // whole paint area from (0, 0).
  return {left, top,
          left + static_cast<std::int32_t>(std::lround(sheet.width() * placement.ConverterX)),
          top + static_cast<std::int32_t>(std::lround(sheet.height() * placement.ConverterY))};
}

// The members are built in the order bytes, buffer, engine, painter, each resting on the one
// before, and destroyed in reverse.
TPdfDraft::TPdfDraft(const QString& fileName)
    : FFileName(fileName), FOutput(&FBytes), FEngine(&FOutput) {
  FOutput.open(QIODevice::WriteOnly);
  FEngine.setResolution(kEngineDotsPerInch);
}

void TPdfDraft::StartPage(const QPageLayout& layout) {
  // Set before the page begins, since the layout applies to the page started next. The first call
  // begins the painter, which opens page one; later calls ask for a new page.
  FEngine.setPageLayout(layout);
  if (!(FPainter.isActive() ? FEngine.newPage() : FPainter.begin(&FEngine))) {
    FailWriting(FFileName, QStringLiteral("The page could not be started."));
  }
}

void TPdfDraft::Render(std::span<const std::uint8_t> emf, const gdi::TRect& frame) {
  gdi::TPainterDc dc(FPainter, gdi::TDeviceMetrics::Of(FEngine));
  emf::PlayMetafile(emf, dc, frame);
}

// WriteFinishedPdf() drops the first page of a draft marked as catalogued, so there the glyphs
// need that page to themselves.
void TPdfDraft::Draw(const TGlyphCatalogue& catalogue) {
  catalogue.Draw(FPainter);
}

QByteArray TPdfDraft::Finish() {
  // Ending the painter makes the engine write the closing parts of the PDF, so the bytes are whole
  // only afterwards. Without a started page this fails and raises EPdfError.
  if (!FPainter.end()) {
    FailWriting(FFileName, QStringLiteral("The pages could not be completed."));
  }
  FOutput.close();
  return FBytes;
}

}  // namespace quenda::pdf
