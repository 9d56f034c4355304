#pragma once

#include <QIODevice>
#include <QString>
#include <map>

#include "platform/pdf/pdf_info_and_errors.h"

namespace quenda::pdf {

// Writes the finished document into `target`: the draft Qt's engine wrote, with its information
// dictionary holding exactly `info`, streams compressed and objects packed into object streams.
// Raises EPdfError naming `fileName` when the draft cannot be read or the target cannot take the
// document.
void WriteFinishedPdf(const QString& draftFile, const std::map<TPdfInfoItem, QString>& info,
                      const QString& fileName, QIODevice& target);

}  // namespace quenda::pdf
