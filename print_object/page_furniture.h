#pragma once

// TPageFurniture: what every page carries besides its detail lines. It owns the header and
// footer lines with their boxes and the page number's settings, writes them as each page is
// closed, and writes the page number again with each page's own number when a recorded page is
// replayed. It writes through the text and graphics parts, so the furniture is recorded and
// replayed as any other text or box.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/gdi/vcl_canvas.h"
#include "platform/printing/printer.h"
#include "print_object/graphics_painter.h"
#include "print_object/page_geometry.h"
#include "print_object/print_target.h"
#include "print_object/print_types.h"
#include "print_object/print_windows.h"
#include "print_object/recorded_pages.h"
#include "print_object/text_writer.h"

namespace quenda::print_object {

// One header or footer line; an empty text is no line. Position in the caller's unit as given.
struct THeaderFooterLine {
  QString Text;
  Single YPosition = 0;
  Word Alignment = 0;
  std::unique_ptr<gdi::vcl::TFont> Font;
};

// The header or footer area and its box, corners in the caller's unit as given. A shade not
// above 0 (black or a system colour) leaves the box unfilled.
struct TAreaCoordinates {
  Single XTop = 0;
  Single YTop = 0;
  Single XBottom = 0;
  Single YBottom = 0;
  bool Boxed = false;
  gdi::vcl::TColor Shading = 0;
  Word LineWidth = 0;
};

// The page number: a format with one integer placeholder ("Page %d"); empty is no number.
struct TPageNumberRecord {
  Single YPosition = 0;
  QString Text;
  Word Alignment = 0;
  std::unique_ptr<gdi::vcl::TFont> Font;
  bool ShowTotalPages = true;
};

class TPageFurniture {
 public:
  static constexpr int kAreaLines = 10;
  static constexpr int kMaxAreaText = 240;

  enum class TArea { Header, Footer };

  TPageFurniture(const TPrintTarget& target, TPageGeometry& geometry, TTextWriter& text,
                 TGraphicsPainter& graphics, printing::TPrinter& printer, TPrintWindows& windows);
  TPageFurniture(const TPageFurniture&) = delete;
  TPageFurniture& operator=(const TPageFurniture&) = delete;

  bool PrintPageNumbers() const { return PageNumbering; }
  void SetPrintPageNumbers(bool value) { PageNumbering = value; }
  bool GetShowTotalPages() const { return PageNumber.ShowTotalPages; }
  void SetShowTotalPages(bool value) { PageNumber.ShowTotalPages = value; }

  // Line 1..kAreaLines of `area`, recorded while the run records.
  void SetAreaLine(TArea area, std::int32_t Line, Single YPosition, const QString& Text,
                   Word Alignment, const gdi::vcl::TFont& Font);
  void SetHeaderInformation(std::int32_t Line, Single YPosition, const QString& Text,
                            Word Alignment, const QString& FontName, Word FontSize,
                            gdi::vcl::TFontStyles FontStyle);
  void SetFooterInformation(std::int32_t Line, Single YPosition, const QString& Text,
                            Word Alignment, const QString& FontName, Word FontSize,
                            gdi::vcl::TFontStyles FontStyle);
  void SetHeaderInfo(std::int32_t Line, Single YPosition, const QString& Text, Word Alignment,
                     const gdi::vcl::TFont& Font);
  void SetFooterInfo(std::int32_t Line, Single YPosition, const QString& Text, Word Alignment,
                     const gdi::vcl::TFont& Font);
  // The box of `area`; recorded only when `record` and the run records.
  void SetAreaDimensions(TArea area, const TAreaCoordinates& coordinates, bool record);
  void SetHeaderDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                           Word LineWidth, Word Shading);
  void SetFooterDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                           Word LineWidth, Word Shading);
  void SetHeaderDim(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                    Word LineWidth, gdi::vcl::TColor Shading);
  void SetFooterDim(Single XTop, Single YTop, Single XBottom, Single YBottom, bool Boxed,
                    Word LineWidth, gdi::vcl::TColor Shading);
  void SetPageNumberInformation(Single YPosition, const QString& Text, Word Alignment,
                                bool IncludeTotal, const QString& FontName, Word FontSize,
                                gdi::vcl::TFontStyles FontStyle);
  void SetPageNumberInfo(Single YPosition, const QString& Text, Word Alignment, bool IncludeTotal,
                         const gdi::vcl::TFont& Font);
  // A new run starts without header, footer, boxes or page number text.
  void ClearForRun();
  // Forgets the texts and fonts, as a run ends.
  void ClearAreas();

  void WriteHeader();
  void WriteFooter();
  void WritePageNumber();
  // Writes what closes a page: header, footer and page number.
  void WritePageFurniture();
  std::int32_t GetPageNumber();
  std::int32_t CurrentPageNumber();
  // Replays the page-number sequence starting at command `index`; answers the index of its
  // text command.
  std::int32_t ReplayPageNumber(const TMWPageList& page, std::int32_t index,
                                std::int32_t pageNumber);

 private:
  // A font named by the caller in the canvas's current colour.
  gdi::vcl::TFont CanvasColouredFont(const QString& name, Word size,
                                     gdi::vcl::TFontStyles style) const;
  void WriteArea(TArea area);
  void SetPageNumberSettings(Single YPosition, const QString& Text, Word Alignment,
                             bool IncludeTotal, const gdi::vcl::TFont& Font);
  // The page number's text for `page`, the total appended when asked.
  QString PageNumberText(std::int32_t page) const;

  const TPrintTarget& FTarget;
  TPageGeometry& FGeometry;
  TTextWriter& FText;
  TGraphicsPainter& FGraphics;
  printing::TPrinter& FPrinter;
  TPrintWindows& FWindows;

  std::array<THeaderFooterLine, kAreaLines> Header;
  std::array<THeaderFooterLine, kAreaLines> Footer;
  TAreaCoordinates HeaderCoordinates;
  TAreaCoordinates FooterCoordinates;
  TPageNumberRecord PageNumber;
  bool PageNumbering = false;
};

}  // namespace quenda::print_object
