#pragma once

#include <QIODevice>
#include <cstdint>
#include <vector>

namespace quenda::preview {

// Page numbers and offsets passed between the thumbnail view and printing. The stream form
// carries only the count, so a loaded list holds that many zeros.
class TIntegerList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  std::int32_t Items(int index) const;
  void SetItems(int index, std::int32_t value);

  int Add(std::int32_t value);
  void Insert(int index, std::int32_t value);
  int Remove(std::int32_t value);
  std::int32_t Extract(std::int32_t value);
  int IndexOf(std::int32_t value) const;
  std::int32_t First() const;
  std::int32_t Last() const;
  void Sort();
  void Clear() { FItems.clear(); }

  void SaveToStream(QIODevice& stream) const;
  void LoadFromStream(QIODevice& stream);

 private:
  std::vector<std::int32_t> FItems;
};

}  // namespace quenda::preview
