#pragma once

#include <QLabel>
#include <QPoint>
#include <memory>

namespace quenda::preview {

class TThumbnailView;

// A thumbnail being dragged to another place: its page, and a picture of it that follows the
// mouse, held where it was caught.
class TThumbnailDragObject {
 public:
  TThumbnailDragObject(TThumbnailView& control, int pageNo);
  ~TThumbnailDragObject();
  TThumbnailDragObject(const TThumbnailDragObject&) = delete;
  TThumbnailDragObject& operator=(const TThumbnailDragObject&) = delete;

  int PageNo() const { return FPageNo; }
  // The cursor over the view: the view's drag cursor where the drop is taken, else no-drop.
  static int GetDragCursor(const TThumbnailView& control, bool accepted);
  // The picture, or nothing when the page could not be painted.
  QLabel* GetDragImages() const { return FDragImages.get(); }
  // `globalPos`, the mouse on the screen.
  void ShowDragImage(const QPoint& globalPos);
  void HideDragImage();

 private:
  std::unique_ptr<QLabel> FDragImages;
  QPoint FHotSpot;
  int FPageNo;
};

}  // namespace quenda::preview
