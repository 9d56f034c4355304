/*
 * Puts the page's metafile bytes under two type names and a rendered bitmap into new MIME data,
 * which the caller owns until handing it over.
 */
#include "report_window/window/page_clipboard.h"

#include <QMimeData>

#include "platform/emf/metafile.h"
#include "preview/document/gdi_plus_subset.h"

namespace quenda::report_window {

QMimeData* PageMimeData(const emf::TMetafile& page, const QColor& paper) {
  auto* data = new QMimeData;
  data->setData(kEmfMimeType, page.Bytes());
  data->setData("image/x-emf", page.Bytes());
  data->setImageData(preview::gdiPlus().CreateBitmap(page, paper));
  return data;
}

}  // namespace quenda::report_window
