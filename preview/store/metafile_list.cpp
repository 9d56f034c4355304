/*
 * Keeps the pages in order in FEntries, which owns them, while FCachedEntries points at those
 * whose picture is in memory. Page access goes through GetCachedEntry, which fetches a stored page
 * from FStorage after ReduceCacheEntries has made room by writing out dirty pictures or dropping
 * clean ones. Loading either fills the cache or copies the whole data block to the temporary file,
 * and saving draws on both places. Changes to the page order are reported after they are done.
 */
#include "preview/store/metafile_list.h"

#include <algorithm>
#include <limits>
#include <string>

#include "preview/store/emf_image_frame.h"
#include "preview/store/file_transfer.h"
#include "preview/store/list_index.h"
#include "preview/store/page_boundary_scanner.h"
#include "preview/store/stream_errors.h"
#include "preview/store/stream_header.h"
#include "preview/store/stream_io.h"

namespace quenda::preview {

TMetafileList::~TMetafileList() {
  Reset();
}

TMetafileEntry& TMetafileList::Items(int index) {
  return GetCachedEntry(index);
}

// The reference holds only while the page stays cached: with CacheSize 1, fetching another page
// destroys this picture.
emf::TMetafile& TMetafileList::Metafiles(int index) {
  return *GetCachedEntry(index).Metafile();
}

const TMetafileEntry& TMetafileList::PeekEntry(int index) const {
  CheckListIndex(index, Count());
  return *FEntries[static_cast<std::size_t>(index)];
}

void TMetafileList::SetCacheSize(int value) {
  // At least 1, because Insert and GetCachedEntry make room by reducing to FCacheSize - 1; below 0
  // the eviction loop would go on with an empty cache.
  value = std::max(value, 1);
  if (value == FCacheSize) {
    return;
  }
  FCacheSize = value;
  if (static_cast<int>(FCachedEntries.size()) > value) {
    ReduceCacheEntries(value);
  }
}

void TMetafileList::Clear() {
  if (FEntries.empty()) {
    return;
  }
  Reset();
  DoMultipleChange(0, -1);
}

int TMetafileList::Add(const emf::TMetafile& metafile) {
  const int index = Count();
  Insert(index, metafile);
  return index;
}

void TMetafileList::Insert(int index, const emf::TMetafile& metafile) {
  // An index out of range is pulled to the nearest end, not refused as in Delete: with 3 pages, 9
  // appends and -1 inserts in front.
  index = std::clamp(index, 0, Count());
  ReduceCacheEntries(FCacheSize - 1);
  auto entry = TMetafileEntry::CreateInMemory(*this, metafile);
  FCachedEntries.push_back(entry.get());
  FEntries.insert(FEntries.begin() + index, std::move(entry));
  DoMultipleChange(index, Count() - 1);
}

void TMetafileList::Delete(int index) {
  if (Count() == 1 && index == 0) {
    Clear();
    return;
  }
  CheckListIndex(index, Count());
  TMetafileEntry* entry = FEntries[static_cast<std::size_t>(index)].get();
  // The bare pointer must leave the cache before FEntries destroys the entry.
  if (entry->States().testFlag(msInMemory)) {
    std::erase(FCachedEntries, entry);
  }
  // Space is reclaimed only at the end of the file; a failed truncation costs space, not pages.
  if (FStorage && entry->IsLastBlockOf(*FStorage)) {
    FStorage->resize(entry->Offset());
  }
  FEntries.erase(FEntries.begin() + index);
  // The pages behind the removed one have new indexes. Removing the last of 3 pages reports 2 to
  // 1, a range without pages.
  DoMultipleChange(index, Count() - 1);
}

void TMetafileList::Exchange(int index1, int index2) {
  CheckListIndex(index1, Count());
  CheckListIndex(index2, Count());
  if (index1 == index2) {
    return;
  }
  std::swap(FEntries[static_cast<std::size_t>(index1)], FEntries[static_cast<std::size_t>(index2)]);
  DoMultipleChange(std::min(index1, index2), std::max(index1, index2));
}

void TMetafileList::Move(int curIndex, int newIndex) {
  CheckListIndex(curIndex, Count());
  CheckListIndex(newIndex, Count());
  if (curIndex == newIndex) {
    return;
  }
  auto entry = std::move(FEntries[static_cast<std::size_t>(curIndex)]);
  FEntries.erase(FEntries.begin() + curIndex);
  // After the erase, newIndex is the page's final place: moving 0 to 2 in A B C D gives B C A D,
  // and 0 to 2 is the range reported.
  FEntries.insert(FEntries.begin() + newIndex, std::move(entry));
  DoMultipleChange(std::min(curIndex, newIndex), std::max(curIndex, newIndex));
}

bool TMetafileList::LoadFromStream(QIODevice& stream) {
  if (!ReadStreamHeader(stream, PageListHeader)) {
    return false;
  }
  // Done only after the signature matched, so a foreign stream costs no pages.
  Clear();
  const std::uint32_t dataSize = ReadUInt32(stream);
  const std::int32_t count = ReadInt32(stream);
  if (count < 0) {
    throw EReadError("the page count " + std::to_string(count) + " is negative");
  }
  try {
    if (count <= FCacheSize) {
      ReadPagesIntoMemory(stream, count);
    } else {
      ReadPagesIntoStorage(stream, count, dataSize);
    }
  } catch (...) {
    // The owner heard of the clearing and of nothing since; an empty store keeps it right.
    Reset();
    throw;
  }
  if (count > 0) {
    DoMultipleChange(0, count - 1);
  }
  return true;
}

void TMetafileList::ReadPagesIntoMemory(QIODevice& stream, std::int32_t count) {
  // Each page takes at least 108 bytes, so a count of 10 calls for 1080 bytes before the first
  // page is read.
  RequireRemaining(stream, count * kMinEmfImageSize, "the page count");
  for (std::int32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<TMetafileEntry>(*this);
    entry->Metafile()->SetBytes(ReadEmfImage(stream));
    FCachedEntries.push_back(entry.get());
    FEntries.push_back(std::move(entry));
  }
}

void TMetafileList::ReadPagesIntoStorage(QIODevice& stream, std::int32_t count,
                                         std::int64_t dataSize) {
  RequireRemaining(stream, dataSize, "the page data");
  if (count * kMinEmfImageSize > dataSize) {
    throw EReadError(std::to_string(count) + " pages cannot fit in " + std::to_string(dataSize) +
                     " bytes of page data");
  }
  TPageBoundaryScanner scanner(count, dataSize);
  QFileDevice& storage = RequireStorage();
  WriteToWorkingFile([&] {
    CopyBytes(stream, storage, dataSize,
              [&scanner](std::span<const std::uint8_t> chunk, std::int64_t offset) {
                scanner.Feed(chunk, offset);
              });
  });
  const auto& extents = scanner.Finish();
  FEntries.reserve(extents.size());
  for (const TPageExtent& extent : extents) {
    // Extents count from the start of the page data. They serve as file offsets because the
    // clearing in LoadFromStream left no old temporary file, so the copy began at byte 0 of a new
    // one.
    FEntries.push_back(TMetafileEntry::CreateInStorage(*this, extent.Offset, extent.Size));
  }
}

std::int64_t TMetafileList::PageDataSize() const {
  std::int64_t total = 0;
  for (const auto& entry : FEntries) {
    // Must choose each page's source exactly as SaveToStream does, or the size checked would not
    // be the size written; the stored bytes of a dirty page are out of date.
    const bool fromMemory =
        entry->States().testFlag(msDirty) || !entry->States().testFlag(msInStorage);
    total += fromMemory ? entry->Metafile()->Bytes().size() : entry->Size();
  }
  return total;
}

void TMetafileList::SaveToStream(QIODevice& stream) {
  // The block records its data size in 32 bits; a larger document would be written with a
  // wrong size and could not be read back, so it is refused before anything is written.
  const std::int64_t dataSize = PageDataSize();
  if (dataSize > std::numeric_limits<std::uint32_t>::max()) {
    throw EWriteError("the pages take " + std::to_string(dataSize) +
                      " bytes, more than a page file can hold");
  }
  WriteStreamHeader(stream, PageListHeader);
  const std::int64_t sizePosition = stream.pos();
  // Holds the place of the data size, which is taken from the stream's position once the pages are
  // out; the stream must therefore allow seeking back.
  WriteUInt32(stream, 0);
  WriteInt32(stream, Count());
  const std::int64_t dataStart = stream.pos();
  for (std::size_t i = 0; i < FEntries.size();) {
    const TMetafileEntry& entry = *FEntries[i];
    if (entry.States().testFlag(msDirty) || !entry.States().testFlag(msInStorage)) {
      const QByteArray& bytes = entry.Metafile()->Bytes();
      WriteExact(stream, bytes.constData(), bytes.size());
      ++i;
      continue;
    }
    // Stored pages that lie back to back in the temporary file, as after loading a document,
    // go out in one copy.
    std::int64_t runSize = entry.Size();
    // With blocks at 0, 200 and 700 of sizes 200, 300 and 100, runSize grows from 200 to 500; the
    // third page does not start at 500 and ends the run, and i stays on it for the next round.
    for (++i; i < FEntries.size(); ++i) {
      const TMetafileEntry& next = *FEntries[i];
      if (next.States().testFlag(msDirty) || !next.States().testFlag(msInStorage) ||
          next.Offset() != entry.Offset() + runSize) {
        break;
      }
      runSize += next.Size();
    }
    SeekTo(*FStorage, entry.Offset());
    CopyBytes(*FStorage, stream, runSize);
  }
  const std::int64_t written = stream.pos() - dataStart;
  SeekTo(stream, sizePosition);
  WriteUInt32(stream, static_cast<std::uint32_t>(written));
  WriteInt32(stream, Count());
  // Leaves the stream behind the block, so that what is written next does not land on the pages.
  SeekTo(stream, dataStart + written);
}

bool TMetafileList::LoadFromFile(const QString& fileName) {
  bool loaded = false;
  ReadFromFile(fileName, [&](QIODevice& file) { loaded = LoadFromStream(file); });
  return loaded;
}

void TMetafileList::SaveToFile(const QString& fileName) {
  WriteToFileSafely(fileName, [this](QIODevice& file) { SaveToStream(file); });
}

void TMetafileList::Reset() {
  FCachedEntries.clear();
  FEntries.clear();
  FStorage.reset();
}

void TMetafileList::ReduceCacheEntries(int numOfEntries) {
  while (static_cast<int>(FCachedEntries.size()) > numOfEntries) {
    // Least touched first; among equals the one that entered the cache last.
    auto victim = FCachedEntries.end() - 1;
    // Only a strictly lower count takes over, so touches of 2, 1, 1 evict the third.
    for (auto it = victim; it != FCachedEntries.begin();) {
      --it;
      if ((*it)->TouchCount < (*victim)->TouchCount) {
        victim = it;
      }
    }
    if ((*victim)->States().testFlag(msDirty)) {
      (*victim)->CopyToStorage(RequireStorage());
    } else {
      (*victim)->DropMetafile();
    }
    // Erased last, so a picture whose write failed is still in the cache and can be evicted later.
    FCachedEntries.erase(victim);
  }
}

TMetafileEntry& TMetafileList::GetCachedEntry(int index) {
  CheckListIndex(index, Count());
  TMetafileEntry& entry = *FEntries[static_cast<std::size_t>(index)];
  if (!entry.States().testFlag(msInMemory)) {
    if (static_cast<int>(FCachedEntries.size()) >= FCacheSize) {
      ReduceCacheEntries(FCacheSize - 1);
    }
    entry.CopyToMemory(*FStorage);
    FCachedEntries.push_back(&entry);
  }
  // CopyToMemory set the count to 0, so a fetched page starts at 1, while an inserted one stays at
  // 0 until it is accessed and is evicted sooner.
  ++entry.TouchCount;
  return entry;
}

QFileDevice& TMetafileList::RequireStorage() {
  // A file the system refused holds nothing yet, so the next need may try again.
  if (!FStorage || !FStorage->isOpen()) {
    FStorage = std::make_unique<TTemporaryFileStream>();
  }
  return *FStorage;
}

void TMetafileList::EntryChanged(const TMetafileEntry& entry) {
  // Inserting, deleting and moving shift the pages, so an entry's index is searched for when
  // needed. An entry still being filled is not in the list yet and is passed over.
  const auto found = std::find_if(FEntries.begin(), FEntries.end(),
                                  [&entry](const auto& item) { return item.get() == &entry; });
  if (found != FEntries.end()) {
    DoSingleChange(static_cast<int>(found - FEntries.begin()));
  }
}

void TMetafileList::DoSingleChange(int index) {
  if (OnSingleChange) {
    OnSingleChange(*this, index);
  }
}

void TMetafileList::DoMultipleChange(int startIndex, int endIndex) {
  if (OnMultipleChange) {
    OnMultipleChange(*this, startIndex, endIndex);
  }
}

}  // namespace quenda::preview
