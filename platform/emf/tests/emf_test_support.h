#pragma once

// Recording pages with TEmfRecorder and playing them onto images, one device pixel of the
// recording to one pixel of the image.

#include <QByteArray>
#include <QImage>
#include <functional>

#include "platform/gdi/device_context.h"
#include "platform/gdi/painter_dc.h"

namespace quenda::emf::testing {

// The picture side in pixels: 240 pixels at 96 dpi are exactly 6350 hundredths of a millimetre.
inline constexpr int kSide = 240;
inline constexpr int kSideHundredths = 6350;

gdi::TDeviceMetrics TestReference();

QByteArray Record(const std::function<void(gdi::TDeviceContext&)>& draw);

// Plays onto a white image of `side` x `side` pixels.
QImage Play(const QByteArray& emf, int side = kSide);

// Records, then plays.
QImage RoundTrip(const std::function<void(gdi::TDeviceContext&)>& draw);

QRgb Rgb(gdi::TColorRef color);

}  // namespace quenda::emf::testing
