#pragma once

namespace quenda::preview {

// What the preview control asks of a view that shows its pages as thumbnails. A view registers
// with the control and unregisters itself before it is destroyed.
class TThumbnailViewer {
 public:
  virtual ~TThumbnailViewer() = default;

  // The thumbnail marked as the control's current page (0-based), -1 for none.
  virtual int CurrentIndex() const = 0;
  virtual void SetCurrentIndex(int index) = 0;
  // Draws grey thumbnails.
  virtual bool IsGrayscale() const = 0;
  // The pages came or went all at once.
  virtual void RebuildThumbnails() = 0;
  // Pages startIndex..endIndex changed, or were added or removed.
  virtual void UpdateThumbnails(int startIndex, int endIndex) = 0;
  virtual void RepaintThumbnails(int startIndex, int endIndex) = 0;
  // The control's grey settings changed.
  virtual void RecolorThumbnails() = 0;
  // Paints what is pending now rather than at the next turn of the event loop.
  virtual void UpdateWindow() = 0;
  // The document is ready again after a run: what the view held back while the run changed the
  // pages is to be shown now.
  virtual void DocumentReady() = 0;
};

}  // namespace quenda::preview
