/*
 * Moves one page's picture between memory and the store's temporary file and keeps its state flags
 * in step. A change to the live picture arrives through its OnChange callback, marks the entry
 * dirty and is passed on to the owning list. The list decides when CopyToMemory, CopyToStorage or
 * DropMetafile runs, and must pick the one that fits the flags.
 */
#include "preview/store/metafile_entry.h"

#include <string>

#include "preview/store/emf_image_frame.h"
#include "preview/store/metafile_list.h"
#include "preview/store/stream_errors.h"
#include "preview/store/stream_io.h"
#include "preview/store/temporary_file_stream.h"

namespace quenda::preview {

TMetafileEntry::TMetafileEntry(TMetafileList& owner, TMetafileEntryStates states)
    : FOwner(owner), FStates(states) {}

TMetafileEntry::TMetafileEntry(TMetafileList& owner) : TMetafileEntry(owner, msInMemory) {
  AttachMetafile(std::make_unique<emf::TMetafile>());
}

std::unique_ptr<TMetafileEntry> TMetafileEntry::CreateInMemory(TMetafileList& owner,
                                                               const emf::TMetafile& metafile) {
  auto entry = std::make_unique<TMetafileEntry>(owner);
  entry->FMetafile->Assign(metafile);
  // Set outright, so the copy is dirty whether or not Assign reported a change.
  entry->FStates = TMetafileEntryStates(msInMemory) | msDirty;
  return entry;
}

std::unique_ptr<TMetafileEntry> TMetafileEntry::CreateInStorage(TMetafileList& owner,
                                                                std::int64_t offset,
                                                                std::int64_t size) {
  std::unique_ptr<TMetafileEntry> entry(new TMetafileEntry(owner, msInStorage));
  entry->FOffset = offset;
  entry->FSize = size;
  return entry;
}

TMetafileEntry::~TMetafileEntry() = default;

void TMetafileEntry::AttachMetafile(std::unique_ptr<emf::TMetafile> metafile) {
  FMetafile = std::move(metafile);
  // The callback holds a bare `this`, so the entry must keep its address; it cannot be copied, and
  // the list holds it by pointer.
  FMetafile->OnChange = [this] { MetafileChanged(); };
}

void TMetafileEntry::MetafileChanged() {
  // The first change of a fresh entry is the reading of its picture, which nobody needs to hear.
  const bool announce = FSize != 0 || FStates.testFlag(msDirty);
  // Set after the test above, which must see whether the entry was dirty before this change.
  FStates |= msDirty;
  if (announce) {
    FOwner.EntryChanged(*this);
  }
}

void TMetafileEntry::CopyToMemory(QIODevice& storage) {
  SeekTo(storage, FOffset);
  auto metafile = std::make_unique<emf::TMetafile>();
  metafile->SetBytes(ReadEmfImage(storage));
  // Attached only once the bytes are in, so reading them back does not mark the entry dirty; a
  // failed read leaves the entry as it was.
  AttachMetafile(std::move(metafile));
  FStates |= msInMemory;
  TouchCount = 0;
}

bool TMetafileEntry::IsLastBlockOf(const QIODevice& storage) const {
  // The flag matters: an entry never stored has offset 0 and size 0, which would match an empty
  // file.
  return FStates.testFlag(msInStorage) && FOffset + FSize == storage.size();
}

void TMetafileEntry::CopyToStorage(QFileDevice& storage) {
  const std::int64_t fileSize = storage.size();
  // In a file of 1000 bytes, a block at 700 of size 300 is the last and is rewritten at 700; one
  // at 200 is appended at 1000, and its old bytes stay unused.
  const std::int64_t offset = IsLastBlockOf(storage) ? FOffset : fileSize;
  const QByteArray& bytes = FMetafile->Bytes();
  WriteToWorkingFile([&] {
    try {
      if (!storage.seek(offset)) {
        throw EWriteError("cannot reach byte " + std::to_string(offset) + " of the temporary file");
      }
      WriteExact(storage, bytes.constData(), bytes.size());
      // A rewritten last block may have shrunk; what lay beyond it is no page's any more.
      if (!storage.resize(offset + bytes.size())) {
        throw EWriteError("cannot set the size of the temporary file");
      }
    } catch (...) {
      // Leave no torn tail behind an appended block; the entry keeps its picture in memory.
      if (offset == fileSize) {
        storage.resize(fileSize);
      }
      throw;
    }
  });
  // Reached only after a complete write. The picture goes last, because `bytes` refers into it.
  FOffset = offset;
  FSize = bytes.size();
  FStates = msInStorage;
  FMetafile.reset();
}

void TMetafileEntry::DropMetafile() {
  FMetafile.reset();
  FStates &= ~TMetafileEntryStates(msInMemory);
}

}  // namespace quenda::preview
