#include "platform/imaging/tiff_writer.h"

#include <sys/stat.h>
#include <tiffio.h>

#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/app/file_errors.h"
#include "platform/app/safe_file.h"
#include "platform/imaging/deflate_strips.h"

namespace quenda::imaging {
namespace {

[[noreturn]] void Fail(const QString& fileName, const QString& reason,
                       app::TFileFailure failure = app::TFileFailure::Write) {
  throw ETiffError(app::FileErrorMessage(failure, fileName, reason));
}

// Our words for the step that failed, with the system's reason when a system call gave one
// (libtiff keeps errno as the write left it): "A row could not be written (File too large)."
QString WithSystemReason(const char* words, int error) {
  return error == 0
             ? QString::fromLatin1(words) + '.'
             : QStringLiteral("%1 (%2).")
                   .arg(QString::fromLatin1(words), QString::fromLocal8Bit(std::strerror(error)));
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

// A replaced file keeps its permissions; a new one gets those of any other new file of the user
// (the working file starts private).
// libtiff links a frame's directory into the chain before it writes it, so a frame that broke
// off can leave the last whole frame pointing at a directory that is not there, which readers
// reject. The chain is followed to the first link that leads outside the file, which then ends
// it.
void EndChainAtLastWholeFrame(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadWrite)) {
    return;
  }
  const QByteArray header = file.read(8);
  if (header.size() < 8) {
    return;
  }
  const bool littleEndian = header.startsWith("II");
  const auto number = [littleEndian](const QByteArray& bytes) -> quint32 {
    if (bytes.size() == 2) {
      return littleEndian ? qFromLittleEndian<quint16>(bytes.constData())
                          : qFromBigEndian<quint16>(bytes.constData());
    }
    return littleEndian ? qFromLittleEndian<quint32>(bytes.constData())
                        : qFromBigEndian<quint32>(bytes.constData());
  };
  constexpr qint64 kEntryBytes = 12;
  const qint64 size = file.size();
  qint64 linkAt = 4;
  quint32 next = number(header.mid(4, 4));
  // A chain longer than the file has bytes for directories is not followed further.
  for (qint64 steps = 0; next != 0 && steps < size / kEntryBytes; ++steps) {
    const QByteArray count = file.seek(next) ? file.read(2) : QByteArray();
    const qint64 link = qint64{next} + 2 + kEntryBytes * (count.size() == 2 ? number(count) : 0);
    if (count.size() < 2 || link + 4 > size) {
      file.seek(linkAt);
      file.write(QByteArray(4, '\0'));
      return;
    }
    linkAt = link;
    next = file.seek(linkAt) ? number(file.read(4)) : 0;
  }
}

}  // namespace

TMultiPageTiffWriter::~TMultiPageTiffWriter() {
  Abandon();
  Discard();
}

void TMultiPageTiffWriter::Open(const QString& fileName) {
  Abandon();
  Discard();
  Silence();
  FFileName = fileName;
  FFrames = 0;
  FFirstRefusal.clear();
  mode_t mode = 0;
  try {
    // The rename at the end would replace a file the user may not write; cp refuses it.
    mode = app::ModeForReplacing(fileName);
  } catch (const app::EFileCreateError& error) {
    throw ETiffError(error.what());
  }
  QTemporaryFile working(fileName + QStringLiteral(".XXXXXX"));
  working.setAutoRemove(false);
  if (!working.open()) {
    Fail(fileName, working.errorString(), app::TFileFailure::Create);
  }
  FWorkingFile = working.fileName();
  ::fchmod(working.handle(), mode);
  working.close();
  errno = 0;
  FTiff = TIFFOpen(QFile::encodeName(FWorkingFile).constData(), "w");
  if (FTiff == nullptr) {
    const int error = errno;
    Discard();
    Fail(fileName, WithSystemReason("The file could not be begun", error),
         app::TFileFailure::Create);
  }
}

