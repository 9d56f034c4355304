/*
 * Joins the page information and the page list into one file, in the same order for loading and
 * saving.
 */
#include "preview/store/page_file.h"

#include "preview/store/file_transfer.h"
#include "preview/store/preview_errors.h"

namespace quenda::preview {

void LoadPageFile(QIODevice& stream, TPageInfo& info, TMetafileList& pages) {
  // A refused information block ends the test, so the pages are then left alone.
  if (!ReadPageInfo(stream, info) || !pages.LoadFromStream(stream)) {
    throw EPreviewLoadError();
  }
}

void SavePageFile(QIODevice& stream, const TPageInfo& info, TMetafileList& pages) {
  WritePageInfo(stream, info);
  pages.SaveToStream(stream);
}

void LoadPageFile(const QString& fileName, TPageInfo& info, TMetafileList& pages) {
  // Errors raised inside the callback gain the file's name and position from ReadFromFile.
  ReadFromFile(fileName, [&](QIODevice& file) { LoadPageFile(file, info, pages); });
}

void SavePageFile(const QString& fileName, const TPageInfo& info, TMetafileList& pages) {
  WriteToFileSafely(fileName, [&](QIODevice& file) { SavePageFile(file, info, pages); });
}

}  // namespace quenda::preview
