/*
 * Keeps a list of page thumbnails in step with a linked preview, in both directions. Changes in
 * the preview arrive through the viewer calls, which set the model's row count, then the current
 * row, then repaint what is in sight. A thumbnail selected by the user travels back through
 * selectionChanged and SetCurrentIndex to the preview. While FHeldChanges runs, index changes and
 * partial repaints are dropped, since ShowHeldChanges later reads the preview's state afresh. The
 * mouse handlers share one button between marker drags, reorder drags and ordinary selection,
 * asked in that order.
 */
#include "preview/view/thumbnail_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "platform/gdi/mul_div.h"
#include "preview/document/event_raising.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_delegate.h"
#include "preview/view/thumbnail_drag.h"
#include "preview/view/thumbnail_model.h"

namespace quenda::preview {
namespace {

// Ten pictures a second: a recording in progress is followed smoothly, and what the view lays
// out and draws stays a small part of the recording's own work.
constexpr int kChangeInterval = 100;

}  // namespace

TThumbnailView::TThumbnailView(QWidget* parent)
    : QListView(parent),
      FModel(new TThumbnailModel(this)),
      FDelegate(new TThumbnailDelegate(*this)),
      FPaperViewOptions(std::make_unique<TPaperViewOptions>()) {
  // The view owns the options object, so the captured pointer stays valid for as long as the view
  // keeps it.
  FPaperViewOptions->OnChange = [this](TPaperViewOptions&, TUpdateSeverity severity) {
    PaperViewOptionsChanged(severity);
  };
  setModel(FModel);
  setItemDelegate(FDelegate);
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setWrapping(true);
  setFlow(QListView::LeftToRight);
  // Every thumbnail has the same size: the layout needs no item's size but the first.
  setUniformItemSizes(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own drag and drop stays off; reordering is run by the mouse handlers below.
  setDragEnabled(false);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Moves must arrive without a button held: they set CursorPageNo and the marker action that the
  // next press relies on.
  setMouseTracking(true);
  setBackgroundRole(QPalette::Base);
  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { Raise(OnPageClick, *this, index.row() + 1); });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { Raise(OnPageDblClick, *this, index.row() + 1); });
  FHeldChanges.setSingleShot(true);
  connect(&FHeldChanges, &QTimer::timeout, this, [this] { ShowHeldChanges(); });
}

TThumbnailView::~TThumbnailView() {
  EndReorderDrag();
  if (FPrintPreview) {
    FPrintPreview->UnregisterThumbnailViewer(this);
  }
}

// --- Linking

void TThumbnailView::SetPrintPreview(TPreviewControl* value) {
  if (value == FPrintPreview) {
    return;
  }
  // The old preview's destroyed signal is disconnected as well; otherwise its later end would
  // empty a view already linked to another preview.
  if (FPrintPreview) {
    FPrintPreview->UnregisterThumbnailViewer(this);
    disconnect(FPreviewDestroyed);
  }
  FPrintPreview = value;
  if (value != nullptr) {
    value->RegisterThumbnailViewer(this);
    FPreviewDestroyed = connect(value, &QObject::destroyed, this, [this] { PreviewDestroyed(); });
    // Settled before the rebuild, so that the first painting already has the right colours.
    if (FGrayscale == tgsPreview) {
      FIsGrayscaled = value->Grayscale().Contains(gsPreview);
    }
    RebuildThumbnails();
  } else {
    PreviewDestroyed();
  }
}

// Also serves unlinking by SetPrintPreview(nullptr). The pointer is cleared before the rows go, so
// selectionChanged raises no events for them, and SetCurrentIndex then does nothing but reset
// FCurrentIndex to -1.
void TThumbnailView::PreviewDestroyed() {
  FHeldChanges.stop();
  FPrintPreview = nullptr;
  EndReorderDrag();
  FModel->SetCount(0);
  SetCurrentIndex(-1);
  if (FGrayscale == tgsPreview) {
    FIsGrayscaled = false;
  }
}

// --- Settings

