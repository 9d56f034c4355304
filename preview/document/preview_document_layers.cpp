// The layers of the current page: a background under it and an annotation over it, each drawn
// by its handler into a metafile of the page's size when it is on.

#include "preview/document/event_raising.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

std::unique_ptr<emf::TMetafile>& TPreviewDocument::LayerMetafile(TLayer layer) {
  return layer == lAnnotation ? FAnnotationMetafile : FBackgroundMetafile;
}

void TPreviewDocument::BuildLayer(TLayer layer, int pageNo) {
  std::unique_ptr<emf::TMetafile>& metafile = LayerMetafile(layer);
  metafile.reset();
  if (!LayerOn(layer) || pageNo <= 0 || !HasLayerHandler(layer)) {
    return;
  }
  std::unique_ptr<gdi::vcl::TCanvas> canvas;
  CreateMetafileCanvas(metafile, canvas);
  try {
    DoDrawLayer(layer, pageNo, *canvas);
  } catch (...) {
    CloseMetafileCanvas(metafile, canvas);
    throw;
  }
  CloseMetafileCanvas(metafile, canvas);
}

void TPreviewDocument::BuildLayers(int pageNo) {
  BuildLayer(lBackground, pageNo);
  BuildLayer(lAnnotation, pageNo);
}

void TPreviewDocument::SetLayer(TLayer layer, bool value) {
  bool& on = layer == lAnnotation ? FAnnotation : FBackground;
  if (value == on) {
    return;
  }
  on = value;
  BuildLayer(layer, FCurrentPage);
  LayersUpdated();
}

void TPreviewDocument::UpdateLayer(TLayer layer) {
  if (LayerOn(layer)) {
    BuildLayer(layer, FCurrentPage);
    LayersUpdated();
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

bool TPreviewDocument::HasLayerHandler(TLayer layer) const {
  return static_cast<bool>(layer == lAnnotation ? OnAnnotation : OnBackground);
}

void TPreviewDocument::DoDrawLayer(TLayer layer, int pageNo, gdi::vcl::TCanvas& canvas) {
  Raise(layer == lAnnotation ? OnAnnotation : OnBackground, *this, pageNo, canvas);
}

}  // namespace quenda::preview