void TMultiPageTiffWriter::AddFrame(const QImage& frame, double pixelsPerInchX,
                                    double pixelsPerInchY) {
  if (FTiff == nullptr) {
    Refuse("The file is not open.");
  }
  if (frame.isNull()) {
    Refuse("The frame has no pixels.");
  }
  const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
  const int rowsPerStrip = StripRows(pixels.width());
  // The strips are packed here, on both cores, and handed to libtiff as they are stored.
  AddPackedFrame({pixels.width(), pixels.height(), rowsPerStrip, pixelsPerInchX, pixelsPerInchY,
                  DeflateStrips(pixels, rowsPerStrip)});
}

void TMultiPageTiffWriter::AddPackedFrame(const TPackedFrame& frame) {
  if (FTiff == nullptr) {
    Refuse("The file is not open.");
  }
  if (frame.Width <= 0 || frame.Height <= 0) {
    Refuse("The frame has no pixels.");
  }
  TIFFSetField(FTiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(frame.Width));
  TIFFSetField(FTiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(frame.Height));
  TIFFSetField(FTiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(FTiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(FTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(FTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(FTiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(FTiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(FTiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(FTiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(frame.RowsPerStrip));
  TIFFSetField(FTiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(FTiff, TIFFTAG_XRESOLUTION, static_cast<float>(frame.PixelsPerInchX));
  TIFFSetField(FTiff, TIFFTAG_YRESOLUTION, static_cast<float>(frame.PixelsPerInchY));
  TIFFSetField(FTiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  TIFFSetField(FTiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(FFrames), static_cast<uint16_t>(0));
  errno = 0;
  for (std::size_t strip = 0; strip < frame.Strips.size(); ++strip) {
    const std::vector<unsigned char>& bytes = frame.Strips[strip];
    // libtiff takes the bytes as they are; it does not change them.
    if (TIFFWriteRawStrip(FTiff, static_cast<uint32_t>(strip),
                          const_cast<unsigned char*>(bytes.data()),
                          static_cast<tmsize_t>(bytes.size())) < 0) {
      const int error = errno;
      AbandonFrame();
      Refuse(WithSystemReason("A row could not be written", error));
    }
  }
  if (!TIFFWriteDirectory(FTiff)) {
    const int error = errno;
    AbandonFrame();
    Refuse(WithSystemReason("The frame could not be finished", error));
  }
  ++FFrames;
}

void TMultiPageTiffWriter::Refuse(const QString& reason) {
  const ETiffError error(app::FileErrorMessage(app::TFileFailure::Write, FFileName, reason));
  if (FFirstRefusal.isEmpty()) {
    FFirstRefusal = QString::fromUtf8(error.what());
  }
  throw error;
}

void TMultiPageTiffWriter::Close() {
  if (FTiff != nullptr) {
    errno = 0;
    const bool flushed = TIFFFlush(FTiff) != 0;
    const int error = errno;
    TIFFClose(FTiff);
    FTiff = nullptr;
    if (!flushed) {
      Discard();
      Fail(FFileName, WithSystemReason("The file could not be completed", error));
    }
  }
  if (FWorkingFile.isEmpty()) {
    return;
  }
  if (FFrames == 0) {
    Discard();
    return;
  }
  std::error_code error;
  std::filesystem::rename(QFile::encodeName(FWorkingFile).toStdString(),
                          QFile::encodeName(FFileName).toStdString(), error);
  if (error) {
    Discard();
    Fail(FFileName, QStringLiteral("The finished file cannot take its place (%1).")
                        .arg(QString::fromStdString(error.message())));
  }
  FWorkingFile.clear();
}

void TMultiPageTiffWriter::Abandon() {
  if (FTiff == nullptr) {
    return;
  }
  // Closing would write the unfinished frame's directory; the frames before it are complete and
  // linked, and the bytes of the unfinished one stay unreferenced.
  const TIFFCloseProc close = TIFFGetCloseProc(FTiff);
  const thandle_t handle = TIFFClientdata(FTiff);
  TIFFCleanup(FTiff);
  close(handle);
  FTiff = nullptr;
}

void TMultiPageTiffWriter::AbandonFrame() {
  Abandon();
  EndChainAtLastWholeFrame(FWorkingFile);
}

void TMultiPageTiffWriter::Discard() {
  if (!FWorkingFile.isEmpty()) {
    QFile::remove(FWorkingFile);
    FWorkingFile.clear();
  }
}

}  // namespace quenda::imaging