void TThumbnailView::SetZoom(int value) {
  if (value > 0 && value != FZoom) {
    FZoom = value;
    RebuildThumbnails();
  }
}

void TThumbnailView::SetMarkerColor(const QColor& value) {
  if (value != FMarkerColor) {
    FMarkerColor = value;
    if (FCurrentIndex >= 0) {
      InvalidateMarker(Marker.MarkerRect);
    }
  }
}

void TThumbnailView::SetSpacingHorizontal(int value) {
  if (value != FSpacingHorizontal) {
    FSpacingHorizontal = value;
    RebuildThumbnails();
  }
}

void TThumbnailView::SetSpacingVertical(int value) {
  if (value != FSpacingVertical) {
    FSpacingVertical = value;
    RebuildThumbnails();
  }
}

void TThumbnailView::SetGrayscale(TThumbnailGrayscale value) {
  if (value != FGrayscale) {
    FGrayscale = value;
    RecolorThumbnails();
  }
}

void TThumbnailView::SetDisableTheme(bool value) {
  if (value == FDisableTheme) {
    return;
  }
  FDisableTheme = value;
  if (value) {
    // setStyle does not take ownership, so FPlainStyle keeps the style alive while the widget uses
    // it.
    FPlainStyle.reset(QStyleFactory::create(QStringLiteral("Windows")));
    setStyle(FPlainStyle.get());
  } else {
    // The widget lets go of the style before it is deleted; in the other order it would hold a
    // dangling pointer.
    setStyle(nullptr);
    FPlainStyle.reset();
  }
  RebuildThumbnails();
}

void TThumbnailView::SetHotTrack(bool value) {
  FHotTrack = value;
  // With this attribute Qt repaints the viewport when the mouse enters or leaves it.
  viewport()->setAttribute(Qt::WA_Hover, value);
  viewport()->update();
}

void TThumbnailView::SetMultiSelect(bool value) {
  setSelectionMode(value ? QAbstractItemView::ExtendedSelection
                         : QAbstractItemView::SingleSelection);
}

void TThumbnailView::SetArrangement(TIconArrangement value) {
  FArrangement = value;
  setFlow(value == iaTop ? QListView::LeftToRight : QListView::TopToBottom);
}

void TThumbnailView::SetCursor(TCursor value) {
  FCursor = value;
  RefreshCursor();
}

void TThumbnailView::PaperViewOptionsChanged(TUpdateSeverity severity) {
  if (!FPrintPreview) {
    return;
  }
  // A recreate can change the sizes, so everything is measured again. A redraw keeps them and
  // needs just a new frame in the shared picture.
  if (severity == usRecreate) {
    RebuildThumbnails();
  } else if (severity == usRedraw) {
    DrawFrame();
    RepaintAll();
  }
}

void TThumbnailView::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // The item size is asked of the delegate again and the list laid out anew for the new font.
    ApplySpacing();
  }
}

// --- Building

void TThumbnailView::DrawFrame() {
  Page.fill(palette().color(backgroundRole()));
  QPainter painter(&Page);
  painter.setBrush(palette().color(backgroundRole()));
  FPaperViewOptions->Draw(painter, BoxRect);
}

