// The PDF export: the accepted pages handed one at a time to a TPdfLibrary (pdf_library.h), by
// default the program's, whose operations are platform/pdf's writer, with the document's PDF
// information.
#include "preview/document/pdf_library.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

bool TPreviewDocument::CanSaveAsPDF() const {
  return PdfLibrary().Exists();
}

void TPreviewDocument::SaveAsPDF(const QString& fileName) {
  SaveAsPDF(fileName, PdfLibrary());
}

void TPreviewDocument::SaveAsPDF(const QString& fileName, TPdfLibrary& library) {
  if (!library.Exists()) {
    throw EPDFLibraryError();
  }
  if (FState != psReady) {
    throw EPreviewError("Pages cannot be exported while they are being recorded or edited");
  }
  ChangeState(psSavingPDF);
  RunThenReady([&] {
    library.BeginDoc(fileName);
    try {
      library.SetDocumentInfoEx(FPDFDocumentInfo);
      bool anyPageRendered = false;
      ExportAcceptedPages([&](const emf::TMetafile& page) {
        if (anyPageRendered) {
          library.NewPage();
        }
        library.SetPage(FPaperType, FOrientation, ConvertX(FPageExt.X, FUnits, mmHiMetric),
                        ConvertY(FPageExt.Y, FUnits, mmHiMetric));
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
  });
}

}  // namespace quenda::preview
