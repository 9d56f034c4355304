/*
 * Exports a recorded three-page document to PDF through the control, then checks the order of the
 * events and reads the written file back.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"
#include "testing/cups_pdf.h"

namespace quenda::preview {
namespace {

TEST(PreviewControlPdfTest, ExportsTheDocumentWithTheControlsInformationAndEvents) {
  TPreviewControl control;
  testing::RecordDocument(control, 3);
  TPDFDocumentInfo info;
  info.SetTitle("Master Report");
  info.SetAuthor("Quenda");
  control.SetPDFDocumentInfo(info);
  std::vector<std::string> log;
  // The handlers are attached after recording, so the log holds the events of the export alone.
  control.OnStateChange = [&log](auto& c) { log.push_back("State " + std::to_string(c.State())); };
  control.OnPageProcessing = [&log](auto&, int pageNo, TPageProcessingChoice& choice) {
    log.push_back("Page " + std::to_string(pageNo));
    // A page set to pcIgnore is left out of the file but still counts as progress, which is why
    // the log reaches 3/3 while the file has two pages.
    choice = pageNo == 2 ? pcIgnore : pcAccept;
  };
  control.OnProgress = [&log](auto&, int done, int total) {
    log.push_back("Progress " + std::to_string(done) + "/" + std::to_string(total));
  };

  // The directory and the PDF in it are deleted when the test ends.
  QTemporaryDir dir;
  const QString pdf = dir.filePath("control.pdf");
  ASSERT_TRUE(control.CanSaveAsPDF());
  control.SaveAsPDF(pdf);
  EXPECT_EQ(log, (std::vector<std::string>{"State " + std::to_string(psSavingPDF), "Progress 0/3",
                                           "Page 1", "Progress 1/3", "Page 2", "Progress 2/3",
                                           "Page 3", "Progress 3/3", "State 0"}));
  EXPECT_EQ(quenda::testing::cups::PageCountOf(pdf), 2);
  EXPECT_EQ(quenda::testing::cups::PdfInfoField(pdf, "Title"), "Master Report");
  EXPECT_EQ(quenda::testing::cups::PdfInfoField(pdf, "Author"), "Quenda");
  EXPECT_TRUE(quenda::testing::cups::PassesQpdfCheck(pdf));
}

}  // namespace
}  // namespace quenda::preview
