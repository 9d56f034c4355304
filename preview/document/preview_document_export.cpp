// The document's exports: its accepted pages walked while it is in the export's state; what
// each export writes is its own (page_exports.h).
#include "preview/document/page_exports.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

// Nothing is walked here: the returned function starts the walk when an exporter calls it, which
// is after the state has changed. It holds a bare `this`, so it must not outlive the document.
TPageWalk TPreviewDocument::AcceptedPages() {
  return [this](const std::function<void(const emf::TMetafile& page)>& exportPage) {
    ExportAcceptedPages(exportPage);
  };
}

bool TPreviewDocument::CanSaveAsTIF() const {
  return TTiffExport::Possible();
}

void TPreviewDocument::SaveAsTIF(const QString& fileName) {
  SaveAsTIF(fileName, 0);
}

int TPreviewDocument::SaveAsTIF(const QString& fileName, int dotsPerInch) {
  // Refusals come before ChangeState, so a document without pages or a missing TIFF writer returns
  // 0 and leaves the state alone.
  if (TotalPages() <= 0 || !TTiffExport::Possible()) {
    return 0;
  }
  int written = 0;
  ChangeState(psSavingTIF);
  RunThenReady(
      [&] { written = FTiffExport.Write(fileName, dotsPerInch, FPaperColor, AcceptedPages()); });
  return written;
}

bool TPreviewDocument::CanSaveAsPDF() const {
  return PdfLibrary().Exists();
}

void TPreviewDocument::SaveAsPDF(const QString& fileName) {
  SaveAsPDF(fileName, PdfLibrary());
}

void TPreviewDocument::SaveAsPDF(const QString& fileName, TPdfLibrary& library) {
  // The library is checked first, so a missing one is reported as EPDFLibraryError even while a
  // page is being recorded. Both errors leave the state untouched.
  if (!library.Exists()) {
    throw EPDFLibraryError();
  }
  if (FState != psReady) {
    throw EPreviewError("Pages cannot be exported while they are being recorded or edited");
  }
  ChangeState(psSavingPDF);
  RunThenReady(
      [&] { FPdfExport.Write(fileName, library, FPaper.Info(Measure()), AcceptedPages()); });
}

}  // namespace quenda::preview
