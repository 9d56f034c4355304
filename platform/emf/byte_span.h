#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace quenda::emf {

// The bytes of a QByteArray as the readers take them.
inline std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}

}  // namespace quenda::emf