// The order matters: the dimensions size the shared picture, the item size sets the grid, and the
// row count must be right before SetCurrentIndex limits the index to it.
void TThumbnailView::RebuildThumbnails() {
  if (!FPrintPreview) {
    return;
  }
  // SetCurrentIndex below would also return early while the timer runs.
  FHeldChanges.stop();  // the rebuild shows them
  setUpdatesEnabled(false);
  const gdi::TPoint logical = FPrintPreview->PageLogicalPixels();
  // Zoom is a percentage: a page 800 pixels wide at zoom 10 gives a thumbnail 80 wide.
  FPaperViewOptions->CalcDimensions(gdi::MulDiv(logical.X, FZoom, 100),
                                    gdi::MulDiv(logical.Y, FZoom, 100), PageRect, BoxRect);
  // At least one pixel each way, because a painter cannot work on a null image.
  Page = QImage(BoxRect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  DrawFrame();
  ApplySpacing();
  FModel->SetCount(FPrintPreview->TotalPages());
  SetCurrentIndex(FPrintPreview->CurrentPage() - 1);
  setUpdatesEnabled(true);
  // Needed even when the current page is unchanged, where SetCurrentIndex repaints nothing.
  RepaintAll();
}

void TThumbnailView::ApplySpacing() {
  // One size stands for all thumbnails, so no particular row is asked for. An item 100 wide with a
  // spacing of 8 gets grid cells 108 wide.
  const QSize item = FDelegate->sizeHint(QStyleOptionViewItem(), QModelIndex());
  setGridSize(QSize(FSpacingHorizontal + item.width(), FSpacingVertical + item.height()));
  doItemsLayout();
}

// --- Following the preview

void TThumbnailView::SetCurrentIndex(int index) {
  if (!FPrintPreview) {
    FCurrentIndex = -1;
    return;
  }
  if (FHeldChanges.isActive()) {
    return;  // the held changes bring the preview's current page with them
  }
  // An index past the end becomes the last row; in an empty list it becomes -1 and changes
  // nothing.
  index = std::min(index, FModel->Count() - 1);
  if (index == FCurrentIndex || index < 0) {
    // The list's own current item may have strayed from the preview's page; it is put back without
    // touching the preview.
    if (currentIndex().row() != FCurrentIndex) {
      setCurrentIndex(FModel->index(FCurrentIndex, 0));
    }
    return;
  }
  const int old = FCurrentIndex;
  // Stored before the selection model and the preview are told, so a call back with the same index
  // ends at the test above instead of recursing.
  FCurrentIndex = index;
  const QModelIndex item = FModel->index(index, 0);
  // A thumbnail added to a multiple selection keeps the others selected.
  selectionModel()->setCurrentIndex(item, selectionModel()->isSelected(item)
                                              ? QItemSelectionModel::NoUpdate
                                              : QItemSelectionModel::ClearAndSelect);
  scrollTo(item, QAbstractItemView::EnsureVisible);
  // After a jump from row 3 to row 20 just those two are repainted; a step from 3 to 4 goes as a
  // range. An old index of -1 is ignored by RepaintRow.
  if (old < 0 || std::abs(old - index) > 1) {
    RepaintRow(old);
    RepaintRow(index);
  } else {
    RepaintThumbnails(std::min(old, index), std::max(old, index));
  }
  FPrintPreview->SetCurrentPage(FCurrentIndex + 1);
}

void TThumbnailView::UpdateThumbnails(int startIndex, int endIndex) {
  if (!FPrintPreview || HoldInABurstOfChanges()) {
    return;
  }
  FLastChangeShown.start();
  // New rows must exist before they can be repainted or made current.
  FModel->SetCount(FPrintPreview->TotalPages());
  RepaintThumbnails(startIndex, endIndex);
  SetCurrentIndex(FPrintPreview->CurrentPage() - 1);
}

bool TThumbnailView::HoldInABurstOfChanges() {
  // Pages come in bursts only while they are recorded; an edit is shown at once.
  const bool recording = FPrintPreview->State() == psCreating;
  if (FHeldChanges.isActive()) {
    // The recording has ended, so nothing is gained by waiting. The result is still true, as the
    // caller's change is shown along with the held ones.
    if (!recording) {
      ShowHeldChanges();
    }
    return true;
  }
  if (recording && FLastChangeShown.isValid() && !FLastChangeShown.hasExpired(kChangeInterval)) {
    // Only the rest of the interval is waited: a change 30 ms after the last one shown starts a
    // timer of 70 ms.
    FHeldChanges.start(kChangeInterval - static_cast<int>(FLastChangeShown.elapsed()));
    return true;
  }
  return false;
}

void TThumbnailView::ShowHeldChanges() {
  // Stopped first, because SetCurrentIndex does nothing while the timer is active.
  FHeldChanges.stop();
  FLastChangeShown.start();
  if (FPrintPreview) {
    FModel->SetCount(FPrintPreview->TotalPages());
    SetCurrentIndex(FPrintPreview->CurrentPage() - 1);
    RepaintAll();  // whatever changed meanwhile: pages, a marker moved, greys
  }
}

int TThumbnailView::FirstVisibleRow() const {
  // The first thumbnail in sight lies in the top-left grid cells: probe them every half cell.
  const QSize grid = gridSize().isValid() ? gridSize() : QSize(16, 16);
  // A step of zero would keep the loops from ending, hence at least one pixel.
  const QSize step(std::max(grid.width() / 2, 1), std::max(grid.height() / 2, 1));
  int first = -1;
  for (int y = 0; y <= 2 * grid.height() && y < viewport()->height(); y += step.height()) {
    for (int x = 0; x <= 2 * grid.width() && x < viewport()->width(); x += step.width()) {
      const QModelIndex index = indexAt(QPoint(x, y));
      // The smallest row wins whichever probe finds it, so the result does not hang on the scan
      // order or the arrangement. It stays -1 when no thumbnail is hit.
      if (index.isValid() && (first < 0 || index.row() < first)) {
        first = index.row();
      }
    }
  }
  return first;
}

void TThumbnailView::RepaintThumbnails(int startIndex, int endIndex) {
  if (FHeldChanges.isActive()) {
    return;  // the held changes are shown whole
  }
  const int first = FirstVisibleRow();
  if (first < 0) {
    return;
  }
  const int last = std::min(endIndex, FModel->Count() - 1);
  // Starts at the first row in sight and stops at the first one out of it. With rows 6 to 14
  // visible, a request for 0 to 99 visits 6 to 15, not the whole range.
  for (int row = std::max(startIndex, first); row <= last; ++row) {
    const QRect visible = visualRect(FModel->index(row, 0)) & viewport()->rect();
    if (visible.isEmpty()) {
      break;
    }
    viewport()->update(visible);
  }
}

void TThumbnailView::RepaintRow(int row) {
  // Rows outside the list are ignored, so callers may pass -1 for no row.
  if (row >= 0 && row < FModel->Count()) {
    viewport()->update(visualRect(FModel->index(row, 0)) & viewport()->rect());
  }
}

void TThumbnailView::RepaintAll() {
  viewport()->update();
}

void TThumbnailView::RecolorThumbnails() {
  if (!FPrintPreview) {
    return;
  }
  const bool grey = FGrayscale == tgsAlways ||
                    (FGrayscale == tgsPreview && FPrintPreview->Grayscale().Contains(gsPreview));
  // Repaints only when the outcome changes: going from tgsPreview to tgsAlways over a preview
  // already grey costs nothing.
  if (grey != FIsGrayscaled) {
    FIsGrayscaled = grey;
    RepaintAll();
  }
}

void TThumbnailView::DocumentReady() {
  if (FHeldChanges.isActive()) {
    ShowHeldChanges();
  }
}

void TThumbnailView::UpdateWindow() {
  // Delivers the window's pending repaint now, without handling other waiting events such as
  // input.
  QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

// --- Selection

int TThumbnailView::Selected() const {
  int first = 0;
  // The selection comes in no promised order, so the lowest page is searched for; 0 means none
  // found yet.
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    if (first == 0 || index.row() + 1 < first) {
      first = index.row() + 1;
    }
  }
  return first;
}

void TThumbnailView::SetSelected(int pageNo) {
  if (pageNo >= 1 && pageNo <= FModel->Count()) {
    selectionModel()->setCurrentIndex(FModel->index(pageNo - 1, 0),
                                      QItemSelectionModel::ClearAndSelect);
  }
}

void TThumbnailView::GetSelectedPages(TIntegerList& pages) const {
  pages.Clear();
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  // Callers rely on ascending page order: DeleteSelected walks the list backwards.
  std::sort(rows.begin(), rows.end());
  for (const int row : rows) {
    pages.Add(row + 1);
  }
}

void TThumbnailView::SetSelectedPages(const TIntegerList& pages) {
  QItemSelection selection;
  for (int i = 0; i < pages.Count(); ++i) {
    const QModelIndex index = FModel->index(pages.Items(i) - 1, 0);
    // A page number outside the list yields an invalid index and is skipped.
    if (index.isValid()) {
      selection.select(index, index);
    }
  }
  // Applied in one call, so the selection changes once rather than page by page. The current item
  // is left alone.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TThumbnailView::DeleteSelected() {
  // Page numbers are copied out first, since the selection may change while pages are being
  // deleted.
  TIntegerList pages;
  GetSelectedPages(pages);
  if (pages.Count() == 0 || !FPrintPreview) {
    return;
  }
  for (int i = pages.Count() - 1; i >= 0; --i) {
    FPrintPreview->Delete(pages.Items(i));
  }
}

void TThumbnailView::PrintSelected() {
  TIntegerList pages;
  GetSelectedPages(pages);
  if (pages.Count() > 0 && FPrintPreview) {
    FPrintPreview->PrintPagesEx(pages);
  }
}

void TThumbnailView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
  QListView::selectionChanged(selected, deselected);
  if (!FPrintPreview) {
    return;
  }
  // The preview follows only if the current item is itself selected; selecting other thumbnails
  // around it does not turn the page.
  if (!selected.isEmpty() && currentIndex().isValid() &&
      selectionModel()->isSelected(currentIndex())) {
    SetCurrentIndex(currentIndex().row());
  }
  // Both lists hold just the differences, so a thumbnail that stays selected raises no new event.
  for (const QModelIndex& index : selected.indexes()) {
    Raise(OnPageSelect, *this, index.row() + 1);
  }
  for (const QModelIndex& index : deselected.indexes()) {
    Raise(OnPageUnselect, *this, index.row() + 1);
  }
}

