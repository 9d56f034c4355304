#pragma once

// TIcon: a small picture with transparent pixels, read from .ico files (the largest image of the
// file), drawn with its transparency on any device context.

#include <QImage>

#include "platform/gdi/vcl_graphic.h"

namespace quenda::gdi::vcl {

class TIcon : public TGraphic {
 public:
  TIcon();

  std::int32_t Width() const override { return FImage.width(); }
  std::int32_t Height() const override { return FImage.height(); }
  bool Empty() const override { return FImage.isNull(); }

  const QImage& Image() const { return FImage; }  // Format_ARGB32
  void SetImage(const QImage& image);

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  void LoadFromStream(QIODevice& stream) override;
  void SaveToStream(QIODevice& stream) const override;

 private:
  QImage FImage;
};

}  // namespace quenda::gdi::vcl
