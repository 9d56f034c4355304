// The report window's commands on the whole document and its view: files, printing, zoom,
// grayscale, units, page navigation and the thumbnails.
#include <QSlider>
#include <QToolButton>

#include "preview/view/page_setup_dialog.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_view.h"
#include "report_window/report/report_defaults.h"
#include "report_window/window/image_list.h"
#include "report_window/window/main_form.h"
#include "report_window/window/printer_setup_dialog.h"

namespace quenda::report_window {

// An accepted dialog without a selection counts as cancelled, so callers need only test for an
// empty name.
QString TMainForm::ChooseFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().first();
}

void TMainForm::btnOpenClick() {
  const QString fileName = ChooseFile(*OpenDialog);
  if (!fileName.isEmpty()) {
    PrintPreview->LoadFromFile(fileName);
  }
}

void TMainForm::btnSaveClick() {
  const QString fileName = ChooseFile(*SaveDialog);
  if (!fileName.isEmpty()) {
    PrintPreview->SaveToFile(fileName);
  }
}

void TMainForm::btnSavePDFClick() {
  const QString fileName = ChooseFile(*SavePDFDialog);
  if (!fileName.isEmpty()) {
    PrintPreview->SaveAsPDF(fileName);
  }
}

void TMainForm::btnSaveTIFClick() {
  const QString fileName = ChooseFile(*SaveTIFDialog);
  if (!fileName.isEmpty()) {
    PrintPreview->SaveAsTIF(fileName);
  }
}

// Nothing is passed on here: GeneratePages reads the dialog's parameters itself. A cancelled
// dialog leaves the pages alone.
void TMainForm::btnPageSetupClick() {
  if (PageSetupDialog->Execute()) {
    GeneratePages();
  }
}

void TMainForm::btnPrinterSetupClick() {
  if (PrinterSetupDialog->Execute()) {
    // Both calls come before the rebuild, which takes its page setup from PageSetupDialog.
    PrintPreview->GetPrinterOptions();
    PrintPreview->SetPageSetupParameters(*PageSetupDialog);
    GeneratePages();
  }
}

void TMainForm::btnPrintableAreaClick() {
  // Qt flips a checkable button before it emits clicked, so isChecked() is already the new state.
  PrintPreview->SetShowPrintableArea(btnPrintableArea->isChecked());
}

// Prints the pages as they stand, without rebuilding them, unlike btnDirectPrintClick.
void TMainForm::btnPrintClick() {
  PrintPreview->SetPrinterOptions();
  if (PrinterSetupDialog->Execute()) {
    PrintPreview->Print();
  }
}

// Runs the ordinary build with the preview switched to direct printing for just that time. The
// flag must be cleared on failure as well, or the next activation would build its pages in
// direct-print mode; the exception then travels on to the caller.
void TMainForm::btnDirectPrintClick() {
  if (!PrinterSetupDialog->Execute()) {
    return;
  }
  PrintPreview->SetDirectPrint(true);
  try {
    GeneratePages();
  } catch (...) {
    PrintPreview->SetDirectPrint(false);
    throw;
  }
  PrintPreview->SetDirectPrint(false);
}

void TMainForm::btnZoomOutClick() {
  PrintPreview->SetZoom(PrintPreview->Zoom() - PrintPreview->ZoomStep());
}

void TMainForm::btnZoomInClick() {
  PrintPreview->SetZoom(PrintPreview->Zoom() + PrintPreview->ZoomStep());
}

// Steps through a ring: 100, page width, page height, whole page, and 100 again. Any other zoom,
// say 75, goes to 100 first and joins the ring from there.
void TMainForm::btnZoomClick() {
  switch (PrintPreview->ZoomState()) {
    case preview::zsZoomOther:
      if (PrintPreview->Zoom() == 100) {
        PrintPreview->SetZoomState(preview::zsZoomToWidth);
      } else {
        PrintPreview->SetZoom(100);
      }
      break;
    case preview::zsZoomToWidth:
      PrintPreview->SetZoomState(preview::zsZoomToHeight);
      break;
    case preview::zsZoomToHeight:
      PrintPreview->SetZoomState(preview::zsZoomToFit);
      break;
    case preview::zsZoomToFit:
      PrintPreview->SetZoom(100);
      break;
  }
}

void TMainForm::ZoomActualSizeClick() {
  PrintPreview->SetZoom(100);
}

void TMainForm::ZoomPageWidthClick() {
  PrintPreview->SetZoomState(preview::zsZoomToWidth);
}

void TMainForm::ZoomPageHeightClick() {
  PrintPreview->SetZoomState(preview::zsZoomToHeight);
}

