/*
 * Records a widget's own painting into a new metafile by rendering it through a paint device laid
 * over the metafile canvas's device context, at the resolution that context reports.
 */
#include "preview/view/win_control_image.h"

#include "platform/emf/metafile_canvas.h"
#include "platform/gdi/dc_paint_device.h"

namespace quenda::preview {

std::unique_ptr<emf::TMetafile> CreateWinControlImage(QWidget& winControl) {
  auto metafile = std::make_unique<emf::TMetafile>();
  metafile->SetWidth(winControl.width());
  metafile->SetHeight(winControl.height());
  {
    // The inner block destroys the canvas before the metafile is returned, which is when a
    // metafile canvas hands over its recording.
    emf::TMetafileCanvas canvas(*metafile);
    canvas.Lock();
    gdi::TDeviceContext& dc = canvas.RequiredHandle();
    const int dpiX = dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsX);
    const int dpiY = dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsY);
    gdi::TDcPaintDevice device(dc, winControl.size(), dpiX, dpiY);
    winControl.render(&device, QPoint(0, 0), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
    canvas.Unlock();
  }
  return metafile;
}

}  // namespace quenda::preview
