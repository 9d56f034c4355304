#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/emf/metafile.h"
#include "preview/store/metafile_entry.h"
#include "preview/store/temporary_file_stream.h"

namespace quenda::preview {

// The page store: the pages of a document in order, at most CacheSize of them as live pictures,
// the others as EMF bytes in a temporary file made on first need. Reports every change of the
// page list to its owner, and reads and writes the page-list block of the page file.
class TMetafileList {
 public:
  using TSingleChangeEvent = std::function<void(TMetafileList& sender, int index)>;
  // An end index below 0 means the store is now empty.
  using TMultipleChangeEvent =
      std::function<void(TMetafileList& sender, int startIndex, int endIndex)>;

  TMetafileList() = default;
  ~TMetafileList();
  TMetafileList(const TMetafileList&) = delete;
  TMetafileList& operator=(const TMetafileList&) = delete;

  int Count() const { return static_cast<int>(FEntries.size()); }
  // Both bring the page into memory and count as one touch.
  TMetafileEntry& Items(int index);
  emf::TMetafile& Metafiles(int index);
  // The entry as it stands, neither fetched nor touched: for showing the store's own state.
  const TMetafileEntry& PeekEntry(int index) const;

  int CacheSize() const { return FCacheSize; }
  void SetCacheSize(int value);
  // The temporary file, absent until a page had to be written out.
  const QIODevice* Storage() const { return FStorage.get(); }

  TSingleChangeEvent OnSingleChange;
  TMultipleChangeEvent OnMultipleChange;

  void Clear();
  // The store keeps a copy; the caller's metafile stays the caller's.
  int Add(const emf::TMetafile& metafile);
  void Insert(int index, const emf::TMetafile& metafile);
  void Delete(int index);
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);

  // False, with the store untouched, when the block's signature is not "QVPL". On a read error
  // or an invalid page the store is left empty, as its owner was told by the clearing.
  bool LoadFromStream(QIODevice& stream);
  void SaveToStream(QIODevice& stream);
  bool LoadFromFile(const QString& fileName);
  // Replaces the file only once the whole block is written.
  void SaveToFile(const QString& fileName);

 private:
  friend class TMetafileEntry;

  void Reset();
  void ReduceCacheEntries(int numOfEntries);
  TMetafileEntry& GetCachedEntry(int index);
  QFileDevice& RequireStorage();
  void EntryChanged(const TMetafileEntry& entry);
  void DoSingleChange(int index);
  void DoMultipleChange(int startIndex, int endIndex);
  void ReadPagesIntoMemory(QIODevice& stream, std::int32_t count);
  void ReadPagesIntoStorage(QIODevice& stream, std::int32_t count, std::int64_t dataSize);
  std::int64_t PageDataSize() const;

  std::vector<std::unique_ptr<TMetafileEntry>> FEntries;
  std::vector<TMetafileEntry*> FCachedEntries;
  std::unique_ptr<TTemporaryFileStream> FStorage;
  int FCacheSize = 10;
};

}  // namespace quenda::preview
