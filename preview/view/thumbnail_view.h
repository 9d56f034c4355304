#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/gdi/vcl_canvas.h"
#include "preview/store/integer_list.h"
#include "preview/view/cursors.h"
#include "preview/view/paper_view_options.h"
#include "preview/view/thumbnail_marker.h"
#include "preview/view/thumbnail_viewer.h"

namespace quenda::preview {

class TPreviewControl;
class TThumbnailModel;
class TThumbnailDelegate;
class TThumbnailDragObject;

// Whether thumbnails are grey: as the preview shows its page, never, or always.
enum TThumbnailGrayscale { tgsPreview, tgsNever, tgsAlways };
// Where the thumbnails line up: in rows from the top, or in columns from the left.
enum TIconArrangement { iaTop, iaLeft };

// Every page of a linked preview as a small sheet captioned with its page number, beside the
// preview and in step with it. The list holds no pages: its rows are page numbers, and only the
// thumbnails in sight are drawn, from the preview's page store, through one shared picture whose
// frame is drawn once per rebuild. On the current page's thumbnail a marker shows the part of the
// page the preview shows; moving it scrolls the preview, resizing it by its corner grip zooms the
// preview to the part. Pages are reordered by dragging one thumbnail onto another.
class TThumbnailView : public QListView, public TThumbnailViewer {
 public:
  using TPageThumbnailDrawEvent =
      std::function<void(TThumbnailView& sender, int pageNo, gdi::vcl::TCanvas& canvas,
                         const QRect& rect, bool& defaultDraw)>;
  using TPageInfoTipEvent =
      std::function<void(TThumbnailView& sender, int pageNo, QString& infoTip)>;
  using TPageNotifyEvent = std::function<void(TThumbnailView& sender, int pageNo)>;

  explicit TThumbnailView(QWidget* parent = nullptr);
  ~TThumbnailView() override;

  // Not owned; the view lets go of it when it is destroyed.
  TPreviewControl* PrintPreview() const { return FPrintPreview; }
  void SetPrintPreview(TPreviewControl* value);

  // The thumbnail's size in percent of the page on screen at zoom 100; values <= 0 are ignored.
  int Zoom() const { return FZoom; }
  void SetZoom(int value);
  QColor MarkerColor() const { return FMarkerColor; }
  void SetMarkerColor(const QColor& value);
  int SpacingHorizontal() const { return FSpacingHorizontal; }
  void SetSpacingHorizontal(int value);
  int SpacingVertical() const { return FSpacingVertical; }
  void SetSpacingVertical(int value);
  TThumbnailGrayscale Grayscale() const { return FGrayscale; }
  void SetGrayscale(TThumbnailGrayscale value);
  bool IsGrayscaled() const { return FIsGrayscaled; }
  // The look of each thumbnail's sheet, its cursors, hint and page menu.
  TPaperViewOptions& PaperView() { return *FPaperViewOptions; }
  void SetPaperView(const TPaperViewOptions& value) { FPaperViewOptions->Assign(value); }
  bool AllowReorder() const { return FAllowReorder; }
  void SetAllowReorder(bool value) { FAllowReorder = value; }
  // The page under the mouse while a thumbnail is dragged, 0 for none.
  int DropTarget() const { return FDropTarget; }
  // Draws the list in the toolkit's plain style rather than the desktop's.
  bool DisableTheme() const { return FDisableTheme; }
  void SetDisableTheme(bool value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool value);
  bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
  void SetMultiSelect(bool value);
  TIconArrangement Arrangement() const { return FArrangement; }
  void SetArrangement(TIconArrangement value);
  // The view's own cursor and menu, where no thumbnail is under the mouse.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* value) { FPopupMenu = value; }
  // Shown while a dragged thumbnail can be dropped where the mouse is.
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }

  // The page number of the (first) selected thumbnail, 0 for none; setting it selects that one.
  int Selected() const;
  void SetSelected(int pageNo);

  // The page of the thumbnail at a point of the view's viewport, 0 for none.
  int PageAt(int x, int y) const;
  int PageAtCursor() const;
  void GetSelectedPages(TIntegerList& pages) const;
  void SetSelectedPages(const TIntegerList& pages);
  // Deletes the selected pages from the preview, the highest first, so the numbers still to
  // delete keep their pages.
  void DeleteSelected();
  // Prints the selected pages, in page order, through the linked preview; nothing when none is
  // selected or no preview is linked.
  virtual void PrintSelected();

