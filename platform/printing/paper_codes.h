#pragma once

#include <QPageSize>
#include <vector>

#include "platform/printing/device_mode.h"
#include "platform/printing/printer_device.h"

namespace quenda::printing {

// Printer paper codes are the Windows paper identifiers; Qt keeps the table that maps them to
// its page sizes, and both printer kinds use it, so a code means the same paper everywhere.

// The paper a device mode asks for: the flagged form among `forms`, else the flagged paper code
// (a user-defined size from its width and length), else `fallback`.
QPageSize PageSizeOf(const TDeviceMode& mode, const std::vector<TPrinterForm>& forms,
                     const QPageSize& fallback);

// Writes the paper code, the size of a user-defined paper and the form name of `size` into
// `mode`, with their flags.
void DescribePageSize(const QPageSize& size, TDeviceMode& mode);

// A page size as a form: its name, and its size and printable area (the whole sheet) in
// thousandths of a millimetre.
TPrinterForm FormOf(const QPageSize& size);

}  // namespace quenda::printing
