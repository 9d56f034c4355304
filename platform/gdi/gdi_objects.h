#pragma once

// The numeric vocabulary of GDI: every code below has the value Windows gives it, because EMF
// records carry these numbers as they are and files written elsewhere must read back the same.

#include <QString>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/geometry.h"

namespace quenda::gdi {

// 0x00BBGGRR, red in the low byte.
using TColorRef = std::uint32_t;

constexpr TColorRef Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColorRef{r} | (TColorRef{g} << 8) | (TColorRef{b} << 16);
}
constexpr std::uint8_t GetRValue(TColorRef c) {
  return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GetGValue(TColorRef c) {
  return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t GetBValue(TColorRef c) {
  return static_cast<std::uint8_t>(c >> 16);
}

// Binary raster operations (SetROP2): how a pen or brush colour P combines with the destination D.
enum class TRop2 : std::uint32_t {
  Black = 1,         // 0
  NotMergePen = 2,   // ~(D | P)
  MaskNotPen = 3,    // D & ~P
  NotCopyPen = 4,    // ~P
  MaskPenNot = 5,    // P & ~D
  Not = 6,           // ~D
  XorPen = 7,        // D ^ P
  NotMaskPen = 8,    // ~(D & P)
  MaskPen = 9,       // D & P
  NotXorPen = 10,    // ~(D ^ P)
  Nop = 11,          // D
  MergeNotPen = 12,  // D | ~P
  CopyPen = 13,      // P
  MergePenNot = 14,  // P | ~D
  MergePen = 15,     // D | P
  White = 16,        // 1
};

enum class TBkMode : std::uint32_t { Transparent = 1, Opaque = 2 };

enum class TMapMode : std::uint32_t {
  Text = 1,
  LoMetric = 2,
  HiMetric = 3,
  LoEnglish = 4,
  HiEnglish = 5,
  Twips = 6,
  Isotropic = 7,
  Anisotropic = 8,
};

enum class TPolyFillMode : std::uint32_t { Alternate = 1, Winding = 2 };

enum class TStretchBltMode : std::uint32_t {
  BlackOnWhite = 1,
  WhiteOnBlack = 2,
  ColorOnColor = 3,
  Halftone = 4,
};

enum class TArcDirection : std::uint32_t { CounterClockwise = 1, Clockwise = 2 };

// How a new clip region combines with the current one (RGN_*).
enum class TRegionMode : std::uint32_t { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// ModifyWorldTransform modes (MWT_*); Set is EMF's own addition.
enum class TWorldTransformMode : std::uint32_t {
  Identity = 1,
  LeftMultiply = 2,
  RightMultiply = 3,
  Set = 4,
};

enum class TFloodFillType : std::uint32_t { Border = 0, Surface = 1 };

// Pen style bits (PS_*): a style, an end cap, a join and a type, or-ed together.
namespace pen_style {
inline constexpr std::uint32_t Solid = 0;
inline constexpr std::uint32_t Dash = 1;
inline constexpr std::uint32_t Dot = 2;
inline constexpr std::uint32_t DashDot = 3;
inline constexpr std::uint32_t DashDotDot = 4;
inline constexpr std::uint32_t Null = 5;
inline constexpr std::uint32_t InsideFrame = 6;
inline constexpr std::uint32_t UserStyle = 7;
inline constexpr std::uint32_t Alternate = 8;
inline constexpr std::uint32_t StyleMask = 0x0000000F;
inline constexpr std::uint32_t EndCapRound = 0x00000000;
inline constexpr std::uint32_t EndCapSquare = 0x00000100;
inline constexpr std::uint32_t EndCapFlat = 0x00000200;
inline constexpr std::uint32_t EndCapMask = 0x00000F00;
inline constexpr std::uint32_t JoinRound = 0x00000000;
inline constexpr std::uint32_t JoinBevel = 0x00001000;
inline constexpr std::uint32_t JoinMiter = 0x00002000;
inline constexpr std::uint32_t JoinMask = 0x0000F000;
inline constexpr std::uint32_t Cosmetic = 0x00000000;
inline constexpr std::uint32_t Geometric = 0x00010000;
inline constexpr std::uint32_t TypeMask = 0x000F0000;
}  // namespace pen_style

enum class TBrushStyle : std::uint32_t {
  Solid = 0,
  Null = 1,
  Hatched = 2,
  Pattern = 3,
  Indexed = 4,
  DibPattern = 5,
  DibPatternPt = 6,
};

enum class THatchStyle : std::uint32_t {
  Horizontal = 0,
  Vertical = 1,
  FDiagonal = 2,  // "\" from top left to bottom right
  BDiagonal = 3,  // "/" from bottom left to top right
  Cross = 4,
  DiagCross = 5,
};

// Text alignment bits (TA_*). Horizontal: Left 0, Right 2, Center 6; vertical: Top 0,
// Bottom 8, Baseline 24.
namespace text_align {
inline constexpr std::uint32_t NoUpdateCp = 0;
inline constexpr std::uint32_t UpdateCp = 1;
inline constexpr std::uint32_t Left = 0;
inline constexpr std::uint32_t Right = 2;
inline constexpr std::uint32_t Center = 6;
inline constexpr std::uint32_t HorizontalMask = 6;
inline constexpr std::uint32_t Top = 0;
inline constexpr std::uint32_t Bottom = 8;
inline constexpr std::uint32_t Baseline = 24;
inline constexpr std::uint32_t VerticalMask = 24;
inline constexpr std::uint32_t RtlReading = 256;
}  // namespace text_align

// ExtTextOut options (ETO_*).
namespace text_out {
inline constexpr std::uint32_t Opaque = 0x0002;
inline constexpr std::uint32_t Clipped = 0x0004;
inline constexpr std::uint32_t GlyphIndex = 0x0010;
inline constexpr std::uint32_t RtlReading = 0x0080;
inline constexpr std::uint32_t NoRect = 0x0100;  // EMF: the record's rectangle is unused
inline constexpr std::uint32_t Pdy = 0x2000;     // the advances come as (dx, dy) pairs
}  // namespace text_out

// Ternary raster operations of the bit-block transfers.
namespace raster_op {
inline constexpr std::uint32_t SrcCopy = 0x00CC0020;
inline constexpr std::uint32_t SrcPaint = 0x00EE0086;
inline constexpr std::uint32_t SrcAnd = 0x008800C6;
inline constexpr std::uint32_t SrcInvert = 0x00660046;
inline constexpr std::uint32_t SrcErase = 0x00440328;
inline constexpr std::uint32_t NotSrcCopy = 0x00330008;
inline constexpr std::uint32_t NotSrcErase = 0x001100A6;
inline constexpr std::uint32_t MergeCopy = 0x00C000CA;
inline constexpr std::uint32_t MergePaint = 0x00BB0226;
inline constexpr std::uint32_t PatCopy = 0x00F00021;
inline constexpr std::uint32_t PatPaint = 0x00FB0A09;
inline constexpr std::uint32_t PatInvert = 0x005A0049;
inline constexpr std::uint32_t DstInvert = 0x00550009;
inline constexpr std::uint32_t Blackness = 0x00000042;
inline constexpr std::uint32_t Whiteness = 0x00FF0062;
}  // namespace raster_op

enum class TStockObject : std::uint32_t {
  WhiteBrush = 0,
  LtGrayBrush = 1,
  GrayBrush = 2,
  DkGrayBrush = 3,
  BlackBrush = 4,
  NullBrush = 5,
  WhitePen = 6,
  BlackPen = 7,
  NullPen = 8,
  OemFixedFont = 10,
  AnsiFixedFont = 11,
  AnsiVarFont = 12,
  SystemFont = 13,
  DeviceDefaultFont = 14,
  DefaultPalette = 15,
  SystemFixedFont = 16,
  DefaultGuiFont = 17,
  DcBrush = 18,
  DcPen = 19,
};

// A handle to a pen, brush or font of one device context. 0 is no object. Stock objects carry
// the high bit and their stock number, exactly as EMF's object indices do, so they mean the
// same on every device context.
enum class TGdiHandle : std::uint32_t { Null = 0 };

inline constexpr std::uint32_t kStockHandleBit = 0x80000000u;
constexpr TGdiHandle StockHandle(TStockObject s) {
  return TGdiHandle{kStockHandleBit | static_cast<std::uint32_t>(s)};
}
constexpr bool IsStockHandle(TGdiHandle h) {
  return (static_cast<std::uint32_t>(h) & kStockHandleBit) != 0;
}

enum class TDeviceCap : std::int32_t {
  Technology = 2,
  HorzSize = 4,  // millimetres
  VertSize = 6,  // millimetres
  HorzRes = 8,   // pixels of the printable area
  VertRes = 10,
  BitsPixel = 12,
  Planes = 14,
  NumColors = 24,
  RasterCaps = 38,
  LogPixelsX = 88,
  LogPixelsY = 90,
  PhysicalWidth = 110,  // pixels of the whole sheet
  PhysicalHeight = 111,
  PhysicalOffsetX = 112,  // from the sheet's edge to the printable area
  PhysicalOffsetY = 113,
};

// Answers of TDeviceCap::Technology.
namespace technology {
inline constexpr std::int32_t RasDisplay = 1;
inline constexpr std::int32_t RasPrinter = 2;
inline constexpr std::int32_t Metafile = 5;
}  // namespace technology

// Bits of TDeviceCap::RasterCaps that callers test.
namespace raster_caps {
inline constexpr std::int32_t BitBlt = 0x0001;
inline constexpr std::int32_t StretchBlt = 0x0800;
inline constexpr std::int32_t FloodFill = 0x1000;
inline constexpr std::int32_t StretchDib = 0x2000;
inline constexpr std::int32_t DiBitsToDevice = 0x0200;
}  // namespace raster_caps

struct TLogPen {
  std::uint32_t Style = pen_style::Solid;  // style bits of pen_style
  TPoint Width;                            // only X counts; 0 is one device pixel
  TColorRef Color = 0;

  friend bool operator==(const TLogPen&, const TLogPen&) = default;
};

struct TLogBrush {
  TBrushStyle Style = TBrushStyle::Solid;
  TColorRef Color = 0;
  THatchStyle Hatch = THatchStyle::Horizontal;  // used when Style is Hatched

  friend bool operator==(const TLogBrush&, const TLogBrush&) = default;
};

// An extended (ExtCreatePen) pen: geometric pens with caps, joins, brush fills and user dashes.
struct TExtLogPen {
  std::uint32_t Style = pen_style::Geometric | pen_style::Solid;
  std::uint32_t Width = 0;
  TLogBrush Brush;
  std::vector<std::uint32_t> StyleEntries;  // dash and gap lengths for pen_style::UserStyle

  friend bool operator==(const TExtLogPen&, const TExtLogPen&) = default;
};

inline constexpr std::int32_t kFwNormal = 400;
inline constexpr std::int32_t kFwBold = 700;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr int kLfFaceSize = 32;  // face names hold at most 31 characters

struct TLogFont {
  std::int32_t Height = 0;      // < 0: character height; > 0: cell height; 0: a default size
  std::int32_t Width = 0;       // average character width; 0 keeps the face's proportions
  std::int32_t Escapement = 0;  // tenths of a degree, counter-clockwise
  std::int32_t Orientation = 0;
  std::int32_t Weight = kFwNormal;
  std::uint8_t Italic = 0;
  std::uint8_t Underline = 0;
  std::uint8_t StrikeOut = 0;
  std::uint8_t CharSet = kDefaultCharset;
  std::uint8_t OutPrecision = 0;
  std::uint8_t ClipPrecision = 0;
  std::uint8_t Quality = 0;
  std::uint8_t PitchAndFamily = 0;
  QString FaceName;

  friend bool operator==(const TLogFont&, const TLogFont&) = default;
};

struct TTextMetric {
  std::int32_t Height = 0;
  std::int32_t Ascent = 0;
  std::int32_t Descent = 0;
  std::int32_t InternalLeading = 0;
  std::int32_t ExternalLeading = 0;
  std::int32_t AveCharWidth = 0;
  std::int32_t MaxCharWidth = 0;
  std::int32_t Weight = kFwNormal;
  std::uint8_t Italic = 0;
  std::uint8_t Underlined = 0;
  std::uint8_t StruckOut = 0;

  friend bool operator==(const TTextMetric&, const TTextMetric&) = default;
};

// BITMAPINFOHEADER.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::uint32_t kBiBitfields = 3;

struct TBitmapInfoHeader {
  std::uint32_t Size = 40;
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // > 0: bottom-up rows; < 0: top-down
  std::uint16_t Planes = 1;
  std::uint16_t BitCount = 24;
  std::uint32_t Compression = kBiRgb;
  std::uint32_t SizeImage = 0;
  std::int32_t XPelsPerMeter = 0;
  std::int32_t YPelsPerMeter = 0;
  std::uint32_t ClrUsed = 0;
  std::uint32_t ClrImportant = 0;

  friend bool operator==(const TBitmapInfoHeader&, const TBitmapInfoHeader&) = default;
};

// A device-independent bitmap as a record or file holds it, without copying: the header, the
// colour table as stored (RGBQUAD bytes blue, green, red, 0; or the three BI_BITFIELDS masks)
// and the rows, each padded to 4 bytes. Whoever reads it checks sizes against the header.
struct TDibView {
  TBitmapInfoHeader Header;
  std::span<const std::uint8_t> ColorTable;
  std::span<const std::uint8_t> Bits;
};

// An owned device-independent bitmap; Colors are 0x00RRGGBB.
struct TDib {
  TBitmapInfoHeader Header;
  std::vector<std::uint32_t> Colors;
  std::vector<std::uint8_t> Bits;

  TDibView View() const {
    static_assert(std::endian::native == std::endian::little,
                  "the colour table is viewed as the little-endian bytes of a RGBQUAD");
    return {
        Header, {reinterpret_cast<const std::uint8_t*>(Colors.data()), Colors.size() * 4}, Bits};
  }

  friend bool operator==(const TDib&, const TDib&) = default;
};

}  // namespace quenda::gdi