// --- Hit-testing, hints and menus

int TThumbnailView::PageAt(int x, int y) const {
  const QModelIndex index = indexAt(QPoint(x, y));
  return index.isValid() && index.row() < FModel->Count() ? index.row() + 1 : 0;
}

int TThumbnailView::PageAtCursor() const {
  const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
  return PageAt(pos.x(), pos.y());
}

void TThumbnailView::ShowInfoTip(QHelpEvent& event) {
  // The sheet's hint goes before the widget's tool tip, and the handler may replace either through
  // the reference. An empty text hides the tip.
  QString hint = FPaperViewOptions->Hint().isEmpty() ? toolTip() : FPaperViewOptions->Hint();
  Raise(OnPageInfoTip, *this, CursorPageNo, hint);
  if (hint.isEmpty()) {
    QToolTip::hideText();
  } else {
    // Given the thumbnail's rectangle, Qt hides the tip once the mouse leaves it.
    QToolTip::showText(event.globalPos(), hint, viewport(),
                       visualRect(FModel->index(CursorPageNo - 1, 0)));
  }
}

bool TThumbnailView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && CursorPageNo > 0) {
    ShowInfoTip(static_cast<QHelpEvent&>(*event));
    return true;
  }
  return QListView::viewportEvent(event);
}

