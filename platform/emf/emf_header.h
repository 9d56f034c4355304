#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/geometry.h"

namespace quenda::emf {

// The EMR_HEADER record as read from a file or written by the recorder.
struct TEmfHeader {
  std::uint32_t HeaderSize = 0;
  gdi::TRect Bounds;  // inclusive, in reference-device pixels
  gdi::TRect Frame;   // inclusive, in 0.01 mm
  std::uint32_t Version = 0;
  std::uint32_t TotalBytes = 0;
  std::uint32_t RecordCount = 0;
  std::uint16_t HandleCount = 0;
  std::uint32_t PaletteEntries = 0;
  gdi::TSize DevicePixels;
  gdi::TSize DeviceMillimetres;
  std::optional<gdi::TSize> DeviceMicrometres;
  // The description block splits at its first NUL into the creator and the description.
  QString CreatedBy;
  QString Description;
};

// Parses and checks the header at the start of `file`: record bounds, signature, version, total
// size against the bytes available, handle count, description inside the header's record.
// Raises EInvalidMetafile on any fault.
TEmfHeader ParseHeader(std::span<const std::uint8_t> file);

}  // namespace quenda::emf
