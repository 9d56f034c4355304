/*
 * Builds print commands that hold their own copies of what the caller passes, so a picture or
 * point list may change or go once its command is made.
 */
#include "print_object/print_commands.h"

#include <new>

#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_icon.h"
#include "print_object/print_errors.h"

namespace quenda::print_object {

TColor GreyLevel(Word shade) {
  // The factor is 0x010101, which repeats the low byte in all three colour channels: 0x80 becomes
  // 0x808080. Higher bits are dropped, so 256 gives black.
  return static_cast<TColor>(static_cast<std::int32_t>(shade & 0xFF) * 65793);
}

TFont MakeFont(const QString& name, Word size, TFontStyles style, TColor color) {
  TFont font;
  font.SetName(name);
  font.SetSize(size);
  font.SetStyle(style);
  font.SetColor(color);
  return font;
}

namespace {

// The graphic of `source` copied into a new graphic of the same kind; null for a kind that is
// not copied.
std::unique_ptr<gdi::vcl::TGraphic> CopyOfGraphic(const gdi::vcl::TGraphic* source) {
  // A null source fails both casts and so also returns null.
  if (const auto* bitmap = dynamic_cast<const gdi::vcl::TBitmap*>(source)) {
    auto copy = std::make_unique<gdi::vcl::TBitmap>();
    copy->Assign(*bitmap);
    return copy;
  }
  if (const auto* icon = dynamic_cast<const gdi::vcl::TIcon*>(source)) {
    auto copy = std::make_unique<gdi::vcl::TIcon>();
    copy->SetImage(icon->Image());
    return copy;
  }
  return nullptr;
}

}  // namespace

TMWGraphic::TMWGraphic(Single x, Single y, Single h, Single w)
    : TMWPrintCommand(commGraphic), xTop(x), yTop(y), xHeight(h), yWidth(w) {
  try {
    image = std::make_unique<TMWPicture>();
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Not enough memory for graphic.");
  }
}

void TMWGraphic::CopyPicture(const TMWPicture& source) {
  try {
    image->AutoSize = source.AutoSize;
    image->Stretch = source.Stretch;
    image->Height = source.Height;
    image->Width = source.Width;
    image->Graphic = CopyOfGraphic(source.Graphic.get());
    // A null copy is no error; iType is then left as it was.
    if (image->Graphic)
      iType = 1;
  } catch (const std::exception& error) {
    throw EGraphicCopyError(error.what());
  }
}

TMWPolygon::TMWPolygon(CommandSet kind, std::span<const Single> values) : TMWPrintCommand(kind) {
  // Checked before anything is copied; exactly kMaxValues values still pass.
  if (values.size() > kMaxValues)
    throw ERangeError();
  std::copy(values.begin(), values.end(), Points.begin());
  // Counts single numbers, not coordinate pairs.
  Num = static_cast<std::int32_t>(values.size());
}

}  // namespace quenda::print_object
