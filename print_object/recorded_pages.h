#pragma once

// The recorded document of one print run: its pages in order, each page its commands in
// recording order. Pages and commands are numbered from 1. The document owns its pages, a page
// its commands; nothing is written to disk.

#include <QString>
#include <memory>
#include <span>
#include <vector>

#include "print_object/print_commands.h"

namespace quenda::print_object {

class TMWPageList {
 public:
  TMWPageList() = default;
  TMWPageList(const TMWPageList&) = delete;
  TMWPageList& operator=(const TMWPageList&) = delete;

  void Add(std::unique_ptr<TMWPrintCommand> command);
  // Command `number`; null above Count. A number below 1 raises std::out_of_range.
  const TMWPrintCommand* Get(std::int32_t number) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }

 private:
  std::vector<std::unique_ptr<TMWPrintCommand>> Items;
};

class TMWPages {
 public:
  TMWPages() = default;
  TMWPages(const TMWPages&) = delete;
  TMWPages& operator=(const TMWPages&) = delete;
  ~TMWPages();

  void NewPage();
  // Appends to the current page; without a page the command is dropped.
  void Add(std::unique_ptr<TMWPrintCommand> command);
  // Page `number`; null above Count. A number below 1 raises std::out_of_range.
  TMWPageList* Get(std::int32_t number) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(PageList.size()); }
  std::int32_t CurrentPage() const { return FCurrentPage; }
  void ClearAll();
  // The commands of pages FromPage..ToPage.
  std::int32_t CountCommands() const;

  std::int32_t FromPage() const { return FirstPage; }
  void SetFromPage(std::int32_t value) { FirstPage = value; }
  std::int32_t ToPage() const { return LastPage; }
  void SetToPage(std::int32_t value) { LastPage = value; }

  void StoreLine(Single x, Single y, Single x1, Single y1, Word width);
  // commNewPage starts a page and stores nothing.
  void StoreGeneral(CommandSet command);
  // The command is stored also when the picture cannot be copied, which then raises
  // EGraphicCopyError for the run to report.
  void StoreGraphic(Single x, Single y, Single h, Single w, const TMWPicture& bitmap);
  void StoreDetailArea(Single x, Single x1);
  void StoreFontChange(const QString& name, Word size, TFontStyles style, TColor color);
  void StoreFooterDim(Single x, Single y, Single x1, Single y1, bool boxed, Word width,
                      TColor shading);
  void StoreHeaderDim(Single x, Single y, Single x1, Single y1, bool boxed, Word width,
                      TColor shading);
  void StoreFooterInf(std::int32_t line, Single y, const QString& text, Word alignment,
                      const QString& fontName, Word fontSize, TFontStyles fontStyle,
                      TColor fontColor);
  void StoreHeaderInf(std::int32_t line, Single y, const QString& text, Word alignment,
                      const QString& fontName, Word fontSize, TFontStyles fontStyle,
                      TColor fontColor);
  void StoreLineWidth(Word width);
  void StoreMargins(Single t, Single b, Single l, Single r);
  void StoreOrient(TPrinterOrientation orient);
  void StorePageNumber(Single y, const QString& text, Word alignment, bool totalPage,
                       const QString& fontName, Word fontSize, TFontStyles fontStyle,
                       TColor fontColor);
  void StoreTab(Single inches);
  void StoreSetY(Single y);
  void StoreText(Single x, Single y, const QString& text, TColor brushColor);
  void StoreColumn(Word number, Single position, Single length);
  void StoreFColor(TColor color);
  void StoreBColor(TColor color);
  void StorePColor(TColor color);
  void StoreBStyle(TBrushStyle style);
  void StorePStyle(TPenStyle style);
  void StorePMode(TPenMode mode);
  void StoreMoveTo(Single x, Single y);
  void StoreLineTo(Single x, Single y);
  void StoreEllipse(Single x1, Single y1, Single x2, Single y2);
  void StoreFillRect(Single x1, Single y1, Single x2, Single y2);
  void StoreFrameRect(Single x1, Single y1, Single x2, Single y2);
  void StoreFloodFill(Single x1, Single y1, TColor color, TFillStyle fillStyle);
  void StoreArc(Single x1, Single y1, Single x2, Single y2, Single x3, Single y3, Single x4,
                Single y4);
  void StorePie(Single x1, Single y1, Single x2, Single y2, Single x3, Single y3, Single x4,
                Single y4);
  // ERangeError, and nothing stored, for more than 100 values.
  void StorePolyLine(std::span<const Single> points);
  void StorePolygon(std::span<const Single> points);
  void StoreMeasure(std::int32_t measure);

 private:
  std::vector<std::unique_ptr<TMWPageList>> PageList;
  std::int32_t FCurrentPage = 0;
  std::int32_t FirstPage = 0;
  std::int32_t LastPage = 0;
};

}  // namespace quenda::print_object
