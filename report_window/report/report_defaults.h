#pragma once

#include <QImage>
#include <QString>
#include <QTextDocument>
#include <memory>

#include "preview/document/pdf_library.h"
#include "preview/document/preview_document.h"
#include "preview/store/units.h"

namespace quenda::report {

// The rich-text pages' text when no rich-text file was found: four lines in Arial 8 pt saying
// so.
std::unique_ptr<QTextDocument> DefaultRichText();

// The report's rich-text file in `folder`, "ZAZEVIVO.rtf" in whatever case its name is written
// (the message of the default text spells it "ZazeVivo.rtf"), the name in that very case first;
// empty when there is none.
QString RichTextFileIn(const QString& folder);

// The picture of the picture page that comes with the report.
QImage DefaultPagePicture();

// The document information of the report's PDF files.
preview::TPDFDocumentInfo MasterReportPDFInfo();

// What the report window and quenda-report both set on the document a report is built into: the
// notes' face (Tahoma 8 pt, the face every new page starts with) and the PDF information.
void PrepareReportDocument(preview::TPreviewDocument& document);

// The name of a unit as the report window's units menu lists it ("Pixels", "1/10 mm", ...).
QString UnitsMenuCaption(preview::TUnits units);

}  // namespace quenda::report
