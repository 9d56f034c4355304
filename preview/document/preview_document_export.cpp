// The TIFF export: each page is drawn on the caller's thread, where its events are raised, into a
// frame image the encoding pipeline has let go of, while the pipeline's helper thread compresses
// the frame before it and then helps with that frame; so both cores stay busy and memory is not
// handed over afresh for every page.
#include "preview/document/gdi_plus_subset.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

bool TPreviewDocument::CanSaveAsTIF() const {
  return gdiPlus().Exists();
}

void TPreviewDocument::SaveAsTIF(const QString& fileName) {
  SaveAsTIF(fileName, 0);
}

int TPreviewDocument::SaveAsTIF(const QString& fileName, int dotsPerInch) {
  const int total = TotalPages();
  const TGDIPlusSubset& subset = gdiPlus();
  if (total <= 0 || !subset.Exists()) {
    return 0;
  }
  int written = 0;
  FTIFFRefusal.clear();
  ChangeState(psSavingTIF);
  RunThenReady([&] {
    std::unique_ptr<TGDIPlusSubset::TMultiFrameRec> frames;
    try {
      ExportAcceptedPages([&](const emf::TMetafile& page) {
        const QColor paper = FPaperColor;
        if (frames) {
          subset.MultiFrameNext(*frames, page, paper);
        } else {
          // Null again when the first frame could not be written: the next page tries anew.
          QString refusal;
          frames = subset.MultiFrameBegin(fileName, page, paper, dotsPerInch, &refusal);
          if (FTIFFRefusal.isEmpty()) {
            FTIFFRefusal = refusal;
          }
        }
      });
    } catch (...) {
      // The frames written before the failure are kept.
      subset.MultiFrameEnd(frames, &FTIFFRefusal);
      throw;
    }
    written = subset.MultiFrameEnd(frames, &FTIFFRefusal);
  });
  return written;
}

}  // namespace quenda::preview
