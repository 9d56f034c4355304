#pragma once

// TDcPaintEngine: a QPaintEngine that turns QPainter's calls into calls of a TDeviceContext, so
// that anything Qt paints (a QTextDocument, a widget's render()) lands in a metafile or on any
// other device context. One painter pixel is one logical unit of the device context; the
// caller's mapping, clipping and selections are kept and restored at the end.

#include <QFont>
#include <QHash>
#include <QPaintEngine>
#include <optional>
#include <vector>

#include "platform/gdi/device_context.h"

namespace quenda::gdi {

class TDcPaintEngine final : public QPaintEngine {
 public:
  explicit TDcPaintEngine(TDeviceContext& dc);

  bool begin(QPaintDevice* device) override;
  bool end() override;
  void updateState(const QPaintEngineState& state) override;
  void drawPath(const QPainterPath& path) override;
  void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override;
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                 Qt::ImageConversionFlags flags) override;
  void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
  Type type() const override { return QPaintEngine::User; }

 private:
  TPoint ToLogical(QPointF p) const;
  TRect ToLogical(const QRectF& r) const;
  void ApplyTransform();
  void ApplyClip();
  void RealizePen();
  void RealizeBrush();
  // Selects `made` and deletes what `owned` held.
  void Replace(TGdiHandle& owned, TGdiHandle made);
  void DeleteOwned();
  void StartState();
  // The advances of a font's characters found so far (by the resolution the font was resolved
  // for, as equal fonts of two resolutions measure differently).
  QHash<char16_t, double>& KnownAdvances(const QFont& font, qreal dpi);

  TDeviceContext& FDc;
  std::int32_t FSavedLevel = 0;
  TXForm FBaseWorld;
  QTransform FTransform;
  QPen FPen;
  QBrush FBrush;
  bool FPenValid = false;
  bool FBrushValid = false;
  bool FHasPen = true;
  bool FHasBrush = false;
  TGdiHandle FPenHandle = TGdiHandle::Null;
  TGdiHandle FBrushHandle = TGdiHandle::Null;
  TGdiHandle FFontHandle = TGdiHandle::Null;
  std::optional<TLogFont> FFont;
  struct TFontAdvances {
    QFont Font;
    qreal Dpi = 0;
    QHash<char16_t, double> Widths;
  };
  // The last few fonts drawn with: asking Qt a character's advance looks its font engine up
  // every time, and a page draws thousands of characters in a handful of fonts.
  std::vector<TFontAdvances> FAdvances;
};

}  // namespace quenda::gdi
