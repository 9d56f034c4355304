#pragma once

#include <QFileDialog>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "report_window/window/status_texts.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QSplitter;
class QToolBar;
class QToolButton;
class QWindow;

namespace quenda::loan_register {
class TForm1;
}
namespace quenda::richtext {
class TRichEdit;
}
namespace quenda::preview {
class TPreviewControl;
class TThumbnailView;
class TPageSetupDialog;
}  // namespace quenda::preview
namespace quenda::report {
class TMasterReport;
}

namespace quenda::report_window {

class TStatusBar;
class TPrinterSetupDialog;

// The report window: the Master Report of the register's current loan in a print preview, with
// its thumbnails, and the commands of a print preview in a tool bar, context menus and a status
// bar. It is made hidden with the program and shown in place of the register window; each time
// it becomes the active window, coming from another window of the program, it builds the
// document anew from the register's current records.
//
// The controls keep their designer names and are public, like the handlers, which are named after
// their controls and events.
class TMainForm : public QMainWindow {
 public:
  // `form1` is the register window the report reads its records from, shown again when this
  // window closes. `arguments` are the program's command-line arguments after its name: a
  // rich-text file for the report's last pages, or a page file to show; `programFolder` is where
  // "ZAZEVIVO.rtf" is looked for.
  TMainForm(loan_register::TForm1& form1, const QStringList& arguments,
            const QString& programFolder, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Shows the program's first window: the register, or, when the program was started on a page
  // file (a double click on one in a file manager), this window with that file's pages, loaded
  // as the Open button loads them.
  void ShowFirstWindow();

  loan_register::TForm1& Form1;

  QToolBar* ToolBar;
  QToolButton* btnRandomPages;
  QToolButton* btnOpen;
  QToolButton* btnSave;
  QToolButton* btnSavePDF;
  QToolButton* btnSaveTIF;
  QToolButton* btnPageSetup;
  QToolButton* btnPrinterSetup;
  QToolButton* btnPrintableArea;
  QToolButton* btnPrint;
  QToolButton* btnDirectPrint;
  QToolButton* btnZoomOut;
  QToolButton* btnZoom;
  QToolButton* btnZoomIn;
  QToolButton* btnGrayscale;
  QToolButton* btnUnits;
  QToolButton* btnFirstPage;
  QToolButton* btnPriorPage;
  QToolButton* btnNextPage;
  QToolButton* btnLastPage;

  QSplitter* Splitter;
  preview::TThumbnailView* ThumbnailPreview;
  preview::TPreviewControl* PrintPreview;
  QFrame* GrayscaleOptionsPanel;
  QSlider* Brightness;
  QSlider* Contrast;
  QPushButton* btnGrayReset;
  TStatusBar* StatusBar;
  richtext::TRichEdit* RichEdit1;

  QMenu* ThumbViewerPopupMenu;
  QAction* ReduceThumbnailSizeMenuItem;
  QAction* EnlargeThumbnailSizeMenuItem;
  QAction* HotTrackMenuItem;
  QAction* MultiSelectMenuItem;
  QMenu* ThumbGrayscaleMenu;
  QAction* ThumbGrayNever;
  QAction* ThumbGrayAlways;
  QAction* ThumbGrayPreview;
  QAction* ArrangeTopMenuItem;
  QAction* ArrangeLeftMenuItem;
  QAction* AddPageMenuItem;
  QAction* DeleteAllMenuItem;

  QMenu* PagePopupMenu;
  QAction* MoveCurrentFirstMenuItem;
  QAction* MoveCurrentUpMenuItem;
  QAction* MoveCurrentDownMenuItem;
  QAction* MoveCurrentLastMenuItem;
  QAction* AddPageBeforeCurrentMenuItem;
  QAction* AddPageAfterCurrentMenuItem;
  QAction* ReplaceCurrentMenuItem;
  QAction* EditCurrentMenuItem;
  QAction* DeleteCurrent;
  QAction* ExportCurrent;
  QAction* CopyCurrent;

  QMenu* ZoomPopupMenu;
  QAction* ZoomActualSize;
  QAction* ZoomPageWidth;
  QAction* ZoomPageHeight;
  QAction* ZoomWholePage;

  QMenu* UnitsPopupMenu;
  std::array<QAction*, kUnitCount> UnitsMenuItems;

  QMenu* PreviewPopupMenu;
  QAction* RandomPagesMenuItem;
  QAction* ClearMenuItem;

  QFileDialog* OpenDialog;
  QFileDialog* SaveDialog;
  QFileDialog* SavePDFDialog;
  QFileDialog* SaveTIFDialog;
  QFileDialog* SavePictureDialog;
  TPrinterSetupDialog* PrinterSetupDialog;
  preview::TPageSetupDialog* PageSetupDialog;

  // The report's page builders, drawing into PrintPreview's document.
  report::TMasterReport& Report() { return *FReport; }

  // Rebuilds the whole document from the register's current records.
  void GeneratePages();

  // --- Event handlers
  void FormActivate();
  void btnRandomPagesClick();
  void btnOpenClick();
  void btnSaveClick();
  void btnSavePDFClick();
  void btnSaveTIFClick();
  void btnPageSetupClick();
  void btnPrinterSetupClick();
  void btnPrintableAreaClick();
  void btnPrintClick();
  void btnDirectPrintClick();
  void btnZoomOutClick();
  void btnZoomInClick();
  void btnZoomClick();
  void ZoomActualSizeClick();
  void ZoomPageWidthClick();
  void ZoomPageHeightClick();
  void ZoomWholePageClick();
  void btnGrayscaleClick();
  void BrightnessChange();
  void ContrastChange();
  void btnGrayResetClick();
  void btnUnitsClick();
  void UnitsClick(int index);
  void UnitsPopupMenuPopup();
  void btnFirstPageClick();
  void btnPriorPageClick();
  void btnNextPageClick();
  void btnLastPageClick();
  void ReduceThumbnailSizeMenuItemClick();
  void EnlargeThumbnailSizeMenuItemClick();
  void HotTrackMenuItemClick();
  void MultiSelectMenuItemClick();
  void ThumbGrayNeverClick();
  void ThumbGrayAlwaysClick();
  void ThumbGrayPreviewClick();
  void ArrangeTopMenuItemClick();
  void ArrangeLeftMenuItemClick();
  void AddPageMenuItemClick();
  void DeleteAllMenuItemClick();
  void ThumbViewerPopupMenuPopup();
  void MoveCurrentFirstMenuItemClick();
  void MoveCurrentUpMenuItemClick();
  void MoveCurrentDownMenuItemClick();
  void MoveCurrentLastMenuItemClick();
  void AddPageBeforeCurrentMenuItemClick();
  void AddPageAfterCurrentMenuItemClick();
  void ReplaceCurrentMenuItemClick();
  void EditCurrentMenuItemClick();
  void DeleteCurrentClick();
  void ExportCurrentClick();
  void CopyCurrentClick();
  void PagePopupMenuPopup();
  void PrintPreviewStateChange();
  void PrintPreviewChange();
  void PrintPreviewZoomChange();
  void PrintPreviewProgress(int done, int total);
  void PrintPreviewNewPage();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // --- Building the window (main_form_controls.cpp)
  void CreateToolBar();
  void CreateMenus();
  void CreateDialogs();
  QWidget* CreateGrayscaleOptionsPanel();
  void ConnectPreview();
  QToolButton* AddButton(const char* name, const char* caption, const char* hint, int icon,
                         void (TMainForm::*handler)());
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, int icon,
                   void (TMainForm::*handler)());
  // Runs a command of the tool bar or a menu, unless the document is busy with another.
  void RunCommand(const std::function<void()>& command);

  void FormCreate(const QStringList& arguments, const QString& programFolder);
  // Activation from a window that is not this window's own (its dialogs and menus) nor
  // outside the program: the register showing it, or the user switching back to it.
  void FocusWindowChanged(QWindow* window);
  bool IsOwnWindow(QWindow* window) const;
  // Inserts a page at `pageNo` with random circles; false when the document refused it.
  bool InsertRandomPage(int pageNo);
  // The chosen file of a file dialog; empty when it was cancelled.
  QString ChooseFile(QFileDialog& dialog);
  void SetUnitsAndRebuild(int index);
  // The commands that start a run on the document or change it: off while it is busy.
  std::vector<QWidget*> RunCommands() const;

  std::unique_ptr<report::TMasterReport> FReport;
  // The page file named on the command line, until the window's first activation shows it in
  // place of the loan's report.
  QString FStartPageFile;
  // Whether the window that had the focus last was this one or one of its own.
  bool FLastFocusOwn = false;
};

}  // namespace quenda::report_window
