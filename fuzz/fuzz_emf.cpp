// Feeds arbitrary bytes to the metafile reader and player. Each input is validated, played onto
// a small image and played into the recorder; what the recorder writes must itself be valid,
// which checks that playing never carries a bad value from one metafile into another.
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz/gui_fuzzer.h"
#include "platform/emf/byte_span.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_recorder.h"
#include "platform/emf/emf_validator.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/painter_dc.h"

namespace {

constexpr int kSide = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenda;
  const std::span<const std::uint8_t> file(data, size);
  try {
    emf::ValidateMetafile(file);
  } catch (const gdi::TGdiError&) {
    return 0;
  }
  try {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    gdi::TPainterDc dc(painter);
    emf::PlayMetafile(file, dc, {0, 0, kSide, kSide});
  } catch (const gdi::TGdiError&) {
  }
  gdi::TDeviceMetrics reference;
  reference.HorzRes = 800;
  reference.VertRes = 600;
  emf::TEmfRecorder recorder(reference, "fuzz", "embedded", gdi::TRect{0, 0, 2000, 2000});
  try {
    emf::PlayMetafile(file, recorder, {0, 0, kSide, kSide});
  } catch (const gdi::TGdiError&) {
    return 0;
  }
  const QByteArray embedded = recorder.Finish();
  try {
    emf::ValidateMetafile(emf::AsBytes(embedded));
  } catch (const gdi::TGdiError& e) {
    std::fprintf(stderr, "the recorder wrote an invalid metafile: %s\n", e.what());
    std::abort();
  }
  return 0;
}
