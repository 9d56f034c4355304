/*
 * Swaps the graphic a picture holds and passes its change notifications on. Loading fills a fresh
 * graphic chosen by extension and hands it to SetGraphic, which hooks it up and reports one
 * change; saving is left to the graphic.
 */
#include "platform/emf/picture.h"

#include <QFileInfo>

#include "platform/gdi/gdi_error.h"

namespace quenda::emf {

void TPicture::SetGraphic(std::unique_ptr<gdi::vcl::TGraphic> graphic) {
  FGraphic = std::move(graphic);
  if (FGraphic) {
    FGraphic->OnChange = [this] { Changed(); };
  }
  Changed();
}

void TPicture::LoadFromFile(const QString& fileName) {
  const QString extension = QFileInfo(fileName).suffix().toLower();
  std::unique_ptr<gdi::vcl::TGraphic> graphic;
  if (extension == "bmp") {
    graphic = std::make_unique<gdi::vcl::TBitmap>();
  } else if (extension == "ico") {
    graphic = std::make_unique<gdi::vcl::TIcon>();
  } else if (extension == "emf") {
    graphic = std::make_unique<TMetafile>();
  } else {
    throw gdi::TGdiError(
        QStringLiteral("Unknown picture file extension (.%1)").arg(extension).toStdString());
  }
  // The graphic has no OnChange hook yet while it reads the file, so listeners hear of a load
  // once, from SetGraphic, and not at all when it throws.
  graphic->LoadFromFile(fileName);
  SetGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const QString& fileName) const {
  if (FGraphic) {
    FGraphic->SaveToFile(fileName);
  }
}

}  // namespace quenda::emf
