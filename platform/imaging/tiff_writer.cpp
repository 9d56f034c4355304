#include "platform/imaging/tiff_writer.h"

#include <tiffio.h>

#include <QFile>
#include <vector>

namespace quenda::imaging {
namespace {

[[noreturn]] void Fail(const QString& fileName, const char* what) {
  throw ETiffError(
      QString("Cannot write the TIFF file \"%1\": %2.").arg(fileName, what).toStdString());
}

// libtiff reports through global handlers; the writer reports through its exceptions instead.
void Silence() {
  static const bool silenced = [] {
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    return true;
  }();
  (void)silenced;
}

}  // namespace

TMultiPageTiffWriter::~TMultiPageTiffWriter() {
  Close();
}

void TMultiPageTiffWriter::Open(const QString& fileName) {
  Close();
  Silence();
  FFileName = fileName;
  FFrames = 0;
  FTiff = TIFFOpen(QFile::encodeName(fileName).constData(), "w");
  if (FTiff == nullptr) {
    Fail(fileName, "the file cannot be created");
  }
}

void TMultiPageTiffWriter::AddFrame(const QImage& frame, double pixelsPerInchX,
                                    double pixelsPerInchY) {
  if (FTiff == nullptr) {
    Fail(FFileName, "the file is not open");
  }
  const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
  const auto width = static_cast<uint32_t>(rgb.width());
  const auto height = static_cast<uint32_t>(rgb.height());
  TIFFSetField(FTiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(FTiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(FTiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(FTiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(FTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(FTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(FTiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(FTiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(FTiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(FTiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(FTiff, 0));
  TIFFSetField(FTiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(FTiff, TIFFTAG_XRESOLUTION, static_cast<float>(pixelsPerInchX));
  TIFFSetField(FTiff, TIFFTAG_YRESOLUTION, static_cast<float>(pixelsPerInchY));
  TIFFSetField(FTiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  TIFFSetField(FTiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(FFrames), static_cast<uint16_t>(0));

  // libtiff may modify the row it is given (the predictor works in place).
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (uint32_t y = 0; y < height; ++y) {
    const uchar* line = rgb.constScanLine(static_cast<int>(y));
    std::copy(line, line + row.size(), row.begin());
    if (TIFFWriteScanline(FTiff, row.data(), y, 0) < 0) {
      Fail(FFileName, "a row could not be written");
    }
  }
  if (!TIFFWriteDirectory(FTiff)) {
    Fail(FFileName, "the frame could not be finished");
  }
  ++FFrames;
}

void TMultiPageTiffWriter::Close() {
  if (FTiff != nullptr) {
    TIFFClose(FTiff);
    FTiff = nullptr;
  }
}

}  // namespace quenda::imaging
