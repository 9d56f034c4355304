#pragma once

#include "platform/gdi/painter_dc.h"
#include "platform/printing/printer_device.h"

namespace quenda::printing {

// A printer's geometry as a device context reports it: printer pixels from the printable area's
// corner, the printable area in millimetres, the sheet and its printing offset.
gdi::TDeviceMetrics PrinterDeviceMetrics(const TPrinterMetrics& metrics);

}  // namespace quenda::printing
