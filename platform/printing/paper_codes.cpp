/*
 * Translates between device-mode records, Qt page sizes and printer forms. PageSizeOf reads a
 * record and DescribePageSize writes one, while FormOf makes a form from a page size. Qt sizes are
 * handled in millimetres, records hold tenths and forms hold thousandths, so each crossing scales.
 */
#include "platform/printing/paper_codes.h"

#include <cmath>

namespace quenda::printing {
namespace {

// ExactMatch keeps the given size instead of snapping to a standard one close to it.
QPageSize FromThousandthsOfMillimetre(const QSize& size, const QString& name) {
  return QPageSize(QSizeF(size.width() / 1000.0, size.height() / 1000.0), QPageSize::Millimeter,
                   name, QPageSize::ExactMatch);
}

}  // namespace

QPageSize PageSizeOf(const TDeviceMode& mode, const std::vector<TPrinterForm>& forms,
                     const QPageSize& fallback) {
  // A flagged form that the list lacks is no error: the paper code is tried next.
  if (mode.Has(TDeviceMode::dmFormName)) {
    for (const TPrinterForm& form : forms) {
      if (form.Name.compare(mode.FormName, Qt::CaseInsensitive) == 0) {
        return FromThousandthsOfMillimetre(form.Size, form.Name);
      }
    }
  }
  if (mode.Has(TDeviceMode::dmPaperSize)) {
    if (mode.PaperSize == TDeviceMode::kUserDefinedPaper) {
      // Without both measures positive, a user-defined size ends at `fallback`.
      if (mode.PaperWidth > 0 && mode.PaperLength > 0) {
        return QPageSize(QSizeF(mode.PaperWidth / 10.0, mode.PaperLength / 10.0),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
      }
    } else if (const QPageSize::PageSizeId id = QPageSize::id(mode.PaperSize);
               id != QPageSize::Custom) {
      return QPageSize(id);
    }
  }
  return fallback;
}

void DescribePageSize(const QPageSize& size, TDeviceMode& mode) {
  mode.Fields |= TDeviceMode::dmPaperSize | TDeviceMode::dmFormName;
  mode.SetFormName(size.name());
  const int code = size.windowsId();
  // A size without a usable paper code is written by its measures: 100 x 150 mm gives code 256,
  // width 1000 and length 1500.
  if (size.id() == QPageSize::Custom || code <= 0) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    mode.PaperSize = TDeviceMode::kUserDefinedPaper;
    mode.PaperWidth = static_cast<std::int16_t>(std::lround(mm.width() * 10));
    mode.PaperLength = static_cast<std::int16_t>(std::lround(mm.height() * 10));
    mode.Fields |= TDeviceMode::dmPaperWidth | TDeviceMode::dmPaperLength;
  } else {
    mode.PaperSize = static_cast<std::int16_t>(code);
  }
}

TPrinterForm FormOf(const QPageSize& size) {
  const QSizeF mm = size.size(QPageSize::Millimeter);
  // Rounded, because a product just below a whole number would lose a unit if cut.
  const QSize thousandths(static_cast<int>(std::lround(mm.width() * 1000)),
                          static_cast<int>(std::lround(mm.height() * 1000)));
  return {size.name(), thousandths, QRect(QPoint(0, 0), thousandths)};
}

}  // namespace quenda::printing
