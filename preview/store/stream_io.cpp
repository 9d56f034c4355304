/*
 * Moves exact byte counts and little-endian 32-bit integers between memory and streams, and turns
 * a shortfall into an exception so that callers need not check results. The signed integer
 * functions go through the unsigned ones, and those through ReadExact and WriteExact, which
 * CopyBytes also uses for its chunks.
 */
#include "preview/store/stream_io.h"

#include <QFileDevice>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/app/safe_file.h"
#include "preview/store/stream_errors.h"

namespace quenda::preview {

void ReadExact(QIODevice& stream, void* buffer, std::int64_t count) {
  auto* out = static_cast<char*>(buffer);
  // A device may hand over fewer bytes than asked, so the read repeats until the count is met.
  // Zero bytes is treated as the end, like an error, or the loop could spin forever.
  while (count > 0) {
    const qint64 got = stream.read(out, count);
    if (got <= 0) {
      throw EReadError();
    }
    out += got;
    count -= got;
  }
}

void WriteExact(QIODevice& stream, const void* buffer, std::int64_t count) {
  // Cleared first so that a value left by an earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  if (count > 0 && stream.write(static_cast<const char*>(buffer), count) != count) {
    // Which file and why, as the page store is a temporary file the user never named.
    const auto* file = qobject_cast<const QFileDevice*>(&stream);
    const QString reason = app::WriteFailureReason(stream, errno);
    throw EWriteError((file != nullptr && !file->fileName().isEmpty()
                           ? QStringLiteral("\"%1\": %2").arg(file->fileName(), reason)
                           : reason)
                          .toStdString());
  }
}

std::int32_t ReadInt32(QIODevice& stream) {
  return static_cast<std::int32_t>(ReadUInt32(stream));
}

std::uint32_t ReadUInt32(QIODevice& stream) {
  std::uint8_t bytes[4];
  ReadExact(stream, bytes, sizeof bytes);
  return qFromLittleEndian<std::uint32_t>(bytes);
}

void WriteInt32(QIODevice& stream, std::int32_t value) {
  WriteUInt32(stream, static_cast<std::uint32_t>(value));
}

void WriteUInt32(QIODevice& stream, std::uint32_t value) {
  std::uint8_t bytes[4];
  qToLittleEndian(value, bytes);
  WriteExact(stream, bytes, sizeof bytes);
}

void SeekTo(QIODevice& stream, std::int64_t position) {
  if (!stream.seek(position)) {
    throw EReadError("cannot move to byte " + std::to_string(position));
  }
}

std::optional<std::int64_t> RemainingBytes(const QIODevice& stream) {
  if (stream.isSequential()) {
    return std::nullopt;
  }
  return stream.size() - stream.pos();
}

void RequireRemaining(const QIODevice& stream, std::int64_t needed, const char* what) {
  const auto remaining = RemainingBytes(stream);
  // A stream of unknown length passes with any size that is not negative; a shortage there shows
  // up later, in ReadExact.
  if (needed < 0 || (remaining && needed > *remaining)) {
    throw EReadError(std::string(what) + " needs " + std::to_string(needed) +
                     " bytes, but the stream holds " +
                     (remaining ? std::to_string(*remaining) : std::string("fewer")));
  }
}

void CopyBytes(QIODevice& source, QIODevice& target, std::int64_t count,
               const TChunkObserver& onChunk) {
  // The clamp keeps a negative count from turning into a huge size; the loop then copies nothing.
  std::vector<std::uint8_t> buffer(
      static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kCopyChunkSize)));
  // 2,500,000 bytes go as two chunks of 1,048,576 and one of 402,848. The observer runs before the
  // write, so it has seen a chunk even when writing it fails.
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t chunk = std::min(count - done, kCopyChunkSize);
    ReadExact(source, buffer.data(), chunk);
    if (onChunk) {
      onChunk(std::span(buffer.data(), static_cast<std::size_t>(chunk)), done);
    }
    WriteExact(target, buffer.data(), chunk);
    done += chunk;
  }
}

}  // namespace quenda::preview
