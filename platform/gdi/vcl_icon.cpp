/*
 * Holds one icon picture as an image with alpha, loads and saves it through Qt's ICO support, and
 * draws it stretched with its transparent parts left out. Loading picks one image from the stream
 * and hands it to SetImage, which stores it and tells listeners.
 */
#include "platform/gdi/vcl_icon.h"

#include <QImageReader>
#include <QImageWriter>
#include <algorithm>

#include "platform/gdi/gdi_error.h"
#include "platform/gdi/masked_blit.h"
#include "platform/gdi/vcl_canvas.h"

namespace quenda::gdi::vcl {

TIcon::TIcon() {
  SetTransparent(true);
}

void TIcon::SetImage(const QImage& image) {
  FImage = image.convertToFormat(QImage::Format_ARGB32);
  Changed();
}

void TIcon::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty())
    return;
  TDeviceContext& dc = canvas.RequiredHandle();
  DrawImageMasked(dc, rect, FImage);
}

void TIcon::LoadFromStream(QIODevice& stream) {
  QImageReader reader(&stream, "ico");
  QImage best;
  // An icon file holds several sizes; the largest looks best when stretched.
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    // The count may be 0 when it is unknown, so the first image is tried regardless and needs no
    // jump.
    if (i > 0 && !reader.jumpToImage(i))
      break;
    const QImage image = reader.read();
    // Unreadable images are skipped, and of two equally large ones the first stays.
    if (!image.isNull() && image.width() * image.height() > best.width() * best.height()) {
      best = image;
    }
  }
  if (best.isNull()) {
    // Thrown before SetImage, so a failed load leaves the previous picture in place.
    throw TGdiError("The icon could not be read: " + reader.errorString().toStdString());
  }
  SetImage(best);
}

void TIcon::SaveToStream(QIODevice& stream) const {
  QImageWriter writer(&stream, "ico");
  if (!writer.write(FImage)) {
    throw TGdiError("The icon could not be written: " + writer.errorString().toStdString());
  }
}

}  // namespace quenda::gdi::vcl
