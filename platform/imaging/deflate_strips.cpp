#include "platform/imaging/deflate_strips.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <thread>

namespace quenda::imaging {
namespace {

// The rows top..top+rows as RGB samples, each less the sample one pixel to its left.
void PredictedRows(const QImage& pixels, int top, int rows, std::vector<unsigned char>& out) {
  const int width = pixels.width();
  out.resize(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(rows));
  unsigned char* sample = out.data();
  for (int row = top; row < top + rows; ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(row));
    int red = 0;
    int green = 0;
    int blue = 0;
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = line[x];
      *sample++ = static_cast<unsigned char>(qRed(pixel) - red);
      *sample++ = static_cast<unsigned char>(qGreen(pixel) - green);
      *sample++ = static_cast<unsigned char>(qBlue(pixel) - blue);
      red = qRed(pixel);
      green = qGreen(pixel);
      blue = qBlue(pixel);
    }
  }
}

// Packs strips until none is left, taking them one at a time, so that a thread slowed by other
// work on its core takes fewer.
void PackStrips(const QImage& pixels, int rowsPerStrip, std::atomic<std::size_t>& next,
                std::vector<std::vector<unsigned char>>& strips) {
  TStripDeflater deflater;
  for (std::size_t strip = next++; strip < strips.size(); strip = next++) {
    const int top = static_cast<int>(strip) * rowsPerStrip;
    strips[strip] = deflater.Pack(pixels, top, std::min(rowsPerStrip, pixels.height() - top));
  }
}

}  // namespace

int StripRows(int width) {
  constexpr int kStripSamples = 64 * 1024;
  return std::max(1, kStripSamples / (3 * std::max(1, width)));
}

TStripDeflater::TStripDeflater() : FStream(std::make_unique<z_stream>()) {
  if (deflateInit(FStream.get(), Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::bad_alloc();
  }
}

TStripDeflater::~TStripDeflater() {
  deflateEnd(FStream.get());
}

std::vector<unsigned char> TStripDeflater::Pack(const QImage& pixels, int top, int rows) {
  PredictedRows(pixels, top, rows, FRows);
  z_stream& stream = *FStream;
  deflateReset(&stream);
  FPacked.resize(deflateBound(&stream, static_cast<uLong>(FRows.size())));
  stream.next_in = FRows.data();
  stream.avail_in = static_cast<uInt>(FRows.size());
  stream.next_out = FPacked.data();
  stream.avail_out = static_cast<uInt>(FPacked.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
    throw std::bad_alloc();  // the bound holds every input, so only memory can run out
  }
  // A strip packs to a small part of its bound, so it leaves with only the bytes it needs.
  return {FPacked.begin(), FPacked.begin() + static_cast<std::ptrdiff_t>(stream.total_out)};
}

std::vector<std::vector<unsigned char>> DeflateStrips(const QImage& pixels, int rowsPerStrip) {
  const auto count = static_cast<std::size_t>((pixels.height() + rowsPerStrip - 1) / rowsPerStrip);
  std::vector<std::vector<unsigned char>> strips(count);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::thread second([&] {
    try {
      PackStrips(pixels, rowsPerStrip, next, strips);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  try {
    PackStrips(pixels, rowsPerStrip, next, strips);
  } catch (...) {
    next = count;  // the second thread stops after its strip
    second.join();
    throw;
  }
  second.join();
  if (failure) {
    std::rethrow_exception(failure);
  }
  return strips;
}

}  // namespace quenda::imaging
