/*
 * Collects which glyph indexes metafiles use from each font and later draws each of them once
 * through a painter. Note() plays a metafile through a device context onto a sheet whose paint
 * engine ignores what it is given; the context's glyph callback fills FFonts on the way. Add()
 * merges another catalogue's sets, and Draw() only reads them. Both containers are sorted, so the
 * drawing order depends on what was noted and not on when.
 */
#include "platform/pdf/glyph_catalogue.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRawFont>
#include <limits>

#include "platform/emf/emf_player.h"
#include "platform/gdi/painter_dc.h"

namespace quenda::pdf {
namespace {

// Takes every drawing call and keeps nothing. It claims every feature, so that the painter
// hands it each call as made instead of working it out in pixels first.
class TNullPaintEngine final : public QPaintEngine {
 public:
  // Qt's base class turns some calls into others, integer rectangles into floating ones for
  // instance, so both overloads are overridden to end the work at once.
  TNullPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  // QPainter refuses to start on a device whose engine returns false here.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawRects(const QRect*, int) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  Type type() const override { return QPaintEngine::User; }
};

// A sheet that keeps nothing drawn on it, measured as Qt's PDF engine measures its pages.
class TNullSheet final : public QPaintDevice {
 public:
  TNullSheet(const QPageLayout& layout, int dotsPerInch)
      : FPixels(layout.paintRectPixels(dotsPerInch)),
        FMillimetres(layout.paintRect(QPageLayout::Millimeter)),
        FDotsPerInch(dotsPerInch) {}

  // Qt asks for the engine through a const method but wants a pointer it can change, hence the
  // mutable member.
  QPaintEngine* paintEngine() const override { return &FEngine; }

 protected:
  int metric(PaintDeviceMetric which) const override {
    switch (which) {
      case PdmWidth:
        return FPixels.width();
      case PdmHeight:
        return FPixels.height();
      case PdmWidthMM:
        // Whole millimetres are all this metric can carry: a paint area 25.4 mm wide at 1200 dots
        // per inch reports 1200 pixels and 25 mm.
        return qRound(FMillimetres.width());
      case PdmHeightMM:
        return qRound(FMillimetres.height());
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return FDotsPerInch;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return std::numeric_limits<int>::max();
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // This metric is the pixel ratio multiplied by the scale, so the bare scale again says 1.
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  QRect FPixels;
  QRectF FMillimetres;
  int FDotsPerInch;
  mutable TNullPaintEngine FEngine;
};

}  // namespace

void TGlyphCatalogue::Note(std::span<const std::uint8_t> emf, const QPageLayout& layout,
                           int dotsPerInch, const gdi::TRect& page) {
  TNullSheet sheet(layout, dotsPerInch);
  // Declared after the sheet, so that it is destroyed first, also when playing throws: it still
  // uses the sheet's engine.
  QPainter painter(&sheet);
  gdi::TPainterDc dc(painter, gdi::TDeviceMetrics::Of(sheet));
  // Must be set before playing starts. Repeats collapse in the set: runs of 5, 3 and then 3, 9
  // leave 3, 5, 9.
  dc.OnGlyphRun = [this](const QFont& font, const QList<quint32>& glyphs) {
    FFonts[font.toString()].insert(glyphs.begin(), glyphs.end());
  };
  emf::PlayMetafile(emf, dc, page);
}

void TGlyphCatalogue::Add(const TGlyphCatalogue& other) {
  for (const auto& [description, glyphs] : other.FFonts) {
    FFonts[description].insert(glyphs.begin(), glyphs.end());
  }
}

void TGlyphCatalogue::Draw(QPainter& painter) const {
  for (const auto& [description, glyphs] : FFonts) {
    QFont font;
    font.fromString(description);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) {
      // A description that yields no usable font here is passed over, and its glyphs are not
      // drawn.
      continue;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(QList<quint32>(glyphs.begin(), glyphs.end()));
    // One default position, (0, 0), for each glyph: a run draws only as many glyphs as it has
    // positions. They land on top of one another, as only their being drawn matters.
    run.setPositions(QList<QPointF>(static_cast<qsizetype>(glyphs.size())));
    painter.drawGlyphRun(QPointF(), run);
  }
}

}  // namespace quenda::pdf
