// The preview document and the selected printer: paper settings pushed into the printer's
// device mode, and the printer's sheet and printable area seen from the document.
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/printing/printer.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

namespace {

// The device mode's size fields are 16 bits wide; a larger paper is sent as the largest size
// they hold rather than wrapping round to a negative one.
std::int16_t DeviceModeSize(std::int32_t tenthsOfMillimetre) {
  return static_cast<std::int16_t>(
      std::clamp<std::int32_t>(tenthsOfMillimetre, 0, std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

printing::TPrinterDevice* TPreviewDocument::SelectedPrinter() const {
  return Printer().Device();
}

bool TPreviewDocument::PrinterInstalled() const {
  return Printer().Installed();
}

void TPreviewDocument::SetPrinterOptions() {
  printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr) {
    return;
  }
  using printing::TDeviceMode;
  TDeviceMode mode = printer->DeviceMode();
  mode.Fields &= ~(TDeviceMode::dmPaperSize | TDeviceMode::dmPaperLength |
                   TDeviceMode::dmPaperWidth | TDeviceMode::dmFormName);
  if (!IsDummyFormName()) {
    mode.Fields |= TDeviceMode::dmFormName;
    mode.SetFormName(FormName());
  }
  mode.Fields |= TDeviceMode::dmPaperSize;
  if (IsPaperCustom()) {
    gdi::TPoint size = ConvertXY(PaperWidth(), PaperHeight(), FUnits, mmLoMetric);
    if (IsPaperRotated()) {
      std::swap(size.X, size.Y);
    }
    mode.Fields |= TDeviceMode::dmPaperWidth | TDeviceMode::dmPaperLength;
    mode.PaperSize = TDeviceMode::kUserDefinedPaper;
    mode.PaperWidth = DeviceModeSize(size.X);
    mode.PaperLength = DeviceModeSize(size.Y);
  } else {
    mode.PaperSize = PaperSizes[PaperType()].ID;
  }
  mode.Fields |= TDeviceMode::dmOrientation;
  mode.Orientation = IsPaperRotated() ? TDeviceMode::kLandscape : TDeviceMode::kPortrait;
  printer->SetDeviceMode(mode);
  ResetPrinterDC();
}

void TPreviewDocument::GetPrinterOptions() {
  const printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr) {
    return;
  }
  const printing::TDeviceMode mode = printer->DeviceMode();
  TPrinterOrientation orientation = Orientation();
  if (mode.Has(printing::TDeviceMode::dmOrientation)) {
    orientation = mode.Orientation == printing::TDeviceMode::kLandscape ? poLandscape : poPortrait;
  }
  const TPaperType paperType =
      mode.Has(printing::TDeviceMode::dmPaperSize) ? FindPaperTypeByID(mode.PaperSize) : pCustom;
  gdi::TPoint size;
  if (paperType == pCustom) {
    const printing::TPrinterMetrics metrics = printer->Metrics();
    size = {ConvertUnits(metrics.PhysicalSize.width(), metrics.PixelsPerInchX, mmPixel, FUnits),
            ConvertUnits(metrics.PhysicalSize.height(), metrics.PixelsPerInchY, mmPixel, FUnits)};
  } else {
    GetPaperTypeSize(paperType, size.X, size.Y, FUnits);
    if (orientation == poLandscape) {
      std::swap(size.X, size.Y);
    }
  }
  SetPaperSizeOrientation(size.X, size.Y, orientation);
  if (mode.Has(printing::TDeviceMode::dmFormName)) {
    FPaper.TakeFormName(mode.FormName);
  }
}

void TPreviewDocument::ResetPrinterDC() {
  // A printer device of the platform layer applies a new device mode the moment it is given and
  // draws every job under it, so its canvas holds no stale settings to refresh. The step stays
  // as the place where printing asks for it.
}

gdi::TRect TPreviewDocument::GetPrinterPageBounds() const {
  const printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr) {
    return PageBounds();
  }
  const printing::TPrinterMetrics metrics = printer->Metrics();
  const auto horizontal = [&](int pixels) {
    return ConvertUnits(pixels, metrics.PixelsPerInchX, mmPixel, FUnits);
  };
  const auto vertical = [&](int pixels) {
    return ConvertUnits(pixels, metrics.PixelsPerInchY, mmPixel, FUnits);
  };
  const std::int32_t left = horizontal(metrics.PhysicalOffset.x());
  const std::int32_t top = vertical(metrics.PhysicalOffset.y());
  return {left, top, left + horizontal(metrics.PrintableSize.width()),
          top + vertical(metrics.PrintableSize.height())};
}

bool TPreviewDocument::GetPrinterPhysicalPageBounds(gdi::TRect& rect) const {
  rect = {};
  const printing::TPrinterDevice* printer = SelectedPrinter();
  if (printer == nullptr) {
    return false;
  }
  const printing::TPrinterMetrics metrics = printer->Metrics();
  const gdi::TPoint sheet =
      FUsePrinterOptions
          ? gdi::TPoint{metrics.PhysicalSize.width(), metrics.PhysicalSize.height()}
          : gdi::TPoint{ConvertUnits(PaperWidth(), metrics.PixelsPerInchX, FUnits, mmPixel),
                        ConvertUnits(PaperHeight(), metrics.PixelsPerInchY, FUnits, mmPixel)};
  const QPoint offset = metrics.PhysicalOffset;
  rect = {-offset.x(), -offset.y(), sheet.X - offset.x(), sheet.Y - offset.y()};
  return true;
}

gdi::TRect TPreviewDocument::PrinterPhysicalPageBounds() const {
  gdi::TRect rect;
  GetPrinterPhysicalPageBounds(rect);
  return rect;
}

}  // namespace quenda::preview
