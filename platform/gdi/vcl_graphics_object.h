#pragma once

#include <functional>

namespace quenda::gdi::vcl {

// Base of pens, brushes and fonts: owners (a canvas, a control) listen to OnChange.
class TGraphicsObject {
 public:
  std::function<void()> OnChange;

 protected:
  TGraphicsObject() = default;
  TGraphicsObject(const TGraphicsObject&) = default;
  TGraphicsObject& operator=(const TGraphicsObject&) = default;
  ~TGraphicsObject() = default;

  void Changed() const {
    if (OnChange)
      OnChange();
  }
};

}  // namespace quenda::gdi::vcl
