#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>

#include "preview/store/paper_sizes.h"

namespace quenda::preview {

enum TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

// The page-information block that opens a page file: the paper of the document, its size in
// hundredths of a millimetre as oriented (Width is the horizontal extent as shown).
struct TPageInfo {
  TPrinterOrientation Orientation = poPortrait;
  TPaperType PaperType = pA4;
  std::int32_t Width = 21000;
  std::int32_t Height = 29700;
};

// The largest extent of a page, in hundredths of a millimetre: 200 inches, the most a PDF page
// can measure.
inline constexpr std::int32_t kMaxPageExtent = 508000;

void WritePageInfo(QIODevice& stream, const TPageInfo& info);

// False when the signature is not "QVPI" or the block names an orientation or paper type that
// does not exist; the version is ignored. A paper size no page can have (below one hundredth of a
// millimetre or above kMaxPageExtent) fails with EPreviewLoadError, a short stream with
// EReadError.
bool ReadPageInfo(QIODevice& stream, TPageInfo& info);

// Whether the file opens with a page-information block's signature: how a page file named on a
// command line is told from another file, whatever its name. False for a file that cannot be read.
bool IsPageFile(const QString& fileName);

}  // namespace quenda::preview
