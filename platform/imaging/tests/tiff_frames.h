#pragma once

// Reads a TIFF file back with libtiff, every frame in full, for tests that check what was
// written; and writes the reference file that frames give when written one after the other.

#include <tiffio.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/imaging/tiff_writer.h"

namespace quenda::imaging::testing {

struct TTiffFrame {
  uint32_t Width = 0;
  uint32_t Height = 0;
  float XResolution = 0;
  float YResolution = 0;
  uint16_t Compression = 0;
  std::vector<uint32_t> Pixels;  // top row first, ABGR as libtiff's RGBA reader gives them

  uint32_t Pixel(uint32_t x, uint32_t y) const { return Pixels[y * Width + x]; }
  // The ABGR value of an opaque colour.
  static uint32_t Opaque(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFF000000u | uint32_t{blue} << 16 | uint32_t{green} << 8 | red;
  }
};

// Empty when the file does not exist or is no TIFF file.
inline std::vector<TTiffFrame> ReadTiffFrames(const QString& path) {
  std::vector<TTiffFrame> frames;
  TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
  if (tiff == nullptr) {
    return frames;
  }
  do {
    TTiffFrame f;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &f.Width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &f.Height);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &f.XResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &f.YResolution);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &f.Compression);
    f.Pixels.resize(static_cast<std::size_t>(f.Width) * f.Height);
    TIFFReadRGBAImageOriented(tiff, f.Width, f.Height, f.Pixels.data(), ORIENTATION_TOPLEFT, 0);
    frames.push_back(std::move(f));
  } while (TIFFReadDirectory(tiff));
  TIFFClose(tiff);
  return frames;
}

// Empty when the file cannot be read.
inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of the file that `frames`, all at one resolution, make when the writer is given them
// in turn on the calling thread; written at `path`.
inline QByteArray WrittenInTurn(const QString& path, const std::vector<QImage>& frames,
                                double pixelsPerInch) {
  TMultiPageTiffWriter writer;
  writer.Open(path);
  for (const QImage& frame : frames) {
    writer.AddFrame(frame, pixelsPerInch, pixelsPerInch);
  }
  writer.Close();
  return FileBytes(path);
}

}  // namespace quenda::imaging::testing
