// Placeholder: the plain path only, until smooth drawing and TIFF frames are written.
#include "preview/gdi_plus_subset.h"

namespace quenda::preview {

// Empty, yet it must be a complete type here, because resetting the unique_ptr in MultiFrameEnd
// deletes the object.
struct TGDIPlusSubset::TMultiFrameRec {};

TGDIPlusSubset::TGDIPlusSubset(bool available) : FAvailable(available) {}
TGDIPlusSubset::~TGDIPlusSubset() = default;

void TGDIPlusSubset::Draw(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
                          const emf::TMetafile& metafile) const {
  canvas.StretchDraw(rect, metafile);
}

// The arguments are ignored and the result is a null QImage, so isNull() is true for it.
QImage TGDIPlusSubset::CreateBitmap(const emf::TMetafile&, const QColor&, int) const { return {}; }
std::unique_ptr<TGDIPlusSubset::TMultiFrameRec> TGDIPlusSubset::MultiFrameBegin(
    const QString&, const emf::TMetafile&, const QColor&, int) const { return nullptr; }
void TGDIPlusSubset::MultiFrameNext(TMultiFrameRec&, const emf::TMetafile&, const QColor&) const {}
void TGDIPlusSubset::MultiFrameEnd(std::unique_ptr<TMultiFrameRec>& frames) const { frames.reset(); }

// The instance is built on the first call, with FAvailable false, and every later call returns the
// same object.
TGDIPlusSubset& gdiPlus() {
  static TGDIPlusSubset instance(false);
  return instance;
}

}  // namespace quenda::preview
