/*
 * Builds page-list blocks in memory and feeds them to a list, so tests can damage single bytes
 * before loading. PageListBlock writes the header, the total data size, the page count and then
 * the images back to back.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <vector>

#include "preview/store/metafile_list.h"
#include "preview/store/stream_header.h"
#include "preview/store/stream_io.h"
#include "preview/store/tests/emf_pages.h"

namespace quenda::preview::testing {

// Distinct pages of a few lengths.
inline std::vector<QByteArray> Images(int count) {
  std::vector<QByteArray> images;
  for (int i = 0; i < count; ++i) {
    // The tag makes the images differ, and the rectangle count cycles through 0, 1 and 2, giving
    // lengths of 108, 132 and 156 bytes.
    images.push_back(EmfImage(i + 1, i % 3));
  }
  return images;
}

inline std::int64_t DataSize(const std::vector<QByteArray>& images) {
  std::int64_t size = 0;
  for (const QByteArray& image : images) {
    size += image.size();
  }
  return size;
}

// A page-list block put together from raw images, so loading is tested apart from saving.
inline QByteArray PageListBlock(const std::vector<QByteArray>& images) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  WriteStreamHeader(buffer, PageListHeader);
  WriteUInt32(buffer, static_cast<std::uint32_t>(DataSize(images)));
  WriteInt32(buffer, static_cast<std::int32_t>(images.size()));
  for (const QByteArray& image : images) {
    buffer.write(image);
  }
  return buffer.data();
}

inline bool LoadBlock(TMetafileList& list, QByteArray bytes) {
  // The buffer works on the by-value parameter, so the caller's block stays unchanged.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return list.LoadFromStream(buffer);
}

}  // namespace quenda::preview::testing
