/*
 * Holds 32-bit integers in a vector and addresses them by a checked index. Items, SetItems and
 * Insert raise EListError for an index outside the list, while a search by value answers -1 when
 * nothing matches. Loading restores the length alone.
 */
#include "preview/store/integer_list.h"

#include <algorithm>

#include "preview/store/list_index.h"
#include "preview/store/stream_io.h"

namespace quenda::preview {

std::int32_t TIntegerList::Items(int index) const {
  CheckListIndex(index, Count());
  return FItems[static_cast<std::size_t>(index)];
}

void TIntegerList::SetItems(int index, std::int32_t value) {
  CheckListIndex(index, Count());
  FItems[static_cast<std::size_t>(index)] = value;
}

int TIntegerList::Add(std::int32_t value) {
  FItems.push_back(value);
  return Count() - 1;
}

void TIntegerList::Insert(int index, std::int32_t value) {
  // Inserting at Count appends, as for every list.
  CheckListIndex(index, Count() + 1);
  FItems.insert(FItems.begin() + index, value);
}

// Takes out the first match only, so later duplicates stay; from 5, 7, 5 removing 5 leaves 7, 5
// and returns 0.
int TIntegerList::Remove(std::int32_t value) {
  const int index = IndexOf(value);
  if (index >= 0) {
    FItems.erase(FItems.begin() + index);
  }
  return index;
}

// An absent value gives 0, the same result as taking out a stored 0.
std::int32_t TIntegerList::Extract(std::int32_t value) {
  return Remove(value) >= 0 ? value : 0;
}

int TIntegerList::IndexOf(std::int32_t value) const {
  const auto found = std::find(FItems.begin(), FItems.end(), value);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

std::int32_t TIntegerList::First() const {
  return Items(0);
}

// On an empty list this asks for index -1, which raises EListError.
std::int32_t TIntegerList::Last() const {
  return Items(Count() - 1);
}

void TIntegerList::Sort() {
  std::sort(FItems.begin(), FItems.end());
}

void TIntegerList::SaveToStream(QIODevice& stream) const {
  WriteInt32(stream, Count());
}

void TIntegerList::LoadFromStream(QIODevice& stream) {
  // Emptied before the count is read, so a failed read or a refused count leaves an empty list.
  Clear();
  const std::int32_t count = ReadInt32(stream);
  // The values are not in the stream, so only the list's own limit bounds what a file can ask
  // to be allocated.
  if (count < 0 || count > kMaxListSize) {
    throw EListCountError(count);
  }
  FItems.assign(static_cast<std::size_t>(count), 0);
}

}  // namespace quenda::preview
