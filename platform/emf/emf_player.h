#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi/device_context.h"

namespace quenda::emf {

// Plays a metafile into `dc` with its frame stretched onto `dest` (logical coordinates of `dc`).
// The metafile starts from GDI's default drawing state and cannot change the caller's: the
// context is saved before and restored after, also on failure, and the metafile's clipping
// stays inside the caller's. Every record is checked before it is used; a malformed one raises
// EInvalidMetafile after what came before it has been drawn.
void PlayMetafile(std::span<const std::uint8_t> file, gdi::TDeviceContext& dc,
                  const gdi::TRect& dest);

}  // namespace quenda::emf
