#pragma once

#include <QColor>
#include <QString>
#include <functional>

#include "platform/emf/metafile.h"
#include "preview/document/pdf_library.h"
#include "preview/store/page_info.h"

namespace quenda::preview {

// The pages an export takes, handed one at a time to `exportPage` in order: the document walks
// them, asking which to take and telling its progress.
using TPageWalk =
    std::function<void(const std::function<void(const emf::TMetafile& page)>& exportPage)>;

// Pages into a PDF through a PDF library, each on a sheet of the document's paper, with the
// document information that goes with them.
class TPdfExport {
 public:
  const TPDFDocumentInfo& DocumentInfo() const { return FDocumentInfo; }
  TPDFDocumentInfo& DocumentInfo() { return FDocumentInfo; }

  // The file takes the place of an existing one only once complete. A failure while a page is
  // drawn finishes the file with the pages before it, then is raised.
  void Write(const QString& fileName, TPdfLibrary& library, const TPageInfo& sheet,
             const TPageWalk& pages) const;

 private:
  TPDFDocumentInfo FDocumentInfo;
};

// Pages into one multi-page TIFF, each drawn on the caller's thread into a frame the encoding
// pipeline has let go of, while the pipeline's helper thread compresses the frame before it; so
// both cores stay busy and memory is not handed over afresh for every page.
class TTiffExport {
 public:
  static bool Possible();
  // Answers the frames written, at `dotsPerInch` (0: each page's own resolution), on `paper`
  // where a page leaves the sheet blank.
  int Write(const QString& fileName, int dotsPerInch, const QColor& paper, const TPageWalk& pages);
  // Why the last Write left a page out (the first reason, naming the file); empty when it took
  // every page.
  const QString& Refusal() const { return FRefusal; }

 private:
  QString FRefusal;
};

}  // namespace quenda::preview
