#pragma once

// The small graphic routines that the document's drawing and printing share: any picture
// stretched into a rectangle, a bitmap drawn from its device-independent bits, a metafile drawn
// smoothly, and a picture drawn in grey.

#include "platform/emf/metafile.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/gdi/vcl_graphic.h"

namespace quenda::preview {

// `rect` is in the canvas's logical coordinates. Bitmaps go through DrawBitmapAsDIB, metafiles
// through SmoothDraw, icons draw themselves with their transparency, and any other picture is
// first painted onto a white bitmap of its own size.
void StretchDrawGraphic(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
                        const gdi::vcl::TGraphic& graphic);

// The whole bitmap stretched onto `rect` by deleting scan lines (colours stay exact), copied
// as it is.
void DrawBitmapAsDIB(gdi::TDeviceContext& dc, const gdi::vcl::TBitmap& bitmap,
                     const gdi::TRect& rect);

// The metafile through the program's smooth drawing (gdiPlus()).
void SmoothDraw(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect, const emf::TMetafile& metafile);

// The picture painted onto a white bitmap of its own size, turned grey (brightness and contrast
// -100..100) and stretched onto `rect`.
void StretchDrawGrayscale(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
                          const gdi::vcl::TGraphic& graphic, int brightness, int contrast);

}  // namespace quenda::preview
