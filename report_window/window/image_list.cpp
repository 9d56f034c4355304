#include "report_window/window/image_list.h"

#include <array>

// Resources of a static library are registered by hand; the macro must stand outside namespaces.
static void InitImageListResources() {
  Q_INIT_RESOURCE(image_list);
}

namespace quenda::report_window {
namespace {

// Which icon of the bundled set (icons/README.md) takes each place.
constexpr std::array<const char*, kImageListCount> kIconFiles = {
    "document-open",              // 0 Open
    "document-save",              // 1 Save
    "x-office-document",          // 2 PDF
    "document-page-setup",        // 3 Page Setup
    "view-fullscreen",            // 4 Printable Area
    "document-print",             // 5 Print
    "printer-printing",           // 6 Direct Print
    "zoom-out",                   // 7 Zoom Out
    "zoom-in",                    // 8 Zoom In
    "go-first",                   // 9 First Page
    "go-previous",                // 10 Prior Page
    "go-next",                    // 11 Next Page
    "go-last",                    // 12 Last Page
    "go-top",                     // 13 Make this page the first page
    "go-up",                      // 14 Move this page up
    "go-down",                    // 15 Move this page down
    "go-bottom",                  // 16 Make this page the last page
    "document-new",               // 17 Add a page
    "list-add",                   // 18 Add a page after this page
    "insert-object",              // 19 Add a page before this page
    "edit-delete",                // 20 Delete this page
    "accessories-calculator",     // 21 Units
    "applications-graphics",      // 22 Grayscale on: back to colour
    "preferences-desktop-theme",  // 23 Grayscale off: to grey
    "system-search",              // 24 Zoom
    "zoom-original",              // 25 Actual Size
    "object-flip-horizontal",     // 26 Page Width
    "object-flip-vertical",       // 27 Page Height
    "zoom-fit-best",              // 28 Whole Page
    "format-indent-more",         // 29 Enlarge Thumbnail Size
    "format-indent-less",         // 30 Reduce Thumbnail Size
    "format-justify-left",        // 31 Arrange on Left
    "format-justify-center",      // 32 Arrange on Top
    "user-trash",                 // 33 Delete All, Clear
    "insert-image",               // 34 Add random shapes to this page
    "edit-find-replace",          // 35 Replace this page with random shapes
    "edit-select-all",            // 36 Multi Select
    "starred",                    // 37 Hot Track
    "window-new",                 // 38 Add Pages
    "printer",                    // 39 Printer Setup
    "image-x-generic",            // 40 TIFF
    "document-save-as",           // 41 Export this page...
    "edit-copy",                  // 42 Copy to clipboard
};

}  // namespace

QIcon ImageList(int index) {
  if (index < 0 || index >= kImageListCount) {
    return {};
  }
  static const bool registered = (InitImageListResources(), true);
  Q_UNUSED(registered);
  return QIcon(QString(":/report_window/icons/%1.png").arg(kIconFiles[index]));
}

}  // namespace quenda::report_window
