#pragma once

// TPicture: holds one graphic of any kind (bitmap, icon, metafile) and picks the kind from the
// file extension when loading.

#include <QString>
#include <functional>
#include <memory>

#include "platform/emf/metafile.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_graphic.h"
#include "platform/gdi/vcl_icon.h"

namespace quenda::emf {

class TPicture {
 public:
  std::function<void()> OnChange;

  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The graphic, or nullptr when the picture is empty.
  gdi::vcl::TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<gdi::vcl::TGraphic> graphic);

  // The graphic as that kind; asking for another kind than the one held replaces it with an
  // empty graphic of the kind asked for.
  gdi::vcl::TBitmap& Bitmap() { return As<gdi::vcl::TBitmap>(); }
  gdi::vcl::TIcon& Icon() { return As<gdi::vcl::TIcon>(); }
  TMetafile& Metafile() { return As<TMetafile>(); }

  std::int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
  std::int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // ".bmp", ".ico" and ".emf", in any case; other extensions raise TGdiError. A failed load
  // leaves the picture as it was.
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName) const;

 private:
  template <class T>
  T& As() {
    if (auto* graphic = dynamic_cast<T*>(FGraphic.get())) {
      return *graphic;
    }
    auto graphic = std::make_unique<T>();
    T& result = *graphic;
    SetGraphic(std::move(graphic));
    return result;
  }
  void Changed() const {
    if (OnChange) {
      OnChange();
    }
  }

  std::unique_ptr<gdi::vcl::TGraphic> FGraphic;
};

}  // namespace quenda::emf
