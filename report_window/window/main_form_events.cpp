// The report window following its preview: the engine's state, page, zoom and progress events,
// and the context menus brought up to date as they open.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_view.h"
#include "report_window/window/image_list.h"
#include "report_window/window/main_form.h"
#include "report_window/window/status_bar.h"

namespace quenda::report_window {
namespace {

// These values are positions in the status bar, so their order must match the list of panels the
// bar is built with: spPage is 0 and spActivity is 6.
enum TStatusPanel { spPage, spZoom, spForm, spOrientation, spUnits, spProgress, spActivity };

// The program's cursor while the engine works; none restores the cursors of the controls.
void SetScreenCursor(std::optional<Qt::CursorShape> shape) {
  // Override cursors form a stack in Qt, so every entry is popped, including any that other code
  // pushed.
  if (!shape) {
    while (QApplication::overrideCursor() != nullptr) {
      QApplication::restoreOverrideCursor();
    }
  } else if (QApplication::overrideCursor() != nullptr) {
    // Replacing the top entry instead of pushing another keeps the stack from growing when one
    // working state follows another.
    QApplication::changeOverrideCursor(*shape);
  } else {
    QApplication::setOverrideCursor(*shape);
  }
}

// States without a text of their own give an empty string, which clears the activity panel.
const char* ActivityText(preview::TPreviewState state) {
  switch (state) {
    case preview::psCreating:
      return "Creating pages...";
    case preview::psPrinting:
      return "Printing pages...";
    case preview::psLoading:
      return "Loading pages from file...";
    case preview::psSaving:
      return "Saving pages to file...";
    case preview::psSavingPDF:
      return "Saving pages as PDF...";
    case preview::psSavingTIF:
      return "Saving pages as multi-frame TIFF...";
    default:
      return "";
  }
}

}  // namespace

// Sorts the states into three groups. Ready unlocks the commands, a long run locks them, and
// editing, replacing or inserting a page leaves commands, cursor and panels alone. In all three
// cases a visible window is redrawn at the end.
void TMainForm::PrintPreviewStateChange() {
  const preview::TPreviewState state = PrintPreview->State();
  if (state == preview::psReady) {
    SetScreenCursor(std::nullopt);
    const bool hasPages = PrintPreview->TotalPages() > 0;
    const bool canPrint = PrintPreview->PrinterInstalled() && hasPages;
    // Everything is enabled first and narrowed below, so this loop has to come before the single
    // buttons. With no pages, btnSave is switched on here and off again a few lines later.
    for (QWidget* command : RunCommands()) {
      command->setEnabled(true);
    }
    btnOpen->setEnabled(true);
    btnSave->setEnabled(hasPages);
    btnSavePDF->setEnabled(PrintPreview->CanSaveAsPDF() && hasPages);
    btnSaveTIF->setEnabled(PrintPreview->CanSaveAsTIF() && hasPages);
    btnPrint->setEnabled(canPrint);
    btnDirectPrint->setEnabled(canPrint);
    btnPageSetup->setEnabled(true);
    btnUnits->setEnabled(true);
    StatusBar->SetPanelText(spPage,
                            PageText(PrintPreview->CurrentPage(), PrintPreview->TotalPages()));
    StatusBar->SetPanelText(spProgress, {});
    StatusBar->SetPanelText(spActivity, {});
  } else if (state != preview::psEditing && state != preview::psReplacing &&
             state != preview::psInserting) {
    // Creating gets the busy cursor because PrintPreviewChange goes on handling events in that
    // state; the other runs show the plain wait cursor.
    SetScreenCursor(state == preview::psCreating ? Qt::BusyCursor : Qt::WaitCursor);
    for (QWidget* command : RunCommands()) {
      command->setEnabled(false);
    }
    if (state == preview::psCreating) {
      // Form, orientation and units are read as a build starts. The ready branch does not clear
      // them, so they stay on show after the build.
      StatusBar->SetPanelText(spForm, PrintPreview->FormName());
      StatusBar->SetPanelText(spOrientation,
                              PrintPreview->IsPaperRotated() ? "Landscape" : "Portrait");
      StatusBar->SetPanelText(spUnits, UnitName(PrintPreview->Units()));
    }
    StatusBar->SetPanelText(spActivity, ActivityText(state));
  }
  if (isVisible()) {
    // Draws at once instead of queueing an update, which would wait for an event loop that a long
    // run may not reach.
    repaint();
  }
}

// The widgets locked during a run. The page and zoom buttons are left out and stay usable. A
// widget added here is enabled whenever the preview becomes ready, so one with a condition also
// needs its own line in PrintPreviewStateChange.
std::vector<QWidget*> TMainForm::RunCommands() const {
  return {btnRandomPages,   btnOpen,       btnSave,         btnSavePDF,
          btnSaveTIF,       btnPageSetup,  btnPrinterSetup, btnPrint,
          btnDirectPrint,   btnUnits,      PagePopupMenu,   ThumbViewerPopupMenu,
          PreviewPopupMenu, UnitsPopupMenu};
}

void TMainForm::PrintPreviewChange() {
  const int current = PrintPreview->CurrentPage();
  const int total = PrintPreview->TotalPages();
  StatusBar->SetPanelText(spPage, PageText(current, total));
  // On page 3 of 3, 3 > 1 enables the two backward buttons and 3 < 3 disables the two forward
  // ones.
  btnFirstPage->setEnabled(current > 1);
  btnPriorPage->setEnabled(current > 1);
  btnNextPage->setEnabled(current < total);
  btnLastPage->setEnabled(current < total);
  const preview::TPreviewState state = PrintPreview->State();
  if (state == preview::psCreating || state == preview::psInserting) {
    // Keeps the window drawn and answering while a long build or insertion runs.
    QApplication::processEvents();
  }
}

void TMainForm::PrintPreviewZoomChange() {
  const int zoom = PrintPreview->Zoom();
  StatusBar->SetPanelText(spZoom, ZoomText(zoom));
  // Both comparisons are strict, so a button goes off as soon as the zoom reaches its limit.
  btnZoomOut->setEnabled(PrintPreview->ZoomMin() < zoom);
  btnZoomIn->setEnabled(zoom < PrintPreview->ZoomMax());

  // The state's item is checked; the button offers the cycle's next step.
  QAction* checked = nullptr;
  // The cycle runs actual size, page width, page height, whole page and back to actual size. These
  // starting values serve the whole page and any free zoom other than 100.
  QAction* next = ZoomActualSize;
  const char* hint = "Zoom to actual size";
  switch (PrintPreview->ZoomState()) {
    case preview::zsZoomToWidth:
      checked = ZoomPageWidth;
      next = ZoomPageHeight;
      hint = "Zoom to page height";
      break;
    case preview::zsZoomToHeight:
      checked = ZoomPageHeight;
      next = ZoomWholePage;
      hint = "Zoom to whole page";
      break;
    case preview::zsZoomToFit:
      checked = ZoomWholePage;
      break;
    case preview::zsZoomOther:
      // Actual size has no state of its own: it is a free zoom of exactly 100. At 150 no item is
      // checked and the button offers actual size.
      if (zoom == 100) {
        checked = ZoomActualSize;
        next = ZoomPageWidth;
        hint = "Zoom to page width";
      }
      break;
  }
  // All four items are set each time, so the mark of the former state goes; with checked still
  // null, all four are cleared.
  for (QAction* item : {ZoomActualSize, ZoomPageWidth, ZoomPageHeight, ZoomWholePage}) {
    item->setChecked(item == checked);
  }
  btnZoom->setIcon(next->icon());
  btnZoom->setToolTip(hint);
}

void TMainForm::PrintPreviewProgress(int done, int total) {
  StatusBar->SetPanelText(spProgress, ProgressText(done, total));
  // Repaints immediately, so the figure moves even while the running job handles no events.
  StatusBar->repaint();
}

// Reads the thumbnail view's settings afresh at each opening. The arrangement and grayscale items
// are only ever checked here, so the menu must make each set exclusive for the old mark to
// disappear.
void TMainForm::ThumbViewerPopupMenuPopup() {
  ReduceThumbnailSizeMenuItem->setEnabled(ThumbnailPreview->Zoom() > 1);
  HotTrackMenuItem->setChecked(ThumbnailPreview->HotTrack());
  MultiSelectMenuItem->setChecked(ThumbnailPreview->MultiSelect());
  (ThumbnailPreview->Arrangement() == preview::iaTop ? ArrangeTopMenuItem : ArrangeLeftMenuItem)
      ->setChecked(true);
  DeleteAllMenuItem->setEnabled(PrintPreview->TotalPages() > 0);
  switch (ThumbnailPreview->Grayscale()) {
    case preview::tgsPreview:
      ThumbGrayPreview->setChecked(true);
      break;
    case preview::tgsAlways:
      ThumbGrayAlways->setChecked(true);
      break;
    case preview::tgsNever:
      ThumbGrayNever->setChecked(true);
      break;
  }
}

// The move commands do not test the page number themselves, so this is where page 1 is kept from
// moving up to page 0, and the last page from moving past the end.
void TMainForm::PagePopupMenuPopup() {
  const int current = PrintPreview->CurrentPage();
  const bool notFirst = current > 1;
  const bool notLast = current < PrintPreview->TotalPages();
  MoveCurrentFirstMenuItem->setEnabled(notFirst);
  MoveCurrentUpMenuItem->setEnabled(notFirst);
  MoveCurrentDownMenuItem->setEnabled(notLast);
  MoveCurrentLastMenuItem->setEnabled(notLast);
}

}  // namespace quenda::report_window
