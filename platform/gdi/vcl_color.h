/*
 * Names the colours and packs system colours and plain RGB values into one signed 32-bit number.
 * The sign tells them apart: ColorToRGB looks a negative value up in its palette, and takes a
 * positive one as the colour itself apart from clDefault. Code that stores a TColor therefore
 * keeps the system colour's name, and its RGB value is worked out only when it is needed.
 */
#pragma once

// TColor: a colour as the programs name it, 0x00BBGGRR, or a negative system colour that stands
// for an entry of the desktop palette.

#include <cstdint>

#include "platform/gdi/gdi_objects.h"

namespace quenda::gdi::vcl {

using TColor = std::int32_t;

// Adds the index to the lowest 32-bit value, so index 15 gives 0x8000000F, which is negative. The
// sum is made in 64 bits to keep it clear of signed overflow, and the index has to stay within 0
// to 255 because ColorToRGB reads back only the low byte.
constexpr TColor SystemColor(std::int32_t index) {
  return static_cast<TColor>(std::int64_t{-0x7FFFFFFF} - 1 + index);
}

// The colour of these red, green and blue intensities.
constexpr TColor RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<TColor>(Rgb(red, green, blue));
}

// The literals read blue, green, red from left to right, the reverse of web notation: clMaroon,
// 0x000080, is red at half intensity.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// This and clDefault are markers above the 24-bit colour range yet still positive, so they equal
// no plain colour and no system colour.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The numbers are positions in the palette table behind ColorToRGB, so the two must stay in step.
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
// Index 25 has no name here, so the numbering jumps from 24 to 26.
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);

// The RGB value a colour paints with: system colours from the desktop palette (the Windows
// defaults), clDefault black, anything else its low three bytes.
TColorRef ColorToRGB(TColor color);

}  // namespace quenda::gdi::vcl