void TThumbnailView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = FPaperViewOptions->PopupMenu();
  // The sheet's menu applies only over a thumbnail; elsewhere, or without one, the view's own menu
  // is used.
  if (menu == nullptr || PageAt(event->pos().x(), event->pos().y()) == 0) {
    menu = FPopupMenu;
  }
  if (menu != nullptr) {
    menu->popup(event->globalPos());
    event->accept();
  } else {
    QListView::contextMenuEvent(event);
  }
}

// --- Painting

void TThumbnailView::paintEvent(QPaintEvent* event) {
  // The thumbnails are painted first, so that the insertion mark lies on top of them.
  QListView::paintEvent(event);
  QPainter painter(viewport());
  PaintInsertionMark(painter);
}

// --- Mouse

void TThumbnailView::mousePressEvent(QMouseEvent* event) {
  // MarkerAction was set by the last mouse move. The base class never sees this press, so grabbing
  // the marker leaves the selection as it was.
  if (event->button() == Qt::LeftButton && Marker.MarkerAction != maNone && !DefaultDragObject) {
    BeginMarkerDrag(event->position().toPoint());
    return;
  }
  FPressPos = event->position().toPoint();
  const QModelIndex pressed = indexAt(FPressPos);
  // A plain press on one of several selected thumbnails keeps them selected until the release,
  // so that they can still be dragged together.
  FPressKeptSelection = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
                        pressed.isValid() && selectionModel()->isSelected(pressed) &&
                        selectionModel()->selectedIndexes().size() > 1;
  if (!FPressKeptSelection) {
    QListView::mousePressEvent(event);
  }
  // Read after the base class has handled the press, so a thumbnail selected by this very press
  // can be dragged at once.
  FReorderPending = event->button() == Qt::LeftButton && FAllowReorder &&
                    selectionModel()->selectedIndexes().size() == 1 && pressed.isValid();
}

