#pragma once

#include <QPageLayout>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/pdf/pdf_draft.h"
#include "platform/pdf/pdf_finishing.h"
#include "platform/pdf/pdf_info_and_errors.h"

class QSaveFile;

namespace quenda::pdf {

class TGlyphCatalogue;

// Writes a PDF document page by page from enhanced metafiles. The pages are played through Qt's
// PDF engine, so they keep their vectors and their text stays text, in embedded font subsets;
// the information dictionary is written afterwards with qpdf, since Qt sets only some of its
// items.
//
// The pages are kept as they come and drafted together, in parts on several threads at once,
// at the end or whenever those kept grow large; each part first draws every glyph the pages
// use, so that all embed the same fonts, which the document then holds once (once for each time
// the pages were drafted).
//
// The document goes to a working file beside the target, which takes the target's place only
// when EndDoc completes it: a failed document leaves no file and an existing one as it was.
// Every failure raises EPdfError.
class TPdfWriter {
 public:
  // Past this many bytes of metafiles kept, the pages are drafted at the next page break, so
  // that memory stays bounded on a document of any length.
  static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

  // `threads`: how many threads may draft one document's pages at once; `keptBytes`: how much
  // of the pages' metafiles may wait.
  explicit TPdfWriter(int threads = QThread::idealThreadCount(),
                      std::size_t keptBytes = kKeptBytes);
  // Drops a document that EndDoc did not complete.
  ~TPdfWriter();
  TPdfWriter(const TPdfWriter&) = delete;
  TPdfWriter& operator=(const TPdfWriter&) = delete;

  // Starts a document for `fileName`, dropping one still open. Its working file is made at
  // once, so a folder that does not exist fails here.
  void BeginDoc(const QString& fileName);
  bool DocumentOpen() const { return FTarget != nullptr; }
  // An empty text takes the item out of the dictionary.
  void SetDocumentInfo(TPdfInfoItem item, const QString& text);
  // The size of the current page, in hundredths of a millimetre, as the sheet is oriented; a
  // page that has already been drawn on keeps its size and the next ones take this one.
  void SetPage(std::int32_t width, std::int32_t height);
  // Where a page's picture goes: moved by the offsets (hundredths of a millimetre) and scaled by
  // the converters (1: the whole page).
  void SetParameters(std::int32_t offsetX, std::int32_t offsetY, double converterX,
                     double converterY);
  // Begins another page; the page left behind stays in the document even when nothing was drawn
  // on it.
  void NewPage();
  // Puts an enhanced metafile (a complete file image) on the current page, its frame stretched
  // over the page.
  void RenderMetafile(std::span<const std::uint8_t> emf);
  // Completes the document and puts it in place. A document on which nothing was drawn gets one
  // blank page of the last size set: PDF readers refuse a document without pages.
  //
  // A malformed metafile ends the document: its page is the last one, drawn up to the fault, and
  // its error is raised once the document is in place (or by the NewPage that drafted it, when
  // the pages kept grew large; pages given after that are not taken).
  void EndDoc();

 private:
  struct TPicture {
    gdi::TRect Frame;
    std::vector<std::uint8_t> Emf;
    bool DrawnToFault = false;  // malformed: drawn as far as it goes
  };
  struct TPage {
    QPageLayout Layout;
    std::vector<TPicture> Pictures;
  };
  // The first picture that could not be played.
  struct TFault {
    std::size_t Page;
    std::size_t Picture;
    std::exception_ptr Error;
  };

  void RequireDocument() const;
  // Makes the current page exist, sized from the last SetPage.
  void StartPage();
  // Drafts the pages kept and lets them go; a fault ends them, as EndDoc says.
  std::optional<TFault> DraftKeptPages();
  // The glyphs the kept pages draw, from `parts` parts of them at once; the first fault, if any.
  std::optional<TFault> NoteGlyphs(std::size_t parts, TGlyphCatalogue& catalogue);
  // Drafts the pages [first, end) and reads the draft back; a fault ends the part.
  TReadDraft DraftPart(std::size_t first, std::size_t end, const TGlyphCatalogue* catalogue,
                       int number, std::optional<TFault>& fault) const;
  // Runs `work(part)` for each of `parts` parts, the first on this thread.
  void OnEveryPart(std::size_t parts, const std::function<void(std::size_t part)>& work);
  std::size_t FirstPageOf(std::size_t part, std::size_t parts) const;
  void Abandon();

  int FThreads;
  QString FFileName;
  std::unique_ptr<QSaveFile> FTarget;
  QPageLayout FPageLayout;
  bool FPageStarted = false;
  bool FEnded = false;  // by a malformed metafile: later pages are not taken
  TPlacement FPlacement;
  std::map<TPdfInfoItem, QString> FInfo;
  std::vector<TPage> FPages;  // kept, not yet drafted
  std::size_t FKeptBytesAllowed;
  std::size_t FKeptBytes = 0;
  std::vector<TReadDraft> FDrafts;
  // The threads that draft the parts after the first; they stay, so that the fonts each has
  // made serve every document.
  QThreadPool FHelpers;
};

}  // namespace quenda::pdf
