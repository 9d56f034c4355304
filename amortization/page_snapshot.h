#pragma once

#include <QImage>

#include "print_object/page_image.h"

namespace quenda::amortization {

// The preview of a run without a window: when the run shows its pages, the first one is replayed
// at 100 % on the page image, as the preview window shows it, and kept.
class TPageSnapshot : public print_object::TPageImage {
 public:
  explicit TPageSnapshot(QImage& page) : FPage(page) {}
  void ShowModal(print_object::TMWPrintObject& printObject) override;

 private:
  QImage& FPage;
};

}  // namespace quenda::amortization
