#pragma once

// TGraphic: a picture that can draw itself into a rectangle of a canvas (bitmaps, icons, and the
// metafiles of the metafile layer).

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/gdi/geometry.h"

namespace quenda::gdi::vcl {

class TCanvas;

class TGraphic {
 public:
  std::function<void()> OnChange;

  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;
  virtual ~TGraphic() = default;

  virtual std::int32_t Width() const = 0;  // pixels
  virtual std::int32_t Height() const = 0;
  virtual bool Empty() const = 0;
  // Draws stretched onto `rect` (logical coordinates of the canvas).
  virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
  // Errors raise TGdiError with a message for the user.
  virtual void LoadFromStream(QIODevice& stream) = 0;
  virtual void SaveToStream(QIODevice& stream) const = 0;
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName) const;

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);

 protected:
  void Changed() const {
    if (OnChange)
      OnChange();
  }

 private:
  bool FTransparent = false;
};

}  // namespace quenda::gdi::vcl
