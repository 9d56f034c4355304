#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "platform/pdf/pdf_info_and_errors.h"

class QPdfWriter;
class QSaveFile;
class QTemporaryFile;

namespace quenda::pdf {

// Writes a PDF document page by page from enhanced metafiles. The pages are played through Qt's
// PDF engine, so they keep their vectors and their text stays text, in embedded font subsets;
// the information dictionary is written afterwards with qpdf, since Qt sets only some of its
// items.
//
// The document goes to a working file beside the target, which takes the target's place only
// when EndDoc completes it: a failed document leaves no file and an existing one as it was.
// Every failure raises EPdfError.
class TPdfWriter {
 public:
  TPdfWriter();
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
  // Plays an enhanced metafile (a complete file image) onto the current page, its frame
  // stretched over the page. A malformed metafile raises its error after what came before it
  // was drawn.
  void RenderMetafile(std::span<const std::uint8_t> emf);
  // Completes the document and puts it in place. A document on which nothing was drawn gets one
  // blank page of the last size set: PDF readers refuse a document without pages.
  void EndDoc();

 private:
  struct TPlacement {
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    double ConverterX = 1;
    double ConverterY = 1;
  };

  void RequireDocument() const;
  // Makes the current page exist in the engine, sized from the last SetPage.
  void StartPage();
  // The engine's draft did not take what was written: the system's reason, and the folder the
  // draft lies in, where room must be made.
  [[noreturn]] void FailWritingDraft(int error) const;
  void Abandon();

  QString FFileName;
  std::unique_ptr<QSaveFile> FTarget;
  std::unique_ptr<QTemporaryFile> FEngineOutput;
  std::unique_ptr<QPdfWriter> FEngine;
  QPainter FPainter;
  QPageLayout FPageLayout;
  bool FPageStarted = false;
  TPlacement FPlacement;
  std::map<TPdfInfoItem, QString> FInfo;
};

}  // namespace quenda::pdf
