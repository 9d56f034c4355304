#pragma once

// TFont: a font by name, size in points, style and colour. The height in pixels is what it keeps;
// the size in points goes through PixelsPerInch, which a scaled canvas sets so that points come
// out right in its logical units.

#include <QString>
#include <cstdint>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/vcl_color.h"
#include "platform/gdi/vcl_graphics_object.h"

namespace quenda::gdi::vcl {

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TFontStyle.
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (const TFontStyle s : styles)
      FBits |= Bit(s);
  }
  constexpr bool Contains(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
  constexpr TFontStyles& Include(TFontStyle s) {
    FBits |= Bit(s);
    return *this;
  }
  constexpr TFontStyles& Exclude(TFontStyle s) {
    FBits &= static_cast<std::uint8_t>(~Bit(s));
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  static constexpr std::uint8_t Bit(TFontStyle s) { return static_cast<std::uint8_t>(1u << s); }
  std::uint8_t FBits = 0;
};

inline constexpr std::int32_t kScreenPixelsPerInch = 96;

class TFont : public TGraphicsObject {
 public:
  TFont() = default;
  TFont(const TFont& other) : TGraphicsObject() { Assign(other); }
  TFont& operator=(const TFont& other) {
    Assign(other);
    return *this;
  }

  const QString& Name() const { return FName; }
  void SetName(const QString& value);
  // Points: -Height * 72 / PixelsPerInch, rounded.
  std::int32_t Size() const;
  void SetSize(std::int32_t value);
  // Pixels; negative: the character height, as GDI takes it.
  std::int32_t Height() const { return FHeight; }
  void SetHeight(std::int32_t value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // Tenths of a degree, counter-clockwise.
  std::int32_t Orientation() const { return FOrientation; }
  void SetOrientation(std::int32_t value);
  // Changing it keeps the height, so the size in points changes.
  std::int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(std::int32_t value);
  // Copies everything but PixelsPerInch, keeping the size in points as the source has it.
  void Assign(const TFont& source);

  TLogFont LogFont() const;

 private:
  QString FName = QStringLiteral("Tahoma");
  std::int32_t FHeight = -11;  // 8 points at 96 pixels per inch
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  std::int32_t FOrientation = 0;
  std::int32_t FPixelsPerInch = kScreenPixelsPerInch;
};

}  // namespace quenda::gdi::vcl
