#pragma once

// The report pages the printing and PDF benchmarks share: forty lines of note text and a framed
// box on each page.

#include <QString>

#include "preview/document/preview_document.h"

namespace quenda::bench {

inline QString PageText(int page, int line) {
  return QStringLiteral("Pagaré Número: %1/12 - line %2 of the report").arg(page).arg(line);
}

// A report page: forty lines of text and a framed box, in tenths of a millimetre.
inline void RecordReport(preview::TPreviewDocument& document, int pages) {
  document.SetUnits(preview::mmLoMetric);
  document.BeginDoc();
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) {
      document.NewPage();
    }
    gdi::vcl::TCanvas& canvas = *document.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(10);
    for (int line = 0; line < 40; ++line) {
      canvas.TextOut(200, 200 + line * 60, PageText(page, line));
    }
    canvas.Brush().SetColor(gdi::vcl::clSilver);
    canvas.Rectangle(200, 2700, 1900, 2850);
  }
  document.EndDoc();
}

}  // namespace quenda::bench
