#pragma once

// TTextWriter: the report's text. It owns the font stack and the choice of a transparent text
// background, and writes lines at a position, centred, right-aligned, in report columns, wrapped
// and as table rows, recording each while the run records. Positions and columns are the page
// geometry's; the fonts, colours and measures are the current canvas's.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/vcl_canvas.h"
#include "print_object/page_geometry.h"
#include "print_object/print_target.h"
#include "print_object/print_types.h"
#include "print_object/print_windows.h"

namespace quenda::print_object {

class TTextWriter {
 public:
  // The Y markers: the next line and the current one.
  static constexpr Single kNextLine = -1.0f;
  static constexpr Single kCurrentLine = -2.0f;
  // A text's alignment in its column.
  static constexpr int kLeftAligned = 0;
  static constexpr int kCentred = 1;
  static constexpr int kRightAligned = 2;

  // `newPage` breaks the page when a text would leave the detail area.
  TTextWriter(const TPrintTarget& target, TPageGeometry& geometry, TPrintWindows& windows,
              std::function<void()> newPage);
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;

  bool Transparent() const { return PrintTransparent; }
  void SetTransparent(bool value) { PrintTransparent = value; }

  // X −1 continues after the previous text, any other negative X is the left margin; Y −1 is
  // the next line and −2 the current one.
  void WriteLine(Single X, Single Y, const QString& text);
  void WriteLineCenter(Single Y, const QString& text);
  void WriteLineRight(Single Y, const QString& text);
  void WriteLineColumn(Word columnNumber, Single Y, const QString& text);
  void WriteLineColumnCenter(Word columnNumber, Single Y, const QString& text);
  void WriteLineColumnRight(Word columnNumber, Single Y, const QString& text);
  // `text` in column `columnNumber` aligned by `alignment`; any other alignment writes nothing.
  void WriteInColumn(Word columnNumber, std::int32_t alignment, Single Y, const QString& text);
  void WriteLineWrap(Single XL, Single XR, Single Y, const QString& text, bool keepY,
                     bool samePage);
  void WriteLineColumnWrap(Word columnNumber, Single Y, const QString& text, bool keepY,
                           bool samePage);
  void WriteLineColumnArray(Single Y, std::span<const std::int32_t> cols,
                            std::span<const std::int32_t> justif, std::span<const QString> strings,
                            bool keepY, bool samePage);

  void SetFontInformation(const QString& name, Word size, gdi::vcl::TFontStyles style);
  void SetFontInfo(const gdi::vcl::TFont& font);
  void SetFontColor(gdi::vcl::TColor color);
  gdi::vcl::TColor GetFontColor();
  void SaveCurrentFont();
  void RestoreCurrentFont();
  QString GetFontName();
  Word GetFontSize();
  gdi::vcl::TFontStyles GetFontStyle();
  std::int32_t GetTextWidth(const QString& text);
  Single GetTextWidthInches(const QString& text);
  Single GetTextWidthMM(const QString& text);

 private:
  std::vector<QString> WrapText(const QString& text, Single XL, Single XR);
  // Writes at `left` device pixels after the tab is put aside, as centred and right-aligned
  // texts are; `inchOffset` moves the position in inches (millimetres for mtMM).
  void WriteLineAtPixel(std::int32_t left, double inchOffset, Single Y, const QString& text);

  const TPrintTarget& FTarget;
  TPageGeometry& FGeometry;
  TPrintWindows& FWindows;
  std::function<void()> FNewPage;

  std::array<std::unique_ptr<gdi::vcl::TFont>, TPageGeometry::kStackDepth> CurrentFonts;
  std::int32_t CurrentFontRecord = 0;
  bool PrintTransparent = false;
};

}  // namespace quenda::print_object
