#pragma once

#include <QIODevice>
#include <QString>

#include "preview/store/metafile_list.h"
#include "preview/store/page_info.h"

namespace quenda::preview {

// A whole page file (".ppv"): the page-information block, then the store's page-list block.
// Loading raises EPreviewLoadError for a block with a wrong signature; read errors and invalid
// pages propagate as the store raises them. The information is applied before the pages are
// read, as the preview control does.
void LoadPageFile(QIODevice& stream, TPageInfo& info, TMetafileList& pages);
void SavePageFile(QIODevice& stream, const TPageInfo& info, TMetafileList& pages);

void LoadPageFile(const QString& fileName, TPageInfo& info, TMetafileList& pages);
// The old file stays as it was unless the new one was written whole.
void SavePageFile(const QString& fileName, const TPageInfo& info, TMetafileList& pages);

}  // namespace quenda::preview
