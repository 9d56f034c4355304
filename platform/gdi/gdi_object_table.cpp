/*
 * Keeps created drawing objects by number and resolves stock handles against one constant array
 * shared by all tables. Find does the lookup for both kinds, telling them apart by the handle's
 * high bit, and Get turns its null answer into an error.
 */
#include "platform/gdi/gdi_object_table.h"

#include <array>
#include <string>

#include "platform/gdi/gdi_error.h"

namespace quenda::gdi {
namespace {

TLogFont StockFont(std::int32_t height, std::int32_t weight, const char* face) {
  TLogFont font;
  font.Height = height;
  font.Weight = weight;
  font.FaceName = QString::fromLatin1(face);
  return font;
}

// The position in the array is the stock number, so entries must keep their order and the gap at 9
// needs its placeholder.
const std::array<TGdiObject, 20>& StockObjects() {
  static const std::array<TGdiObject, 20> objects = {
      TLogBrush{TBrushStyle::Solid, Rgb(255, 255, 255), {}},
      TLogBrush{TBrushStyle::Solid, Rgb(192, 192, 192), {}},
      TLogBrush{TBrushStyle::Solid, Rgb(128, 128, 128), {}},
      TLogBrush{TBrushStyle::Solid, Rgb(64, 64, 64), {}},
      TLogBrush{TBrushStyle::Solid, Rgb(0, 0, 0), {}},
      TLogBrush{TBrushStyle::Null, 0, {}},
      TLogPen{pen_style::Solid, {}, Rgb(255, 255, 255)},
      TLogPen{pen_style::Solid, {}, Rgb(0, 0, 0)},
      TLogPen{pen_style::Null, {}, 0},
      std::monostate{},  // 9 is no stock object
      StockFont(12, kFwNormal, "Courier New"),
      StockFont(12, kFwNormal, "Courier New"),
      StockFont(13, kFwNormal, "MS Sans Serif"),
      StockFont(16, kFwBold, "System"),
      StockFont(16, kFwBold, "System"),
      std::monostate{},
      StockFont(15, kFwNormal, "Courier New"),
      StockFont(-11, kFwNormal, "MS Shell Dlg"),
      TLogBrush{TBrushStyle::Solid, Rgb(255, 255, 255), {}},
      TLogPen{pen_style::Solid, {}, Rgb(0, 0, 0)},
  };
  return objects;
}

const TGdiObject* FindStock(std::uint32_t index) {
  // Number 9 is excluded by hand because its placeholder looks just like the default palette at
  // 15.
  if (index >= StockObjects().size() || index == 9)
    return nullptr;
  return &StockObjects()[index];
}

}  // namespace

TGdiObjectKind KindOf(const TGdiObject& object) {
  // The numbers are positions in the TGdiObject variant; reordering its alternatives means
  // changing these cases too.
  switch (object.index()) {
    case 1:
    case 2:
      return TGdiObjectKind::Pen;
    case 3:
    case 4:
      return TGdiObjectKind::Brush;
    case 5:
      return TGdiObjectKind::Font;
    default:
      return TGdiObjectKind::Palette;
  }
}

const TGdiObject& StockObject(TStockObject which) {
  const TGdiObject* object = FindStock(static_cast<std::uint32_t>(which));
  if (object == nullptr) {
    throw TGdiError("There is no stock object " +
                    std::to_string(static_cast<std::uint32_t>(which)));
  }
  return *object;
}

TGdiHandle TGdiObjectTable::Add(TGdiObject object) {
  // Handle 0 means no object, and the high bit belongs to stock handles. After 0x7FFFFFFF the
  // counter wraps to 0, which this loop steps over, along with handles still in use.
  while (FObjects.contains(FNext) || FNext == 0)
    FNext = (FNext + 1) & ~kStockHandleBit;
  const std::uint32_t handle = FNext;
  FObjects.emplace(handle, std::move(object));
  FNext = (FNext + 1) & ~kStockHandleBit;
  return TGdiHandle{handle};
}

// A pointer into the map stays valid while other objects are added, but not once its own handle is
// removed. Handle 0x80000007 leads to stock object 7, the black pen.
const TGdiObject* TGdiObjectTable::Find(TGdiHandle handle) const {
  const auto value = static_cast<std::uint32_t>(handle);
  if (IsStockHandle(handle))
    return FindStock(value & ~kStockHandleBit);
  const auto it = FObjects.find(value);
  return it == FObjects.end() ? nullptr : &it->second;
}

const TGdiObject& TGdiObjectTable::Get(TGdiHandle handle) const {
  const TGdiObject* object = Find(handle);
  if (object == nullptr) {
    throw TGdiError("Unknown GDI object handle " +
                    std::to_string(static_cast<std::uint32_t>(handle)));
  }
  return *object;
}

bool TGdiObjectTable::Remove(TGdiHandle handle) {
  if (IsStockHandle(handle))
    return false;
  return FObjects.erase(static_cast<std::uint32_t>(handle)) > 0;
}

}  // namespace quenda::gdi
