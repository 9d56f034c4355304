/*
 * Picks the current canvas by precedence; ImagePrinting without an ImageCanvas falls through to
 * the page image, and with no target it throws.
 */
#include "print_object/print_target.h"

#include <stdexcept>

namespace quenda::print_object {

gdi::vcl::TCanvas& TPrintTarget::Canvas() const {
  if (PrinterPage)
    return PrinterPage->Canvas();
  if (ImagePrinting && ImageCanvas != nullptr)
    return *ImageCanvas;
  if (ThePrinter != nullptr)
    return ThePrinter->Canvas();
  throw std::logic_error("The print object has no page to draw on: no print run is open.");
}

}  // namespace quenda::print_object
