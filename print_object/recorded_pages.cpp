/*
 * Builds and reads the recorded document of a print run. Most Store methods wrap their arguments
 * in a command object and pass it to Add, which appends it to the newest page; StoreGeneral can
 * open a page instead. A page must be opened before commands are stored. Readers fetch pages and
 * commands by number through Get, and set the page range before asking CountCommands for its
 * total.
 */
#include "print_object/recorded_pages.h"

#include <stdexcept>
#include <string>

namespace quenda::print_object {
namespace {

// Shared lookup for pages and commands. In a list of 3, number 3 reads index 2, number 4 gives
// null, and number 0 throws with index -1 in its message. The caller gets a plain pointer; the
// list keeps ownership.
template <class List>
auto* ItemAt(const List& list, std::int32_t number) {
  if (number < 1)
    throw std::out_of_range("List index out of bounds (" + std::to_string(number - 1) + ")");
  // The cast to an unsigned type is sound only because numbers below 1 were refused above.
  return static_cast<std::size_t>(number) > list.size()
             ? nullptr
             : list[static_cast<std::size_t>(number - 1)].get();
}

}  // namespace

// Takes ownership. Growth of the vector moves the owning pointers, not the commands, so pointers
// from Get stay valid.
void TMWPageList::Add(std::unique_ptr<TMWPrintCommand> command) {
  Items.push_back(std::move(command));
}

const TMWPrintCommand* TMWPageList::Get(std::int32_t number) const {
  return ItemAt(Items, number);
}

// Resets each page explicitly, so the order of destruction does not depend on how the vector
// destroys its elements.
TMWPages::~TMWPages() {
  // First page to last, as the pages were made.
  for (auto& page : PageList)
    page.reset();
}

// FCurrentPage counts up with PageList, so it is both the number of the last page and the page
// count. The first call makes it 1.
void TMWPages::NewPage() {
  ++FCurrentPage;
  PageList.push_back(std::make_unique<TMWPageList>());
}

void TMWPages::Add(std::unique_ptr<TMWPrintCommand> command) {
  if (FCurrentPage == 0)
    return;
  // Page numbers start at 1 and the vector at 0: while page 3 is current, commands go to index 2.
  PageList[static_cast<std::size_t>(FCurrentPage - 1)]->Add(std::move(command));
}

// The method is const, yet the page it returns can be changed, and the document still owns it. The
// pointer is dead after ClearAll.
TMWPageList* TMWPages::Get(std::int32_t number) const {
  return ItemAt(PageList, number);
}

void TMWPages::ClearAll() {
  // Frees the pages from last to first, the reverse of the destructor's order.
  while (!PageList.empty())
    PageList.pop_back();
  // Back to the state of a new document: commands are dropped until NewPage runs again, and the
  // page range must be set anew.
  FCurrentPage = 0;
  FirstPage = 0;
  LastPage = 0;
}

// Both ends of the range are counted: for pages 2 to 3 holding 4 and 6 commands the result is 10.
// The range must start at 1 or more, since the initial 0 to 0 makes Get throw. A start beyond the
// end gives 0.
std::int32_t TMWPages::CountCommands() const {
  std::int32_t count = 0;
  for (std::int32_t page = FirstPage; page <= LastPage; ++page) {
    // Pages past the end of the document come back null and add nothing, so ToPage may exceed
    // Count.
    if (const TMWPageList* list = Get(page))
      count += list->Count();
  }
  return count;
}

// Coordinates are stored as given, here and in the other Store methods. Replay expects inches, so
// the caller must convert first.
void TMWPages::StoreLine(Single x, Single y, Single x1, Single y1, Word width) {
  Add(std::make_unique<TMWLine>(x, y, x1, y1, width));
}

void TMWPages::StoreGeneral(CommandSet command) {
  if (command == commNewPage) {
    NewPage();
    return;
  }
  // Commands without operands need no class of their own; the base class carries just the command
  // code.
  Add(std::make_unique<TMWPrintCommand>(command));
}

void TMWPages::StoreGraphic(Single x, Single y, Single h, Single w, const TMWPicture& bitmap) {
  auto command = std::make_unique<TMWGraphic>(x, y, h, w);
  TMWGraphic& graphic = *command;
  // Stored before the copy, so a picture that cannot be copied still holds its place.
  Add(std::move(command));
  graphic.CopyPicture(bitmap);
}

void TMWPages::StoreDetailArea(Single x, Single x1) {
  Add(std::make_unique<TMWDetail>(x, x1));
}

// Name, size, style and colour are packed into one font value by MakeFont, as in the header,
// footer and page number methods, so each such command carries its complete font.
void TMWPages::StoreFontChange(const QString& name, Word size, TFontStyles style, TColor color) {
  Add(std::make_unique<TMWFont>(MakeFont(name, size, style, color)));
}

void TMWPages::StoreFooterDim(Single x, Single y, Single x1, Single y1, bool boxed, Word width,
                              TColor shading) {
  Add(std::make_unique<TMWFooterDim>(x, y, x1, y1, boxed, width, shading));
}

void TMWPages::StoreHeaderDim(Single x, Single y, Single x1, Single y1, bool boxed, Word width,
                              TColor shading) {
  Add(std::make_unique<TMWHeaderDim>(x, y, x1, y1, boxed, width, shading));
}

void TMWPages::StoreFooterInf(std::int32_t line, Single y, const QString& text, Word alignment,
                              const QString& fontName, Word fontSize, TFontStyles fontStyle,
                              TColor fontColor) {
  Add(std::make_unique<TMWFooterInf>(line, y, text, alignment,
                                     MakeFont(fontName, fontSize, fontStyle, fontColor)));
}

void TMWPages::StoreHeaderInf(std::int32_t line, Single y, const QString& text, Word alignment,
                              const QString& fontName, Word fontSize, TFontStyles fontStyle,
                              TColor fontColor) {
  Add(std::make_unique<TMWHeaderInf>(line, y, text, alignment,
                                     MakeFont(fontName, fontSize, fontStyle, fontColor)));
}

void TMWPages::StoreLineWidth(Word width) {
  Add(std::make_unique<TMWLineWidth>(width));
}

void TMWPages::StoreMargins(Single t, Single b, Single l, Single r) {
  Add(std::make_unique<TMWMargins>(t, b, l, r));
}

void TMWPages::StoreOrient(TPrinterOrientation orient) {
  Add(std::make_unique<TMWOrient>(orient));
}

void TMWPages::StorePageNumber(Single y, const QString& text, Word alignment, bool totalPage,
                               const QString& fontName, Word fontSize, TFontStyles fontStyle,
                               TColor fontColor) {
  // The constructor takes totalPage last, after the font, although it precedes the font arguments
  // in this method.
  Add(std::make_unique<TMWPageNumber>(
      y, text, alignment, MakeFont(fontName, fontSize, fontStyle, fontColor), totalPage));
}

void TMWPages::StoreTab(Single inches) {
  Add(std::make_unique<TMWTab>(inches));
}

void TMWPages::StoreSetY(Single y) {
  Add(std::make_unique<TMWSetY>(y));
}

void TMWPages::StoreText(Single x, Single y, const QString& text, TColor brushColor) {
  Add(std::make_unique<TMWText>(x, y, text, brushColor));
}

void TMWPages::StoreColumn(Word number, Single position, Single length) {
  Add(std::make_unique<TMWColumn>(number, position, length));
}

void TMWPages::StoreFColor(TColor color) {
  Add(std::make_unique<TMWFColor>(color));
}

void TMWPages::StoreBColor(TColor color) {
  Add(std::make_unique<TMWBColor>(color));
}

void TMWPages::StorePColor(TColor color) {
  Add(std::make_unique<TMWPColor>(color));
}

void TMWPages::StoreBStyle(TBrushStyle style) {
  Add(std::make_unique<TMWBrushStyle>(style));
}

void TMWPages::StorePStyle(TPenStyle style) {
  Add(std::make_unique<TMWPStyle>(style));
}

void TMWPages::StorePMode(TPenMode mode) {
  Add(std::make_unique<TMWPMode>(mode));
}

// Moving and drawing share one class, and only the command code tells them apart, so the code
// passed here decides what is replayed.
void TMWPages::StoreMoveTo(Single x, Single y) {
  Add(std::make_unique<TMWGraphicPoint>(commMoveTo, TMWPoint{x, y}));
}

void TMWPages::StoreLineTo(Single x, Single y) {
  Add(std::make_unique<TMWGraphicPoint>(commLineTo, TMWPoint{x, y}));
}

void TMWPages::StoreEllipse(Single x1, Single y1, Single x2, Single y2) {
  Add(std::make_unique<TMWEllipse>(TMWPoint{x1, y1}, TMWPoint{x2, y2}));
}

void TMWPages::StoreFillRect(Single x1, Single y1, Single x2, Single y2) {
  Add(std::make_unique<TMWFillRect>(TMWPoint{x1, y1}, TMWPoint{x2, y2}));
}

void TMWPages::StoreFrameRect(Single x1, Single y1, Single x2, Single y2) {
  Add(std::make_unique<TMWFrameRect>(TMWPoint{x1, y1}, TMWPoint{x2, y2}));
}

void TMWPages::StoreFloodFill(Single x1, Single y1, TColor color, TFillStyle fillStyle) {
  Add(std::make_unique<TMWFloodFill>(x1, y1, color, fillStyle));
}

// An arc and a pie hold the same four points in the same order and differ only in their command
// code.
void TMWPages::StoreArc(Single x1, Single y1, Single x2, Single y2, Single x3, Single y3, Single x4,
                        Single y4) {
  Add(std::make_unique<TMWPieArc>(commArc, TMWPoint{x1, y1}, TMWPoint{x2, y2}, TMWPoint{x3, y3},
                                  TMWPoint{x4, y4}));
}

void TMWPages::StorePie(Single x1, Single y1, Single x2, Single y2, Single x3, Single y3, Single x4,
                        Single y4) {
  Add(std::make_unique<TMWPieArc>(commPie, TMWPoint{x1, y1}, TMWPoint{x2, y2}, TMWPoint{x3, y3},
                                  TMWPoint{x4, y4}));
}

// The command is constructed before Add is called, so an exception from its constructor leaves the
// page as it was. StorePolygon works the same way with its own code.
void TMWPages::StorePolyLine(std::span<const Single> points) {
  Add(std::make_unique<TMWPolygon>(commPolyLine, points));
}

void TMWPages::StorePolygon(std::span<const Single> points) {
  Add(std::make_unique<TMWPolygon>(commPolygon, points));
}

// Takes a plain integer and does not check it against MeasureType.
void TMWPages::StoreMeasure(std::int32_t measure) {
  Add(std::make_unique<TMWMeasure>(measure));
}

}  // namespace quenda::print_object
