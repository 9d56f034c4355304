#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/emf/metafile.h"
#include "preview/store/page_info.h"
#include "preview/store/paper_sizes.h"
#include "preview/store/preview_errors.h"

namespace quenda::pdf {
class TPdfWriter;
}  // namespace quenda::pdf

namespace quenda::preview {

// PDF export cannot be used.
class EPDFLibraryError : public EPreviewError {
 public:
  EPDFLibraryError() : EPreviewError("The PDF library is not available") {}
};

// The document information a PDF export writes. The keywords are kept with the rest but never
// written.
class TPDFDocumentInfo {
 public:
  void Assign(const TPDFDocumentInfo& source) { *this = source; }

  QString Producer() const { return FProducer; }
  void SetProducer(const QString& value) { FProducer = value; }
  QString Creator() const { return FCreator; }
  void SetCreator(const QString& value) { FCreator = value; }
  QString Author() const { return FAuthor; }
  void SetAuthor(const QString& value) { FAuthor = value; }
  QString Subject() const { return FSubject; }
  void SetSubject(const QString& value) { FSubject = value; }
  QString Title() const { return FTitle; }
  void SetTitle(const QString& value) { FTitle = value; }
  QString Keywords() const { return FKeywords; }
  void SetKeywords(const QString& value) { FKeywords = value; }

 private:
  QString FProducer;
  QString FCreator;
  QString FAuthor;
  QString FSubject;
  QString FTitle;
  QString FKeywords;
};

// The entry points of a PDF-writing library; an empty one is missing. Texts are 8-bit in the
// system's encoding, sizes and offsets in hundredths of a millimetre. Each answers the library's
// result, which nobody examines: a library reports a failure by raising it.
struct TPdfEntries {
  std::function<int(const QByteArray& fileName)> pBeginDoc;
  std::function<int()> pEndDoc;
  std::function<int()> pNewPage;
  std::function<int(const char* buffer, std::int32_t bufferSize)> pPrintPageMemory;
  std::function<int(const QByteArray& fileName)> pPrintPageFile;
  std::function<int(std::int32_t offsetX, std::int32_t offsetY, double converterX,
                    double converterY)>
      pSetParameters;
  std::function<int(std::int32_t paperCode, std::int32_t orientation, std::int32_t width,
                    std::int32_t height)>
      pSetPage;
  std::function<int(std::int32_t field, const QByteArray& text)> pSetDocumentInfo;
};

// The codes of the document information items.
enum TPDFDocumentInfoField : std::int32_t {
  diProducer = 0,
  diAuthor = 1,
  diCreator = 2,
  diSubject = 3,
  diTitle = 4
};

// The program's PDF library: eight operations, each handed to the library's entry of the same
// name. The program's own library is our PDF writer (platform/pdf), which needs the GUI
// application for its fonts: without one there is no library.
class TPdfLibrary {
 public:
  // Loads the program's own library, which drafts a document's pages on up to `threads` threads
  // at once.
  explicit TPdfLibrary(int threads = QThread::idealThreadCount());
  // A library given by its entries; none: the library is missing.
  explicit TPdfLibrary(std::optional<TPdfEntries> entries);
  ~TPdfLibrary();
  TPdfLibrary(const TPdfLibrary&) = delete;
  TPdfLibrary& operator=(const TPdfLibrary&) = delete;

  // The entries of our PDF writer, for a library made of them.
  static TPdfEntries WriterEntries(pdf::TPdfWriter& writer);

  // Whether the library is there, whatever entries it has.
  bool Exists() const { return FEntries.has_value(); }

  // Each calls its entry and raises EPDFLibraryError when the entry is missing.
  int BeginDoc(const QString& fileName);
  int EndDoc();
  int NewPage();
  int RenderMemory(const char* buffer, std::int32_t bufferSize);
  int RenderFile(const QString& fileName);
  int SetParameters(std::int32_t offsetX, std::int32_t offsetY, double converterX,
                    double converterY);
  int SetPage(TPaperType paperType, TPrinterOrientation orientation, std::int32_t mmWidth,
              std::int32_t mmHeight);
  // Answers -1 without raising when the entry is missing.
  int SetDocumentInfo(TPDFDocumentInfoField what, const QString& value);
  // Each item of `info` that is not empty, producer, author, creator, subject, title, when the
  // library takes document information at all.
  void SetDocumentInfoEx(const TPDFDocumentInfo& info);
  // The metafile's whole file image onto the current page.
  int RenderMetaFile(const emf::TMetafile& metafile);

  // The library's paper code of a paper type; 0 for papers it has no code for.
  static std::int32_t PDFPageSizeOf(TPaperType paperType);

 private:
  const TPdfEntries& Entries() const;
  template <class Entry>
  const Entry& Require(const Entry& entry) const;

  std::unique_ptr<pdf::TPdfWriter> FWriter;
  std::optional<TPdfEntries> FEntries;
};

// The program's one PDF library, loaded at its first use.
TPdfLibrary& PdfLibrary();

}  // namespace quenda::preview
