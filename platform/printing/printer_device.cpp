/*
 * Finds a form by name among those the device lists.
 */
#include "platform/printing/printer_device.h"

namespace quenda::printing {

bool TPrinterDevice::GetForm(const QString& name, TPrinterForm& form) const {
  for (const TPrinterForm& candidate : Forms()) {
    if (candidate.Name.compare(name, Qt::CaseInsensitive) == 0) {
      // Written only on a match; otherwise the caller's form is unchanged.
      form = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace quenda::printing
