/*
 * Writes and reads the 22-byte block that opens a page file: the 6-byte header, then orientation,
 * paper type, width and height as four 32-bit integers. No field is labelled, so the reader must
 * take them in the writer's order. A block of another kind or with an unknown value gives false,
 * while an impossible paper size throws; `info` is assigned after the last check, so a refused
 * block leaves it as it was.
 */
#include "preview/store/page_info.h"

#include <QFile>
#include <QString>

#include "preview/store/preview_errors.h"
#include "preview/store/stream_header.h"
#include "preview/store/stream_io.h"

namespace quenda::preview {

void WritePageInfo(QIODevice& stream, const TPageInfo& info) {
  WriteStreamHeader(stream, PageInfoHeader);
  WriteInt32(stream, info.Orientation);
  WriteInt32(stream, info.PaperType);
  WriteInt32(stream, info.Width);
  WriteInt32(stream, info.Height);
}

bool ReadPageInfo(QIODevice& stream, TPageInfo& info) {
  if (!ReadStreamHeader(stream, PageInfoHeader)) {
    return false;
  }
  // Only the low byte of each counts, as writers have always filled the rest with zeros.
  const auto orientation = static_cast<std::uint8_t>(ReadInt32(stream));
  const auto paperType = static_cast<std::uint8_t>(ReadInt32(stream));
  const std::int32_t width = ReadInt32(stream);
  const std::int32_t height = ReadInt32(stream);
  // Both values are unsigned bytes here, so one upper bound each is enough: 66 is pCustom and
  // passes, 67 equals kPaperTypeCount and is refused.
  if (orientation > poLandscape || paperType >= kPaperTypeCount) {
    return false;
  }
  const auto fits = [](std::int32_t extent) { return extent >= 1 && extent <= kMaxPageExtent; };
  if (!fits(width) || !fits(height)) {
    throw EPreviewLoadError(QStringLiteral("the paper is %1 x %2 hundredths of a millimetre, a "
                                           "size no page can have (1 to %3)")
                                .arg(width)
                                .arg(height)
                                .arg(kMaxPageExtent)
                                .toStdString());
  }
  info = {static_cast<TPrinterOrientation>(orientation), static_cast<TPaperType>(paperType), width,
          height};
  return true;
}

bool IsPageFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  try {
    return ReadStreamHeader(file, PageInfoHeader);
  } catch (const EReadError&) {
    return false;  // shorter than a block's header
  }
}

}  // namespace quenda::preview
