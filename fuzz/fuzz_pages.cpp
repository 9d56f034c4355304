// A page file (".ppv") is outside input: the information block, the page-list block, and every
// page through the metafile validator. Each input is read twice, into a store whose cache holds
// every page and into one that must copy the page data to its temporary file; what loads is
// fetched page by page and saved again, and must load back the same.
#include <QBuffer>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "platform/emf/emf_error.h"
#include "preview/store/list_index.h"
#include "preview/store/metafile_list.h"
#include "preview/store/page_file.h"
#include "preview/store/preview_errors.h"
#include "preview/store/stream_errors.h"

namespace {

using namespace quenda::preview;

void LoadAndResave(const QByteArray& input, int cacheSize) {
  QBuffer stream;
  stream.setData(input);
  stream.open(QIODevice::ReadOnly);
  TMetafileList pages;
  pages.SetCacheSize(cacheSize);
  TPageInfo info;
  try {
    LoadPageFile(stream, info, pages);
  } catch (const EReadError&) {
    return;
  } catch (const EPreviewLoadError&) {
    return;
  } catch (const quenda::emf::EInvalidMetafile&) {
    return;
  }
  for (int i = 0; i < pages.Count(); ++i) {
    try {
      pages.Items(i);
    } catch (const quenda::emf::EInvalidMetafile&) {
      pages.Delete(i--);  // a page only a fetch finds bad; the rest must still save
    } catch (const EReadError&) {
      pages.Delete(i--);
    }
  }
  QBuffer saved;
  saved.open(QIODevice::ReadWrite);
  SavePageFile(saved, info, pages);
  saved.seek(0);
  TMetafileList reloaded;
  reloaded.SetCacheSize(cacheSize);
  TPageInfo reloadedInfo;
  LoadPageFile(saved, reloadedInfo, reloaded);
  if (reloaded.Count() != pages.Count()) {
    throw std::logic_error("a saved page file loads back with another page count");
  }
  for (int i = 0; i < pages.Count(); ++i) {
    if (reloaded.Metafiles(i).Bytes() != pages.Metafiles(i).Bytes()) {
      throw std::logic_error("a saved page loads back different");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  LoadAndResave(input, 10);
  LoadAndResave(input, 1);
  return 0;
}
