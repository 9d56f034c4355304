#pragma once

// The pens, brushes and fonts a device context has created, by handle, with the stock objects
// every device context has.

#include <cstdint>
#include <unordered_map>
#include <variant>

#include "platform/gdi/gdi_objects.h"

namespace quenda::gdi {

struct TDibPatternBrush {
  TDib Pattern;

  friend bool operator==(const TDibPatternBrush&, const TDibPatternBrush&) = default;
};

// std::monostate stands for the default palette, the one stock object that is none of the rest.
using TGdiObject =
    std::variant<std::monostate, TLogPen, TExtLogPen, TLogBrush, TDibPatternBrush, TLogFont>;

enum class TGdiObjectKind { Palette, Pen, Brush, Font };

TGdiObjectKind KindOf(const TGdiObject& object);

// What the stock object of that number is; TGdiError for a number that is none.
const TGdiObject& StockObject(TStockObject which);

class TGdiObjectTable {
 public:
  TGdiHandle Add(TGdiObject object);
  // The object behind a handle, stock handles included; TGdiError when there is none.
  const TGdiObject& Get(TGdiHandle handle) const;
  // The same without an error: nullptr when there is no such object.
  const TGdiObject* Find(TGdiHandle handle) const;
  // False for stock and unknown handles.
  bool Remove(TGdiHandle handle);

 private:
  std::unordered_map<std::uint32_t, TGdiObject> FObjects;
  std::uint32_t FNext = 1;
};

}  // namespace quenda::gdi
