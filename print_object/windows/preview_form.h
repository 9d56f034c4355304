#pragma once

#include <QDialog>
#include <array>

#include "print_object/page_image.h"
#include "print_object/print_run.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace quenda::print_object::windows {

// The preview window of a print run: one recorded page at a time, replayed by the print object
// onto the page picture at one of five zoom steps, with buttons and a page box to move through
// the pages, and a Print button. A program gets it for every run by installing the print object's
// windows (print_object_windows.h); the run shows it from Quit when its Preview is set.
class TPreviewForm : public QDialog, public TPageImage {
 public:
  // The scale of each zoom step in percent, "60 %" to "100 %".
  static constexpr std::array<std::int32_t, 6> ZoomSteps = {52, 64, 78, 94, 100, 0};

  explicit TPreviewForm(QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // --- What the print object asks -----------------------------------------------------------
  gdi::vcl::TBitmap& GetCurrentPage() override { return Page(); }
  std::int32_t GetPageNumber() const override { return CurrentPage; }
  void SetPreviewPrn(TMWPrintObject* printObject) { PreviewPrintObject = printObject; }
  // Never fails: after a message it answers 0.
  std::int32_t GetWidth() const override;
  // Shows the pages of `printObject`'s run from the first, at its StartPercent, until the user
  // closes the window.
  void ShowModal(TMWPrintObject& printObject) override;
  void Abort() override;
  // The zoom step shown first (Percentages).
  void SetStartPercent(std::int32_t index) { StartPercent = index; }
  // Replays the current page onto the picture.
  void CopyCurrentCanvas();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void FormResize();
  void ZoomFactorChange();
  void ClearPicture();
  // Leaves the picture in the middle of a pane wider than it, else at `narrowLeft`.
  void CentrePicture(int narrowLeft);
  void PgNumbExit();
  void FirstPageClick();
  void PrevPageClick();
  void NextPageClick();
  void LastPageClick();
  void PrintBtnClick();
  // The window's keys; true when the key was used up.
  bool WindowKeyDown(int key);
  void WindowKeyPress(const QString& text);
  void ScrollVertically(int key);
  // The page box's number; a text that is none raises a conversion error.
  std::int32_t PageBoxNumber() const;

  QWidget* Panel2;
  QPushButton* CloseBtn;
  QPushButton* PrintBtn;
  QLabel* ZoomLabel;
  QComboBox* ZoomFactor;
  QToolButton* FirstPage;
  QToolButton* PrevPage;
  QLineEdit* PgNumb;
  QToolButton* NextPage;
  QToolButton* LastPage;
  QScrollArea* PreviewPane;
  QWidget* DisplayPage;

  TMWPrintObject* PreviewPrintObject = nullptr;
  // The bar's commands (close, print, zoom, pages) are off while the pages print.
  TRunFollower FollowRun{[this] { Panel2->setEnabled(RunAllows(TRunCommand::ShowPage)); }};
  std::int32_t CurrentPage = 1;
  std::int32_t StartPercent = P6_Full;
};

}  // namespace quenda::print_object::windows
