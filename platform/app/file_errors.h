#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <string>

namespace quenda::app {

// What could not be done with a file.
enum class TFileFailure : std::uint8_t { Open, Create, Write };

// The one wording of a failed file operation, for every layer: `Cannot open file "NAME". REASON`
// (or create, or write), the reason as the system gave it; without one the sentence ends at the
// name.
std::string FileErrorMessage(TFileFailure failure, const QString& fileName,
                             const QString& reason = {});

// Content of a file that is not what it should be: `NAME: at byte OFFSET: DETAIL`, the offset
// where reading stopped, so that a user can tell a damaged file from a bug.
std::string MalformedFileMessage(const QString& fileName, qint64 offset, const std::string& detail);

}  // namespace quenda::app