  // --- TThumbnailViewer
  int CurrentIndex() const override { return FCurrentIndex; }
  void SetCurrentIndex(int index) override;
  bool IsGrayscale() const override { return FIsGrayscaled; }
  void RebuildThumbnails() override;
  void UpdateThumbnails(int startIndex, int endIndex) override;
  void RepaintThumbnails(int startIndex, int endIndex) override;
  void RecolorThumbnails() override;
  void UpdateWindow() override;
  void DocumentReady() override;

  TPageThumbnailDrawEvent OnPageBeforeDraw;
  TPageThumbnailDrawEvent OnPageAfterDraw;
  TPageInfoTipEvent OnPageInfoTip;
  TPageNotifyEvent OnPageClick;
  TPageNotifyEvent OnPageDblClick;
  TPageNotifyEvent OnPageSelect;
  TPageNotifyEvent OnPageUnselect;

 protected:
  virtual void ApplySpacing();

  bool viewportEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  friend class TThumbnailDelegate;
  friend class TThumbnailDragObject;

  void PreviewDestroyed();
  void PaperViewOptionsChanged(TUpdateSeverity severity);
  // The frame of every thumbnail, drawn once into the shared picture over the background.
  void DrawFrame();
  void RepaintAll();
  // Pages recorded faster than the eye follows them (events are let through after each) are
  // taken together: once a change is shown, the next ones wait kChangeInterval and are then shown
  // in one pass, with one layout of the list and one picture, or as soon as the recording ends.
  // A change after a quiet spell, or not made by recording, is shown at once. True when the
  // change was held, or shown at once with those held before it.
  bool HoldInABurstOfChanges();
  void ShowHeldChanges();
  int FirstVisibleRow() const;
  void RepaintRow(int row);
  void ShowInfoTip(QHelpEvent& event);

  // --- The marker (thumbnail_view_marker.cpp)
  // The part of the page the preview shows, in the picture's coordinates.
  QRect GetMarkerArea() const;
  void SetMarkerArea(const QRect& value);
  void InvalidateMarker(const QRect& rect);
  bool OverCurrentThumbnail(const QPoint& pos) const;
  void UpdateMarkerAction(const QPoint& pos);
  void BeginMarkerDrag(const QPoint& pos);
  void DragMarker(const QPoint& pos);
  void EndMarkerDrag();
  void RefreshCursor();

  // --- Reordering (thumbnail_view_drag.cpp)
  bool ReorderAccepted() const;
  void BeginReorderDrag();
  void DragOver(const QPoint& pos);
  void Drop(const QPoint& pos);
  void EndReorderDrag();
  void PaintInsertionMark(QPainter& painter) const;

  TThumbnailModel* FModel;
  TThumbnailDelegate* FDelegate;
  QPointer<TPreviewControl> FPrintPreview;
  QMetaObject::Connection FPreviewDestroyed;
  int FZoom = 10;
  QColor FMarkerColor = Qt::blue;
  int FSpacingHorizontal = 8;
  int FSpacingVertical = 8;
  TThumbnailGrayscale FGrayscale = tgsPreview;
  bool FIsGrayscaled = false;
  std::unique_ptr<TPaperViewOptions> FPaperViewOptions;
  int FCurrentIndex = -1;
  bool FAllowReorder = false;
  int FDropTarget = 0;
  bool FDisableTheme = false;
  std::unique_ptr<QStyle> FPlainStyle;
  bool FHotTrack = false;
  TIconArrangement FArrangement = iaTop;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  QPointer<QMenu> FPopupMenu;

  // The paper area and the whole box of one thumbnail's picture.
  QRect PageRect;
  QRect BoxRect;
  // The picture of one thumbnail: the frame stays, the paper is painted for each thumbnail.
  QImage Page;
  int CursorPageNo = 0;
  TThumbnailMarker Marker;

  std::unique_ptr<TThumbnailDragObject> DefaultDragObject;
  QTimer FHeldChanges;
  QElapsedTimer FLastChangeShown;

  bool FReorderPending = false;
  bool FPressKeptSelection = false;
  QPoint FPressPos;
};

}  // namespace quenda::preview
