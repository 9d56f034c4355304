#pragma once

#include <QImage>
#include <memory>
#include <vector>

struct z_stream_s;

namespace quenda::imaging {

// A frame's strips as a TIFF file stores them with Deflate and the horizontal predictor: each
// strip's rows as 8-bit RGB, every sample less the same sample of the pixel to its left, packed
// as one zlib stream. Strips are independent of each other, so any number of threads can pack a
// frame's strips at once, each with a deflater of its own.

// The rows a strip of a frame this wide holds: strips of about 64 KiB of samples are large
// enough that Deflate finds what repeats in them, and small enough that a reader need not unpack
// much to show part of a page.
int StripRows(int width);

// Packs strips one after the other, reusing its zlib stream and buffers, as building them anew
// for each strip would cost more than packing the strip.
class TStripDeflater {
 public:
  TStripDeflater();  // throws std::bad_alloc when zlib cannot start
  ~TStripDeflater();
  TStripDeflater(const TStripDeflater&) = delete;
  TStripDeflater& operator=(const TStripDeflater&) = delete;

  // The strip of `rows` rows from `top` of `pixels` (Format_RGB32).
  std::vector<unsigned char> Pack(const QImage& pixels, int top, int rows);

 private:
  std::unique_ptr<z_stream_s> FStream;
  std::vector<unsigned char> FRows;    // the strip's predicted samples
  std::vector<unsigned char> FPacked;  // room for the most the samples can pack to
};

// Every strip of `pixels` (Format_RGB32), `rowsPerStrip` rows each but the last, packed by this
// thread and a second one taking strips in turn.
std::vector<std::vector<unsigned char>> DeflateStrips(const QImage& pixels, int rowsPerStrip);

}  // namespace quenda::imaging
