#pragma once

#include <cstdint>

#include "platform/gdi/vcl_canvas.h"
#include "preview/document/page_processing.h"

namespace quenda::preview {

// The layers drawn under and over a page: on screen around the current page, and on every
// printed sheet.
enum TPageLayer : std::uint8_t { lBackground, lAnnotation };

// How a view follows a preview document and takes its part in what the document asks of its
// handlers. The document tells every observer added to it, in the order they were added, right
// after raising its own event of the same meaning. Any number of views can so show one
// document, and none has to be one. Every function does nothing by default.
class TPreviewDocumentObserver {
 public:
  virtual ~TPreviewDocumentObserver() = default;

  // --- What the document did, as its events say it
  virtual void DocumentBegun() {}
  virtual void DocumentEnded() {}
  // A page canvas was opened: recording went on to a new page, or a page is edited.
  virtual void PageStarted() {}
  virtual void PageEnded() {}
  // Pages, the current page or a page's picture changed.
  virtual void DocumentChanged() {}
  virtual void StateChanged() {}
  // The paper's type, size or orientation changed.
  virtual void PaperChanged() {}
  virtual void ProgressMade(int /*done*/, int /*total*/) {}
  virtual void PrintingStarts() {}
  virtual void PrintingEnded() {}

  // --- What a view shows again: the pages and the current page, each told before
  // DocumentChanged; the layers and the grey settings, alone
  // Store pages startIndex..endIndex came, went or changed; endIndex < 0: the document is empty;
  // `firstPages`: the first pages of an empty document arrived.
  virtual void PagesChanged(int /*startIndex*/, int /*endIndex*/, bool /*firstPages*/) {}
  virtual void PageChanged(int /*index*/) {}
  virtual void CurrentPageChanged() {}
  // A layer of the current page was rebuilt, or turned on or off.
  virtual void LayersChanged() {}
  // The grey settings changed; `levelsOnly`: only brightness or contrast.
  virtual void GrayChanged(bool /*levelsOnly*/) {}

  // --- What the document asks
  // Whether page `pageNo` is exported or printed: each observer may change the choice in turn.
  virtual void ProcessPage(int /*pageNo*/, TPageProcessingChoice& /*choice*/) {}
  // Whether this observer draws the layer on screen; the document builds a layer only when
  // someone does.
  virtual bool DrawsLayer(TPageLayer /*layer*/) const { return false; }
  virtual void DrawLayer(TPageLayer /*layer*/, int /*pageNo*/, gdi::vcl::TCanvas& /*canvas*/) {}
  // A printed sheet's layer, in printer pixels from the printable area's corner.
  virtual void DrawPrintLayer(TPageLayer /*layer*/, int /*pageNo*/, gdi::vcl::TCanvas& /*canvas*/) {
  }
};

}  // namespace quenda::preview
