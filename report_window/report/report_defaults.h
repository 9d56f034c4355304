#pragma once

#include <QImage>
#include <QString>
#include <QTextDocument>
#include <memory>

#include "preview/document/pdf_library.h"
#include "preview/store/units.h"

namespace quenda::report {

// The rich-text pages' text when no rich-text file was found: four lines in Arial 8 pt saying
// so.
std::unique_ptr<QTextDocument> DefaultRichText();

// The picture of the picture page that comes with the report.
QImage DefaultPagePicture();

// The document information of the report's PDF files.
preview::TPDFDocumentInfo MasterReportPDFInfo();

// The name of a unit as the report window's units menu lists it ("Pixels", "1/10 mm", ...).
QString UnitsMenuCaption(preview::TUnits units);

}  // namespace quenda::report
