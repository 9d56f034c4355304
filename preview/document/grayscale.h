#pragma once

#include "platform/gdi/vcl_bitmap.h"

namespace quenda::preview {

// Turns the bitmap's pixels grey, at 32 bits per pixel: luminance (30 % red, 59 % green, 11 %
// blue) scaled by the contrast and shifted by the brightness, both -100..100; 0 and 0 give plain
// luminance, brightness 100 white. A transparent bitmap keeps its transparent colour's pixels.
void ConvertBitmapToGrayscale(gdi::vcl::TBitmap& bitmap, int brightness, int contrast);

}  // namespace quenda::preview
