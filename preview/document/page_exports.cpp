#include "preview/document/page_exports.h"

#include <memory>

#include "preview/document/gdi_plus_subset.h"

namespace quenda::preview {

void TPdfExport::Write(const QString& fileName, TPdfLibrary& library, const TPageInfo& sheet,
                       const TPageWalk& pages) const {
  library.BeginDoc(fileName);
  try {
    library.SetDocumentInfoEx(FDocumentInfo);
    bool anyPageRendered = false;
    pages([&](const emf::TMetafile& page) {
      if (anyPageRendered) {
        library.NewPage();
      }
      library.SetPage(sheet.PaperType, sheet.Orientation, sheet.Width, sheet.Height);
      library.RenderMetaFile(page);
      anyPageRendered = true;
    });
  } catch (...) {
    // The document is finished with the pages written so far; the first error is the one
    // reported.
    try {
      library.EndDoc();
    } catch (...) {
    }
    throw;
  }
  library.EndDoc();
}

bool TTiffExport::Possible() {
  return gdiPlus().Exists();
}

int TTiffExport::Write(const QString& fileName, int dotsPerInch, const QColor& paper,
                       const TPageWalk& pages) {
  const TGDIPlusSubset& subset = gdiPlus();
  FRefusal.clear();
  std::unique_ptr<TGDIPlusSubset::TMultiFrameRec> frames;
  try {
    pages([&](const emf::TMetafile& page) {
      if (frames) {
        subset.MultiFrameNext(*frames, page, paper);
      } else {
        // Null again when the first frame could not be written: the next page tries anew.
        QString refusal;
        frames = subset.MultiFrameBegin(fileName, page, paper, dotsPerInch, &refusal);
        if (FRefusal.isEmpty()) {
          FRefusal = refusal;
        }
      }
    });
  } catch (...) {
    // The frames written before the failure are kept.
    subset.MultiFrameEnd(frames, &FRefusal);
    throw;
  }
  return subset.MultiFrameEnd(frames, &FRefusal);
}

}  // namespace quenda::preview
