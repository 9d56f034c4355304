// The paper and margins exchanged with a page-setup dialog.
#include "platform/printing/printer.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

namespace {

std::int16_t DeviceOrientation(TPrinterOrientation orientation) {
  return orientation == poLandscape ? printing::TDeviceMode::kLandscape
                                    : printing::TDeviceMode::kPortrait;
}

}  // namespace

// Both directions of the dialog exchange go through this mapping, so dialog.Units must be the same
// when values are written and read back. Millimetres travel as hundredths, 210 mm being 21000, and
// inches as thousandths. The default choice follows the user's locale.
TUnits TPreviewDocument::PageSetupUnits(TPageMeasureUnits units) {
  switch (units) {
    case pmMillimeters:
      return mmHiMetric;
    case pmInches:
      return mmHiEnglish;
    case pmDefault:
      break;
  }
  return UserDefaultUnits();
}

void TPreviewDocument::SetPrinterOrientation(TPrinterOrientation orientation) {
  printing::TPrinterDevice* printer = SelectedPrinter();
  // A printer that already reports this orientation is not given a new device mode.
  if (printer == nullptr || (printer->DeviceMode().Has(printing::TDeviceMode::dmOrientation) &&
                             printer->DeviceMode().Orientation == DeviceOrientation(orientation))) {
    return;
  }
  printing::TDeviceMode mode;
  // Only the orientation is flagged, so the mode names no other setting as one it carries.
  mode.Fields = printing::TDeviceMode::dmOrientation;
  mode.Orientation = DeviceOrientation(orientation);
  printer->SetDeviceMode(mode);
}

void TPreviewDocument::SetPageSetupParameters(TPageSetupParameters& dialog) {
  // The dialog opens on the printer turned as the paper is, so it shows the paper as shown here.
  SetPrinterOrientation(Orientation());
  const TUnits units = PageSetupUnits(dialog.Units);
  dialog.Orientation = Orientation();
  dialog.PageWidth = ConvertX(PaperWidth(), FUnits, units);
  dialog.PageHeight = ConvertY(PaperHeight(), FUnits, units);
}

gdi::TRect TPreviewDocument::GetPageSetupParameters(const TPageSetupParameters& dialog) {
  const TUnits units = PageSetupUnits(dialog.Units);
  SetPrinterOrientation(dialog.Orientation);
  // The paper must be set before PageBounds is read, because the margins are measured inward from
  // the new paper's edges. If the bounds are {0, 0, 21000, 29700} and each margin converts to
  // 2500, the result is {2500, 2500, 18500, 27200}.
  SetPaperSizeOrientation(ConvertX(dialog.PageWidth, units, FUnits),
                          ConvertY(dialog.PageHeight, units, FUnits), dialog.Orientation);
  const gdi::TRect page = PageBounds();
  return {page.Left + ConvertX(dialog.MarginLeft, units, FUnits),
          page.Top + ConvertY(dialog.MarginTop, units, FUnits),
          page.Right - ConvertX(dialog.MarginRight, units, FUnits),
          page.Bottom - ConvertY(dialog.MarginBottom, units, FUnits)};
}

}  // namespace quenda::preview
