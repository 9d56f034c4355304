/*
 * Turns a drawing callback into metafile bytes and those bytes into an image, so that tests can
 * check pixels without handling a recorder or a painter.
 */
#include "platform/emf/tests/emf_test_support.h"

#include <QPainter>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_recorder.h"

namespace quenda::emf::testing {

gdi::TDeviceMetrics TestReference() {
  gdi::TDeviceMetrics m;
  // 1920 pixels over 508 mm is 1920 * 25.4 / 508 = 96 dpi.
  m.HorzRes = 1920;
  m.VertRes = 1080;
  m.HorzSizeMm = 508;
  m.VertSizeMm = 286;
  m.PhysicalWidth = m.HorzRes;
  m.PhysicalHeight = m.VertRes;
  return m;
}

QByteArray Record(const std::function<void(gdi::TDeviceContext&)>& draw) {
  TEmfRecorder recorder(TestReference(), "Quenda tests", "round trip",
                        gdi::TRect{0, 0, kSideHundredths, kSideHundredths});
  draw(recorder);
  return recorder.Finish();
}

QImage Play(const QByteArray& emf, int side) {
  QImage image(side, side, QImage::Format_RGB32);
  // A new QImage has undefined contents, so it must be filled before unpainted pixels can count as
  // white.
  image.fill(Qt::white);
  QPainter painter(&image);
  gdi::TPainterDc dc(painter);
  PlayMetafile(AsBytes(emf), dc, {0, 0, side, side});
  return image;
}

QImage RoundTrip(const std::function<void(gdi::TDeviceContext&)>& draw) {
  return Play(Record(draw));
}

QRgb Rgb(gdi::TColorRef color) {
  return qRgb(gdi::GetRValue(color), gdi::GetGValue(color), gdi::GetBValue(color));
}

}  // namespace quenda::emf::testing