void TMainForm::ZoomWholePageClick() {
  PrintPreview->SetZoomState(preview::zsZoomToFit);
}

void TMainForm::btnGrayscaleClick() {
  // Default options mean grayscale is off, so the preview's own setting decides the direction of
  // the toggle. Icon 22 stands for on and 23 for off, the one the button is created with.
  if (PrintPreview->Grayscale() == preview::TGrayscaleOptions{}) {
    btnGrayscale->setIcon(ImageList(22));
    GrayscaleOptionsPanel->show();
    PrintPreview->SetGrayscale({preview::gsPreview, preview::gsPrint});
  } else {
    btnGrayscale->setIcon(ImageList(23));
    GrayscaleOptionsPanel->hide();
    PrintPreview->SetGrayscale({});
  }
}

void TMainForm::BrightnessChange() {
  PrintPreview->SetGrayBrightness(Brightness->value());
}

void TMainForm::ContrastChange() {
  PrintPreview->SetGrayContrast(Contrast->value());
}

void TMainForm::btnGrayResetClick() {
  // Moving a slider emits valueChanged, which reaches BrightnessChange or ContrastChange, so the
  // preview needs no call here. A slider already at 0 emits nothing.
  Brightness->setValue(0);
  Contrast->setValue(0);
}

// Works in a fixed order, because GeneratePages passes the button's text to the report: a caption
// set after the rebuild would leave the old unit's name in the pages. The index must be a valid
// TUnits value, from 0 to kUnitCount - 1.
void TMainForm::SetUnitsAndRebuild(int index) {
  PrintPreview->SetUnits(static_cast<preview::TUnits>(index));
  // The caption names the unit the pages are drawn in, as their size captions quote it.
  btnUnits->setText(report::UnitsMenuCaption(static_cast<preview::TUnits>(index)));
  GeneratePages();
}

void TMainForm::btnUnitsClick() {
  // The remainder wraps the last unit, kUnitCount - 1, round to unit 0.
  SetUnitsAndRebuild((PrintPreview->Units() + 1) % kUnitCount);
}

void TMainForm::UnitsClick(int index) {
  SetUnitsAndRebuild(index);
}

void TMainForm::UnitsPopupMenuPopup() {
  // The group is exclusive, so checking one item clears the previous one. setChecked does not emit
  // triggered, so opening the menu never starts a rebuild.
  UnitsMenuItems.at(PrintPreview->Units())->setChecked(true);
}

void TMainForm::btnFirstPageClick() {
  PrintPreview->SetCurrentPage(1);
}

void TMainForm::btnPriorPageClick() {
  PrintPreview->SetCurrentPage(PrintPreview->CurrentPage() - 1);
}

void TMainForm::btnNextPageClick() {
  PrintPreview->SetCurrentPage(PrintPreview->CurrentPage() + 1);
}

void TMainForm::btnLastPageClick() {
  // Pages count from 1, so the total is also the last page's number.
  PrintPreview->SetCurrentPage(PrintPreview->TotalPages());
}

void TMainForm::ReduceThumbnailSizeMenuItemClick() {
  // One point of zoom at a time: from the starting 15 down to 14.
  ThumbnailPreview->SetZoom(ThumbnailPreview->Zoom() - 1);
}

void TMainForm::EnlargeThumbnailSizeMenuItemClick() {
  ThumbnailPreview->SetZoom(ThumbnailPreview->Zoom() + 1);
}

void TMainForm::HotTrackMenuItemClick() {
  // Toggles from the view's own setting rather than from the menu item's check mark.
  ThumbnailPreview->SetHotTrack(!ThumbnailPreview->HotTrack());
}

void TMainForm::MultiSelectMenuItemClick() {
  ThumbnailPreview->SetMultiSelect(!ThumbnailPreview->MultiSelect());
}

void TMainForm::ThumbGrayNeverClick() {
  ThumbnailPreview->SetGrayscale(preview::tgsNever);
}

void TMainForm::ThumbGrayAlwaysClick() {
  ThumbnailPreview->SetGrayscale(preview::tgsAlways);
}

void TMainForm::ThumbGrayPreviewClick() {
  ThumbnailPreview->SetGrayscale(preview::tgsPreview);
}

void TMainForm::ArrangeTopMenuItemClick() {
  ThumbnailPreview->SetArrangement(preview::iaTop);
}

void TMainForm::ArrangeLeftMenuItemClick() {
  ThumbnailPreview->SetArrangement(preview::iaLeft);
}

// Also serves the Clear item of the preview's context menu. The pages come back with the next
// build.
void TMainForm::DeleteAllMenuItemClick() {
  PrintPreview->Clear();
}

}  // namespace quenda::report_window
