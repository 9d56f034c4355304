#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

#include "platform/emf/metafile.h"

namespace quenda::preview::testing {

// A small real EMF image: a header whose bounds carry `tag`, `rectangles` rectangle records
// (so pages of different lengths can be made), and the end record. 108 + 24 * rectangles bytes.
inline QByteArray EmfImage(std::int32_t tag, int rectangles = 0) {
  QByteArray bytes;
  const auto put = [&bytes](std::uint32_t value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
  };
  const std::uint32_t total = 108 + 24 * static_cast<std::uint32_t>(rectangles);
  put(1);                                // EMR_HEADER
  put(88);                               // record size
  put(static_cast<std::uint32_t>(tag));  // bounds
  put(0);
  put(static_cast<std::uint32_t>(tag) + 100);
  put(100);
  for (std::uint32_t v : {0u, 0u, 2000u, 2000u})
    put(v);         // frame, 0.01 mm
  put(0x464D4520);  // " EMF"
  put(0x10000);     // version
  put(total);
  put(2 + static_cast<std::uint32_t>(rectangles));  // records
  put(1);                                           // handles (16 bits) and reserved
  put(0);                                           // description length
  put(0);                                           // description offset
  put(0);                                           // palette entries
  put(800);                                         // device, pixels
  put(600);
  put(320);  // device, millimetres
  put(240);
  for (int i = 0; i < rectangles; ++i) {
    put(43);  // EMR_RECTANGLE
    put(24);
    for (std::uint32_t v : {10u + 5u * static_cast<std::uint32_t>(i), 10u, 60u, 50u})
      put(v);
  }
  put(14);  // EMR_EOF
  put(20);
  put(0);
  put(16);
  put(20);
  return bytes;
}

inline emf::TMetafile Page(std::int32_t tag, int rectangles = 0) {
  emf::TMetafile page;
  page.SetBytes(EmfImage(tag, rectangles));
  return page;
}

}  // namespace quenda::preview::testing
