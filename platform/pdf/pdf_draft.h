#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <cstdint>
#include <span>

#include "platform/gdi/geometry.h"

namespace quenda::pdf {

class TGlyphCatalogue;

// Fine enough that rounding a page's coordinates to device pixels moves nothing visibly
// (1/1200 inch is about 0.02 mm), and Qt's own default for PDF.
constexpr int kEngineDotsPerInch = 1200;

// Where a page's picture goes: moved by the offsets (hundredths of a millimetre) and scaled by
// the converters (1: the whole page).
struct TPlacement {
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  double ConverterX = 1;
  double ConverterY = 1;
};

// The device pixels a picture placed so covers on a sheet laid out as `layout`.
gdi::TRect PictureFrame(const QPageLayout& layout, const TPlacement& placement);

// Pages drawn by Qt's PDF engine into memory: a draft, which the finishing step turns into the
// document, alone or together with the drafts of the pages that follow it.
class TPdfDraft {
 public:
  // `fileName` is the document's, for the messages.
  explicit TPdfDraft(const QString& fileName);
  TPdfDraft(const TPdfDraft&) = delete;
  TPdfDraft& operator=(const TPdfDraft&) = delete;

  // Begins a page laid out as `layout`; the one before stays as drawn.
  void StartPage(const QPageLayout& layout);
  // Plays an enhanced metafile onto the current page, its frame stretched over `frame`.
  void Render(std::span<const std::uint8_t> emf, const gdi::TRect& frame);
  // Draws the catalogue's glyphs on the current page.
  void Draw(const TGlyphCatalogue& catalogue);
  // Completes the draft: its bytes.
  QByteArray Finish();

 private:
  QString FFileName;
  QByteArray FBytes;
  QBuffer FOutput;
  QPdfWriter FEngine;
  QPainter FPainter;
};

}  // namespace quenda::pdf
