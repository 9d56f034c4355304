#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "platform/pdf/pdf_info_and_errors.h"

class QPDF;

namespace quenda::pdf {

// A draft Qt's engine wrote, read back for the finishing step.
class TReadDraft {
 public:
  // Reads `bytes`, the document's `number`th draft; `catalogued`: its first page is the one that
  // made every draft embed the same fonts, and is no page of the document. Raises EPdfError
  // naming `fileName`, the document's.
  TReadDraft(const QByteArray& bytes, bool catalogued, int number, const QString& fileName);
  ~TReadDraft();
  TReadDraft(TReadDraft&&) noexcept;
  TReadDraft& operator=(TReadDraft&&) noexcept;

 private:
  friend void WriteFinishedPdf(std::vector<TReadDraft>& drafts,
                               const std::map<TPdfInfoItem, QString>& info, const QString& fileName,
                               QIODevice& target);

  QByteArray FBytes;  // what the document reads from
  std::unique_ptr<QPDF> FDocument;
  bool FCatalogued;
};

// Writes the finished document into `target`: the pages of the drafts, in order; a font that
// several drafts embed alike is kept once. Its information dictionary holds exactly `info` and
// the first draft's creation date; streams are compressed and objects packed into object
// streams. Raises EPdfError naming `fileName` when the target cannot take the document.
void WriteFinishedPdf(std::vector<TReadDraft>& drafts, const std::map<TPdfInfoItem, QString>& info,
                      const QString& fileName, QIODevice& target);

}  // namespace quenda::pdf
