#pragma once

#include <QFileDevice>
#include <QFlags>
#include <cstdint>
#include <memory>

#include "platform/emf/metafile.h"

namespace quenda::preview {

class TMetafileList;

enum TMetafileEntryState : std::uint8_t { msInMemory = 1, msInStorage = 2, msDirty = 4 };
using TMetafileEntryStates = QFlags<TMetafileEntryState>;

// One page of the store. Its picture is in memory, in the store's temporary file, or both; a
// picture in memory that differs from the stored bytes (or was never stored) is dirty.
// Invariants: without msInMemory the entry has msInStorage; msDirty implies msInMemory; an entry
// in memory and clean is also in storage.
class TMetafileEntry {
 public:
  // A new, empty picture in memory, about to be read: the reading marks it dirty silently.
  explicit TMetafileEntry(TMetafileList& owner);
  // A copy of `metafile`, in memory and dirty.
  static std::unique_ptr<TMetafileEntry> CreateInMemory(TMetafileList& owner,
                                                        const emf::TMetafile& metafile);
  // No picture in memory; its bytes lie at `offset` in the temporary file.
  static std::unique_ptr<TMetafileEntry> CreateInStorage(TMetafileList& owner, std::int64_t offset,
                                                         std::int64_t size);
  ~TMetafileEntry();
  TMetafileEntry(const TMetafileEntry&) = delete;
  TMetafileEntry& operator=(const TMetafileEntry&) = delete;

  TMetafileList& Owner() const { return FOwner; }
  TMetafileEntryStates States() const { return FStates; }
  std::int64_t Offset() const { return FOffset; }
  std::int64_t Size() const { return FSize; }
  emf::TMetafile* Metafile() const { return FMetafile.get(); }

  // Accesses since the picture was last brought into memory; the cache evicts the least touched.
  std::int32_t TouchCount = 0;

 private:
  friend class TMetafileList;

  TMetafileEntry(TMetafileList& owner, TMetafileEntryStates states);
  void AttachMetafile(std::unique_ptr<emf::TMetafile> metafile);
  void MetafileChanged();
  // Only for an entry in storage and not in memory. The entry stays clean.
  void CopyToMemory(QIODevice& storage);
  // Only for a dirty entry. Rewrites the block in place when it is the last in the file,
  // appends otherwise; a failed write leaves the entry in memory and dirty.
  void CopyToStorage(QFileDevice& storage);
  // Drops the in-memory picture of a clean entry, which storage already holds.
  void DropMetafile();
  bool IsLastBlockOf(const QIODevice& storage) const;

  TMetafileList& FOwner;
  std::unique_ptr<emf::TMetafile> FMetafile;
  TMetafileEntryStates FStates;
  std::int64_t FOffset = 0;
  std::int64_t FSize = 0;
};

}  // namespace quenda::preview

Q_DECLARE_OPERATORS_FOR_FLAGS(quenda::preview::TMetafileEntryStates)