void TThumbnailView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (Marker.MarkerDragging) {
    DragMarker(pos);
    return;
  }
  if (DefaultDragObject) {
    DragOver(pos);
    return;
  }
  // A small tremble is not a drag: with a start distance of 10, a move by 6 across and 4 down just
  // reaches it.
  if (FReorderPending && event->buttons().testFlag(Qt::LeftButton) &&
      (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
    FReorderPending = false;
    BeginReorderDrag();
    DragOver(pos);
    return;
  }
  // The base class was not told of the press, so it is not given the moves that follow either.
  if (FPressKeptSelection) {
    return;
  }
  const int pageNo = PageAt(pos.x(), pos.y());
  if (pageNo != CursorPageNo) {
    CursorPageNo = pageNo;
    QToolTip::hideText();
  }
  // Must come before RefreshCursor, which picks the cursor from the marker action and
  // CursorPageNo.
  UpdateMarkerAction(pos);
  RefreshCursor();
  QListView::mouseMoveEvent(event);
}

void TThumbnailView::mouseReleaseEvent(QMouseEvent* event) {
  FReorderPending = false;
  if (Marker.MarkerDragging) {
    EndMarkerDrag();
    return;
  }
  if (DefaultDragObject) {
    // Dropped before the drag ends, while the drag object still exists.
    Drop(event->position().toPoint());
    EndReorderDrag();
    return;
  }
  if (FPressKeptSelection) {
    FPressKeptSelection = false;
    // The selection put off at the press is made now: with pages 2, 4 and 6 selected, a release on
    // 4 leaves only 4.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (pressed.isValid()) {
      selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::ClearAndSelect);
    }
    return;
  }
  QListView::mouseReleaseEvent(event);
}

void TThumbnailView::mouseDoubleClickEvent(QMouseEvent* event) {
  FReorderPending = false;
  QListView::mouseDoubleClickEvent(event);
}

void TThumbnailView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && DefaultDragObject) {
    // Ends the drag without calling Drop, so no page is moved.
    EndReorderDrag();
    return;
  }
  QListView::keyPressEvent(event);
}

void TThumbnailView::RefreshCursor() {
  TCursor cursor = FCursor;
  // The marker comes first, then the thumbnail under the mouse, then the view's own cursor.
  if (Marker.MarkerAction == maMove) {
    cursor =
        Marker.MarkerDragging ? FPaperViewOptions->GrabCursor() : FPaperViewOptions->DragCursor();
  } else if (Marker.MarkerAction == maResize) {
    cursor = crSizeNWSE;
  } else if (CursorPageNo > 0) {
    cursor = FPaperViewOptions->Cursor();
  }
  if (cursor == crDefault) {
    // Unsetting lets the viewport inherit its parent's cursor instead of forcing an arrow.
    viewport()->unsetCursor();
  } else {
    viewport()->setCursor(CursorOf(cursor));
  }
}

}  // namespace quenda::preview
