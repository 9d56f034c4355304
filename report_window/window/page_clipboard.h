#pragma once

#include <QColor>

class QMimeData;

namespace quenda::emf {
class TMetafile;
}

namespace quenda::report_window {

// The MIME type under which the page goes on the clipboard as an enhanced metafile.
inline constexpr char kEmfMimeType[] = "image/emf";

// A page as the clipboard offers it: the enhanced metafile itself, for programs that read
// metafiles (under kEmfMimeType and its older alias "image/x-emf"), and the page as a picture on
// `paper` at the resolution it was recorded for, for every other program.
QMimeData* PageMimeData(const emf::TMetafile& page, const QColor& paper);

}  // namespace quenda::report_window
