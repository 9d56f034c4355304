#pragma once

#include <QIODevice>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace quenda::preview {

// Page data moves between streams in pieces of this size, so a page file of any length is copied
// through a buffer of bounded size.
inline constexpr std::int64_t kCopyChunkSize = 1'048'576;

// Reads exactly `count` bytes or raises EReadError.
void ReadExact(QIODevice& stream, void* buffer, std::int64_t count);
// Writes all `count` bytes or raises EWriteError.
void WriteExact(QIODevice& stream, const void* buffer, std::int64_t count);

std::int32_t ReadInt32(QIODevice& stream);
std::uint32_t ReadUInt32(QIODevice& stream);
void WriteInt32(QIODevice& stream, std::int32_t value);
void WriteUInt32(QIODevice& stream, std::uint32_t value);

// Moves the stream to `position`, raising EReadError when it cannot get there.
void SeekTo(QIODevice& stream, std::int64_t position);

// Bytes left between the position and the end, when the stream knows its end; a pipe does not.
std::optional<std::int64_t> RemainingBytes(const QIODevice& stream);

// Raises EReadError unless the stream can still hold `needed` bytes. Called before anything is
// allocated for a count or size read from outside input.
void RequireRemaining(const QIODevice& stream, std::int64_t needed, const char* what);

// Copies `count` bytes from the position of `source` to the position of `target` in chunks of
// at most kCopyChunkSize. `onChunk`, when given, sees every chunk with its offset in the copy.
using TChunkObserver =
    std::function<void(std::span<const std::uint8_t> chunk, std::int64_t offset)>;
void CopyBytes(QIODevice& source, QIODevice& target, std::int64_t count,
               const TChunkObserver& onChunk = {});

}  // namespace quenda::preview
