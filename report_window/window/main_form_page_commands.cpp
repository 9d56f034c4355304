// The report window's commands on single pages: adding pages of random circles, moving,
// replacing, editing and deleting pages, and a page as a metafile file or on the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>

#include "platform/emf/metafile.h"
#include "preview/view/preview_control.h"
#include "report_window/report/master_report.h"
#include "report_window/window/main_form.h"
#include "report_window/window/page_clipboard.h"

namespace quenda::report_window {
namespace {

// Runs `draw` between a begin operation that answered `began` and its end, which runs also
// when drawing fails.
template <typename Draw, typename End>
bool DrawBetween(bool began, Draw&& draw, End&& end) {
  // A refused begin has opened nothing, so neither the drawing nor the end may run.
  if (!began) {
    return false;
  }
  try {
    draw();
  } catch (...) {
    // Closes the operation before the error travels on; otherwise the preview would be left in the
    // middle of it.
    end();
    throw;
  }
  end();
  return true;
}

// Accepts surrounding blanks, so " 12 " gives 12. An empty answer, "3.5" or a number too large for
// int throws. Negative numbers pass and make the caller's loop run zero times.
int PageCountAnswer(const QString& answer) {
  bool ok = false;
  const int count = answer.trimmed().toInt(&ok);
  if (!ok) {
    throw std::runtime_error(
        QString("'%1' is not a valid integer value").arg(answer).toStdString());
  }
  return count;
}

}  // namespace

// The begin call is an argument, so it is evaluated before DrawBetween starts drawing. The result
// is false when the preview refused the insertion.
bool TMainForm::InsertRandomPage(int pageNo) {
  return DrawBetween(
      PrintPreview->BeginInsert(pageNo), [this] { FReport->DrawRandomCircles(); },
      [this] { PrintPreview->EndInsert(false); });
}

void TMainForm::btnRandomPagesClick() {
  QInputDialog dialog(this);
  dialog.setObjectName("RandomPagesQuery");
  dialog.setWindowTitle("Number of Pages");
  dialog.setLabelText("Enter number of pages to add:");
  dialog.setTextValue("100");
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  const int count = PageCountAnswer(dialog.textValue());
  for (int i = 0; i < count; ++i) {
    // The total is read again on each turn, so every page goes behind the one just added: with 3
    // pages and a count of 2, the positions are 4 and 5.
    InsertRandomPage(PrintPreview->TotalPages() + 1);
  }
}

void TMainForm::AddPageMenuItemClick() {
  InsertRandomPage(PrintPreview->TotalPages() + 1);
  PrintPreview->SetCurrentPage(PrintPreview->TotalPages());
}

void TMainForm::MoveCurrentFirstMenuItemClick() {
  PrintPreview->Move(PrintPreview->CurrentPage(), 1);
}

void TMainForm::MoveCurrentUpMenuItemClick() {
  // Swaps two neighbours, page 3 with page 2 for example. On page 1 this would ask for page 0,
  // which PagePopupMenuPopup prevents by disabling the item.
  PrintPreview->Exchange(PrintPreview->CurrentPage(), PrintPreview->CurrentPage() - 1);
}

void TMainForm::MoveCurrentDownMenuItemClick() {
  PrintPreview->Exchange(PrintPreview->CurrentPage(), PrintPreview->CurrentPage() + 1);
}

void TMainForm::MoveCurrentLastMenuItemClick() {
  PrintPreview->Move(PrintPreview->CurrentPage(), PrintPreview->TotalPages());
}

void TMainForm::AddPageBeforeCurrentMenuItemClick() {
  // The step back relies on the current page following the old page to its new number: inserting
  // at 3 makes the old page 4, and 4 - 1 shows the new one.
  if (InsertRandomPage(PrintPreview->CurrentPage())) {
    PrintPreview->SetCurrentPage(PrintPreview->CurrentPage() - 1);
  }
}

void TMainForm::AddPageAfterCurrentMenuItemClick() {
  // Here the old page keeps its number: from page 3 the new page is 4. A refused insertion leaves
  // the current page alone.
  if (InsertRandomPage(PrintPreview->CurrentPage() + 1)) {
    PrintPreview->SetCurrentPage(PrintPreview->CurrentPage() + 1);
  }
}

void TMainForm::ReplaceCurrentMenuItemClick() {
  DrawBetween(
      PrintPreview->BeginReplace(PrintPreview->CurrentPage()),
      [this] { FReport->DrawRandomCircles(); }, [this] { PrintPreview->EndReplace(false); });
}

void TMainForm::EditCurrentMenuItemClick() {
  DrawBetween(
      PrintPreview->BeginEdit(PrintPreview->CurrentPage()),
      [this] { FReport->DrawRandomCircles(); }, [this] { PrintPreview->EndEdit(false); });
}

void TMainForm::DeleteCurrentClick() {
  PrintPreview->Delete(PrintPreview->CurrentPage());
}

void TMainForm::ExportCurrentClick() {
  const emf::TMetafile* page = PrintPreview->Pages(PrintPreview->CurrentPage());
  // Tested before the dialog opens, so no file name is asked for when there is no page to save.
  if (page == nullptr) {
    return;
  }
  const QString fileName = ChooseFile(*SavePictureDialog);
  if (fileName.isEmpty()) {
    return;
  }
  // Asked again: while the dialog ran, the store may have brought in other pages.
  page = PrintPreview->Pages(PrintPreview->CurrentPage());
  if (page != nullptr) {
    page->SaveToFile(fileName);
  }
}

void TMainForm::CopyCurrentClick() {
  const emf::TMetafile* page = PrintPreview->Pages(PrintPreview->CurrentPage());
  if (page != nullptr) {
    // The clipboard takes ownership of the MIME data, so nothing is deleted here.
    QGuiApplication::clipboard()->setMimeData(
        PageMimeData(*page, PrintPreview->PaperView().PaperColor()));
  }
}

}  // namespace quenda::report_window
