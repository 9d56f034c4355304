#pragma once

// Drawing through a fresh TPainterDc onto a white RGB32 image, for pixel checks.

#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/gdi/painter_dc.h"

namespace quenda::gdi {

inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kBlue = 0xFF0000FF;

inline QImage RenderOnWhite(QSize size, const std::function<void(TPainterDc&)>& draw) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  {
    TPainterDc dc(painter);
    draw(dc);
  }
  painter.end();
  return image;
}

}  // namespace quenda::gdi
