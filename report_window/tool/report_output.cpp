#include "report_window/tool/report_output.h"

#include <QFileInfo>

#include "platform/app/safe_file.h"
#include "preview/document/pdf_library.h"
#include "preview/document/preview_document.h"
#include "preview/tool/pages_commands.h"

namespace quenda::report::tool {

void WriteReport(preview::TPreviewDocument& document, const QString& target,
                 preview::TPdfLibrary& pdfLibrary) {
  const QString format = QFileInfo(target).suffix().toLower();
  if (format == QLatin1String("tif")) {
    preview::tool::SaveEveryPageAsTIF(document, target, 0);
    return;
  }
  app::WriteFileSafelyByName(target, [&](const QString& file) {
    if (format == QLatin1String("ppv")) {
      document.SaveToFile(file);
    } else {
      document.SaveAsPDF(file, pdfLibrary);
    }
  });
}

QString ReportFileName(const QString& clientName, int loanNumber, const QString& format) {
  QString name = clientName.simplified();
  for (QChar& c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) {
      c = QLatin1Char('_');
    }
  }
  // A name of dots alone would climb out of the folder or hide the file.
  while (name.startsWith(QLatin1Char('.'))) {
    name.remove(0, 1);
  }
  // At most four bytes a character in the file system's UTF-8: well within a name's 255 bytes.
  constexpr qsizetype kMaxNameUnits = 60;
  if (name.size() > kMaxNameUnits) {
    name.truncate(name.at(kMaxNameUnits - 1).isHighSurrogate() ? kMaxNameUnits - 1 : kMaxNameUnits);
  }
  if (name.isEmpty()) {
    name = QStringLiteral("client");
  }
  return QStringLiteral("%1 - loan %2.%3").arg(name).arg(loanNumber).arg(format);
}

}  // namespace quenda::report::tool
