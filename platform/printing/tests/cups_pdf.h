#pragma once

// Jobs printed on the CUPS queue of the PDF back end (added by scripts/test-services.sh), read
// back from the PDF files the back end writes.

#include <QString>

namespace quenda::printing::testing {

inline constexpr char kPdfQueue[] = "QuendaPDF";

// Where the CUPS PDF back end puts a job of this user.
QString PdfOutputFolder();
// The PDF of the job whose title contains `title`; empty when none arrives within 30 seconds.
QString WaitForPdf(const QString& folder, const QString& title);
// "612 x 792" from pdfinfo's "Page size:" line; empty while the file does not parse.
QString PageSizeInPoints(const QString& pdf);
// The page size once the back end has finished writing the file in place.
QString WaitForPageSize(const QString& pdf);
// pdfinfo's page count, and the text pdftotext reads.
int PageCountOf(const QString& pdf);
QString TextOf(const QString& pdf);

}  // namespace quenda::printing::testing
