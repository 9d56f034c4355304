// The layers of the current page: a background under it and an annotation over it, each drawn
// by its handler into a metafile of the page's size when it is on.

#include <algorithm>

#include "preview/document/event_raising.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

// Returns the owning pointer by reference, so that BuildLayer can empty and refill the document's
// own field.
std::unique_ptr<emf::TMetafile>& TPreviewDocument::LayerMetafile(TPageLayer layer) {
  return layer == lAnnotation ? FAnnotationMetafile : FBackgroundMetafile;
}

void TPreviewDocument::BuildLayer(TPageLayer layer, int pageNo) {
  std::unique_ptr<emf::TMetafile>& metafile = LayerMetafile(layer);
  // The old picture goes before the checks: a layer that is off, a page number of 0 or a layer
  // nobody draws then ends as null, which PreviewPage skips, instead of showing the previous
  // page's layer.
  metafile.reset();
  if (!LayerOn(layer) || pageNo <= 0 || !LayerDrawn(layer)) {
    return;
  }
  std::unique_ptr<gdi::vcl::TCanvas> canvas;
  CreateMetafileCanvas(metafile, canvas);
  try {
    DrawLayer(layer, pageNo, *canvas);
  } catch (...) {
    // A handler may throw while drawing. The canvas is closed through the same call as on success
    // before the error goes on to the caller.
    CloseMetafileCanvas(metafile, canvas);
    throw;
  }
  CloseMetafileCanvas(metafile, canvas);
}

void TPreviewDocument::BuildLayers(int pageNo) {
  BuildLayer(lBackground, pageNo);
  BuildLayer(lAnnotation, pageNo);
}

void TPreviewDocument::SetLayer(TPageLayer layer, bool value) {
  bool& on = layer == lAnnotation ? FAnnotation : FBackground;
  if (value == on) {
    return;
  }
  // The flag changes before the build because BuildLayer asks whether the layer is on; the other
  // way round, turning a layer on would build nothing.
  on = value;
  BuildLayer(layer, FCurrentPage);
  Tell([](TPreviewDocumentObserver& observer) { observer.LayersChanged(); });
}

// For a layer whose handler would now draw something else: it is rebuilt although its switch did
// not change. A layer that is off is left alone and observers hear nothing.
void TPreviewDocument::UpdateLayer(TPageLayer layer) {
  if (LayerOn(layer)) {
    BuildLayer(layer, FCurrentPage);
    Tell([](TPreviewDocumentObserver& observer) { observer.LayersChanged(); });
  }
}

void TPreviewDocument::SetAnnotation(bool value) {
  SetLayer(lAnnotation, value);
}

void TPreviewDocument::SetBackground(bool value) {
  SetLayer(lBackground, value);
}

void TPreviewDocument::UpdateAnnotation() {
  UpdateLayer(lAnnotation);
}

void TPreviewDocument::UpdateBackground() {
  UpdateLayer(lBackground);
}

// One taker is enough, either the document's own handler or a single observer; with none,
// BuildLayer makes no metafile.
bool TPreviewDocument::LayerDrawn(TPageLayer layer) const {
  return static_cast<bool>(layer == lAnnotation ? OnAnnotation : OnBackground) ||
         std::any_of(FObservers.begin(), FObservers.end(),
                     [layer](const TPreviewDocumentObserver* observer) {
                       return observer->DrawsLayer(layer);
                     });
}

// The handler and then the observers draw on one shared canvas, so later drawing lands over
// earlier drawing. Observers are called here even if their DrawsLayer returned false.
void TPreviewDocument::DrawLayer(TPageLayer layer, int pageNo, gdi::vcl::TCanvas& canvas) {
  Raise(layer == lAnnotation ? OnAnnotation : OnBackground, *this, pageNo, canvas);
  Tell([&](TPreviewDocumentObserver& observer) { observer.DrawLayer(layer, pageNo, canvas); });
}

}  // namespace quenda::preview
