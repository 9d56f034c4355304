#pragma once

// A picture of rich text (\pict): its kind and sizes as the file states them, its data as it
// arrives (hexadecimal digits or binary), and its decoding into an image to show.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <span>

namespace quenda::richtext {

struct TRtfPicture {
  enum class TKind { Other, Png, Jpeg, Emf, WindowsMetafile } Kind = TKind::Other;
  int Width = 0;  // \picw, \pich: pixels, or 0.01 mm for metafiles
  int Height = 0;
  int GoalWidth = 0;  // \picwgoal, \pichgoal: twips
  int GoalHeight = 0;
  int ScaleX = 100;  // percent
  int ScaleY = 100;
  QByteArray Data;
  // Set when the data grew past the limit; what came later was dropped.
  bool TooLarge = false;

  // Hexadecimal digits; other bytes (white space) are passed over.
  void AddHexDigits(std::span<const std::uint8_t> text, std::size_t limit);
  void AddBinary(std::span<const std::uint8_t> bytes, std::size_t limit);

 private:
  int FHighNibble = -1;
};

struct TDecodedPicture {
  QImage Image;  // null when the picture cannot be shown
  QSizeF Size;   // pixels of a 96-dpi screen
  QString Problem;
};

// PNG through libpng, JPEG through Qt's reader, enhanced metafiles through our own player; an image
// larger than `maxPixels` is refused before it is decoded.
TDecodedPicture DecodePicture(const TRtfPicture& picture, std::int64_t maxPixels);

}  // namespace quenda::richtext
