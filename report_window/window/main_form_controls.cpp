// The report window's controls: tool bar, menus, dialogs and the grayscale panel, with their
// captions, hints, icons and handlers.
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/app/error_handler.h"
#include "preview/view/page_setup_dialog.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_view.h"
#include "report_window/report/report_defaults.h"
#include "report_window/window/image_list.h"
#include "report_window/window/main_form.h"
#include "report_window/window/printer_setup_dialog.h"

namespace quenda::report_window {
namespace {

constexpr int kButtonWidth = 40;

// Makes the items exclude one another, which is QActionGroup's default. The owner deletes the
// group, so callers may ignore the returned pointer.
QActionGroup* RadioGroup(QObject* owner, std::initializer_list<QAction*> items) {
  auto* group = new QActionGroup(owner);
  for (QAction* item : items) {
    item->setCheckable(true);
    group->addAction(item);
  }
  return group;
}

// A file dialog as the window's save and open dialogs are: its title, default extension and
// filters; a save dialog asks before it overwrites.
QFileDialog* FileDialog(QWidget* parent, const char* name, const char* title, const char* suffix,
                        const QStringList& filters, QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setObjectName(name);
  dialog->setAcceptMode(mode);
  // Opening needs a file that is there, while saving must also accept a name that does not exist
  // yet.
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  // Added when the typed name has no extension: with "ppv", the name loan becomes loan.ppv.
  dialog->setDefaultSuffix(suffix);
  dialog->setNameFilters(filters);
  return dialog;
}

}  // namespace

// Makes one button, and appends it to the tool bar, so the order of the calls is the order on
// screen. ToolBar must exist already. The name becomes the object name, the hint the tool tip, and
// the icon is a place in the image list.
QToolButton* TMainForm::AddButton(const char* name, const char* caption, const char* hint, int icon,
                                  void (TMainForm::*handler)()) {
  auto* button = new QToolButton(ToolBar);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(hint);
  button->setIcon(ImageList(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setMinimumWidth(kButtonWidth);
  button->setAutoRaise(true);
  // The handler is a member pointer captured by value, so it outlives this call. Going through
  // RunCommand gives each button the same busy check, and the lambda drops the checked flag that
  // clicked carries.
  connect(button, &QToolButton::clicked, this,
          [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  ToolBar->addWidget(button);
  return button;
}

// The menu counterpart of AddButton, with the same route through RunCommand. The menu owns the
// action it creates. An icon of -1 lies outside the image list and gives an item without a
// picture.
QAction* TMainForm::AddItem(QMenu* menu, const char* name, const char* caption, int icon,
                            void (TMainForm::*handler)()) {
  QAction* item = menu->addAction(ImageList(icon), caption);
  item->setObjectName(name);
  // triggered follows a user's choice, not setChecked, so code can set a check mark without
  // running the command.
  connect(item, &QAction::triggered, this,
          [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  return item;
}

// A command that arrives while the document is busy is dropped, not queued: the user has to choose
// it again. It reads PrintPreview, so it can serve only once the constructor has made the preview.
void TMainForm::RunCommand(const std::function<void()>& command) {
  // A build, print, export or load under way lets events through; a command reaching the window
  // then would start another run on the same document, or change it under the one running.
  if (PrintPreview->State() != preview::psReady) {
    return;
  }
  app::RunHandler(command);
}

// Creates the buttons from left to right, with separators between the groups. It has to run before
// CreateMenus, which hangs the zoom and unit menus on btnZoom and btnUnits.
void TMainForm::CreateToolBar() {
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setIconSize(QSize(24, 24));
  ToolBar->setStyleSheet("QToolBar { border-bottom: 1px solid palette(mid); }");
  addToolBar(Qt::TopToolBarArea, ToolBar);

  btnRandomPages = AddButton("btnRandomPages", "Add Pages", "Add random pages", 38,
                             &TMainForm::btnRandomPagesClick);
  ToolBar->addSeparator();
  btnOpen = AddButton("btnOpen", "Open", "Load pages from file", 0, &TMainForm::btnOpenClick);
  btnSave = AddButton("btnSave", "Save", "Save pages to file", 1, &TMainForm::btnSaveClick);
  btnSavePDF =
      AddButton("btnSavePDF", "PDF", "Create a PDF file from pages (needs the PDF library)", 2,
                &TMainForm::btnSavePDFClick);
  btnSaveTIF = AddButton("btnSaveTIF", "TIFF", "Save pages as multi-frame TIFF image (needs GDI+)",
                         40, &TMainForm::btnSaveTIFClick);
  ToolBar->addSeparator();
  btnPageSetup = AddButton("btnPageSetup", "Page Setup", "Show page setup dialog", 3,
                           &TMainForm::btnPageSetupClick);
  btnPrinterSetup = AddButton("btnPrinterSetup", "Printer Setup", "Show printer setup dialog", 39,
                              &TMainForm::btnPrinterSetupClick);
  btnPrintableArea =
      AddButton("btnPrintableArea", "Printable Area", "Show printer's printable area", 4,
                &TMainForm::btnPrintableAreaClick);
  // Makes the button keep its pressed state, which btnPrintableAreaClick reads as the new setting.
  // FormCreate gives it its first value from the preview.
  btnPrintableArea->setCheckable(true);
  ToolBar->addSeparator();
  btnPrint = AddButton("btnPrint", "Print", "Print pages", 5, &TMainForm::btnPrintClick);
  btnDirectPrint = AddButton("btnDirectPrint", "Direct Print", "Regenerates pages on the printer",
                             6, &TMainForm::btnDirectPrintClick);
  ToolBar->addSeparator();
  btnZoomOut = AddButton("btnZoomOut", "Zoom Out", "Decrease zoom", 7, &TMainForm::btnZoomOutClick);
  btnZoom = AddButton("btnZoom", "Zoom", "Change zoom", 24, &TMainForm::btnZoomClick);
  // Splits the button in two: the main part still steps the zoom through btnZoomClick, and the
  // arrow opens the menu of fixed choices.
  btnZoom->setPopupMode(QToolButton::MenuButtonPopup);
  btnZoomIn = AddButton("btnZoomIn", "Zoom In", "Increases zoom", 8, &TMainForm::btnZoomInClick);
  ToolBar->addSeparator();
  // Starts with the icon for grayscale off, in step with the empty options FormCreate sets and
  // with the hidden slider panel.
  btnGrayscale = AddButton("btnGrayscale", "Grayscale", "Toggle grayscale mode on/off", 23,
                           &TMainForm::btnGrayscaleClick);
  // The caption here is only a placeholder: FormCreate replaces it with the current unit's name,
  // and SetUnitsAndRebuild changes it with the unit.
  btnUnits = AddButton("btnUnits", "Units", "Regenerates pages in a different measurement unit", 21,
                       &TMainForm::btnUnitsClick);
  btnUnits->setPopupMode(QToolButton::MenuButtonPopup);
  ToolBar->addSeparator();
  btnFirstPage =
      AddButton("btnFirstPage", "First Page", "Go to first page", 9, &TMainForm::btnFirstPageClick);
  btnPriorPage = AddButton("btnPriorPage", "Prior Page", "Go to previous page", 10,
                           &TMainForm::btnPriorPageClick);
  btnNextPage =
      AddButton("btnNextPage", "Next Page", "Go to next page", 11, &TMainForm::btnNextPageClick);
  btnLastPage =
      AddButton("btnLastPage", "Last Page", "Go to last page", 12, &TMainForm::btnLastPageClick);
}

// Creates the context menus and the two button menus, all owned by the window. It needs the tool
// bar's buttons, and must come before the previews are made, since the constructor hands these
// menus to them.
void TMainForm::CreateMenus() {
  ThumbViewerPopupMenu = new QMenu(this);
  ThumbViewerPopupMenu->setObjectName("ThumbViewerPopupMenu");
  ReduceThumbnailSizeMenuItem =
      AddItem(ThumbViewerPopupMenu, "ReduceThumbnailSizeMenuItem", "Reduce Thumbnail Size", 30,
              &TMainForm::ReduceThumbnailSizeMenuItemClick);
  EnlargeThumbnailSizeMenuItem =
      AddItem(ThumbViewerPopupMenu, "EnlargeThumbnailSizeMenuItem", "Enlarge Thumbnail Size", 29,
              &TMainForm::EnlargeThumbnailSizeMenuItemClick);
  ThumbViewerPopupMenu->addSeparator();
  HotTrackMenuItem = AddItem(ThumbViewerPopupMenu, "HotTrackMenuItem", "Hot Track", 37,
                             &TMainForm::HotTrackMenuItemClick);
  // Qt flips the check mark by itself when the item is chosen; the handler flips the view's
  // setting to go with it.
  HotTrackMenuItem->setCheckable(true);
  MultiSelectMenuItem = AddItem(ThumbViewerPopupMenu, "MultiSelectMenuItem", "Multi Select", 36,
                                &TMainForm::MultiSelectMenuItemClick);
  MultiSelectMenuItem->setCheckable(true);
  ThumbGrayscaleMenu = ThumbViewerPopupMenu->addMenu(ImageList(23), "Grayscale");
  ThumbGrayscaleMenu->setObjectName("ThumbGrayscaleMenu");
  // These three have no picture, hence the -1. They answer for the thumbnails alone, separately
  // from the tool bar's Grayscale button.
  ThumbGrayNever =
      AddItem(ThumbGrayscaleMenu, "ThumbGrayNever", "Never", -1, &TMainForm::ThumbGrayNeverClick);
  ThumbGrayAlways = AddItem(ThumbGrayscaleMenu, "ThumbGrayAlways", "Always", -1,
                            &TMainForm::ThumbGrayAlwaysClick);
  ThumbGrayPreview = AddItem(ThumbGrayscaleMenu, "ThumbGrayPreview", "Follow Preview", -1,
                             &TMainForm::ThumbGrayPreviewClick);
  // One of the three modes holds at a time, so checking one clears the others.
  RadioGroup(this, {ThumbGrayNever, ThumbGrayAlways, ThumbGrayPreview});
  ThumbViewerPopupMenu->addSeparator();
  ArrangeTopMenuItem =
      AddItem(ThumbViewerPopupMenu, "ArrangeTopMenuItem", "Arrange Thumbnails on Top", 32,
              &TMainForm::ArrangeTopMenuItemClick);
  ArrangeLeftMenuItem =
      AddItem(ThumbViewerPopupMenu, "ArrangeLeftMenuItem", "Arrange Thmbnails on Left", 31,
              &TMainForm::ArrangeLeftMenuItemClick);
  RadioGroup(this, {ArrangeTopMenuItem, ArrangeLeftMenuItem});
  ThumbViewerPopupMenu->addSeparator();
  AddPageMenuItem = AddItem(ThumbViewerPopupMenu, "AddPageMenuItem", "Add a page", 17,
                            &TMainForm::AddPageMenuItemClick);
  DeleteAllMenuItem = AddItem(ThumbViewerPopupMenu, "DeleteAllMenuItem", "Delete All", 33,
                              &TMainForm::DeleteAllMenuItemClick);
  // Runs just before the menu appears. It calls RunHandler directly rather than RunCommand, so it
  // runs even while the document is busy.
  connect(ThumbViewerPopupMenu, &QMenu::aboutToShow, this,
          [this] { app::RunHandler([this] { ThumbViewerPopupMenuPopup(); }); });

  // One menu for two places: the constructor gives it to the page area of the preview and to that
  // of the thumbnails, so its handlers serve both.
  PagePopupMenu = new QMenu(this);
  PagePopupMenu->setObjectName("PagePopupMenu");
  MoveCurrentFirstMenuItem =
      AddItem(PagePopupMenu, "MoveCurrentFirstMenuItem", "Make this page the first page", 13,
              &TMainForm::MoveCurrentFirstMenuItemClick);
  MoveCurrentUpMenuItem = AddItem(PagePopupMenu, "MoveCurrentUpMenuItem", "Move this page up", 14,
                                  &TMainForm::MoveCurrentUpMenuItemClick);
  MoveCurrentDownMenuItem = AddItem(PagePopupMenu, "MoveCurrentDownMenuItem", "Move this page down",
                                    15, &TMainForm::MoveCurrentDownMenuItemClick);
  MoveCurrentLastMenuItem =
      AddItem(PagePopupMenu, "MoveCurrentLastMenuItem", "Make this page the last page", 16,
              &TMainForm::MoveCurrentLastMenuItemClick);
  PagePopupMenu->addSeparator();
  AddPageBeforeCurrentMenuItem =
      AddItem(PagePopupMenu, "AddPageBeforeCurrentMenuItem", "Add a page before this page", 19,
              &TMainForm::AddPageBeforeCurrentMenuItemClick);
  AddPageAfterCurrentMenuItem =
      AddItem(PagePopupMenu, "AddPageAfterCurrentMenuItem", "Add a page after this page", 18,
              &TMainForm::AddPageAfterCurrentMenuItemClick);
  PagePopupMenu->addSeparator();
  ReplaceCurrentMenuItem =
      AddItem(PagePopupMenu, "ReplaceCurrentMenuItem", "Replace this page with random shapes", 35,
              &TMainForm::ReplaceCurrentMenuItemClick);
  EditCurrentMenuItem =
      AddItem(PagePopupMenu, "EditCurrentMenuItem", "Add random shapes to this page", 34,
              &TMainForm::EditCurrentMenuItemClick);
  PagePopupMenu->addSeparator();
  DeleteCurrent = AddItem(PagePopupMenu, "DeleteCurrent", "Delete this page", 20,
                          &TMainForm::DeleteCurrentClick);
  ExportCurrent = AddItem(PagePopupMenu, "ExportCurrent", "Export this page...", 41,
                          &TMainForm::ExportCurrentClick);
  PagePopupMenu->addSeparator();
  CopyCurrent =
      AddItem(PagePopupMenu, "CopyCurrent", "Copy to clipboard", 42, &TMainForm::CopyCurrentClick);
  // As with the thumbnail menu, this handler runs at each opening and is not held back by a busy
  // document.
  connect(PagePopupMenu, &QMenu::aboutToShow, this,
          [this] { app::RunHandler([this] { PagePopupMenuPopup(); }); });

  ZoomPopupMenu = new QMenu(this);
  ZoomPopupMenu->setObjectName("ZoomPopupMenu");
  ZoomActualSize =
      AddItem(ZoomPopupMenu, "ZoomActualSize", "Actual Size", 25, &TMainForm::ZoomActualSizeClick);
  ZoomPageWidth =
      AddItem(ZoomPopupMenu, "ZoomPageWidth", "Page Width", 26, &TMainForm::ZoomPageWidthClick);
  ZoomPageHeight =
      AddItem(ZoomPopupMenu, "ZoomPageHeight", "Page Height", 27, &TMainForm::ZoomPageHeightClick);
  ZoomWholePage =
      AddItem(ZoomPopupMenu, "ZoomWholePage", "Whole Page", 28, &TMainForm::ZoomWholePageClick);
  // Radio items that may all be unchecked (at a zoom of no step): no exclusive group.
  for (QAction* item : {ZoomActualSize, ZoomPageWidth, ZoomPageHeight, ZoomWholePage}) {
    item->setCheckable(true);
  }
  // The button only refers to the menu; the window remains its owner.
  btnZoom->setMenu(ZoomPopupMenu);

  UnitsPopupMenu = new QMenu(this);
  UnitsPopupMenu->setObjectName("UnitsPopupMenu");
  auto* units = new QActionGroup(this);
  // The loop index does three jobs: it is the TUnits value, the place in UnitsMenuItems and the
  // number in the object name. The units must therefore run from 0 without gaps, up to kUnitCount
  // - 1.
  for (int i = 0; i < kUnitCount; ++i) {
    // The caption comes from the same function as the text of btnUnits, so menu and button name a
    // unit alike.
    QAction* item =
        UnitsPopupMenu->addAction(report::UnitsMenuCaption(static_cast<preview::TUnits>(i)));
    item->setObjectName(QString("UnitsMenuItem%1").arg(i));
    item->setCheckable(true);
    units->addAction(item);
    // AddItem cannot be used here, as its handlers take no argument. The index is captured by
    // value, because the loop variable is gone by the time the item is chosen.
    connect(item, &QAction::triggered, this,
            [this, i] { RunCommand([this, i] { UnitsClick(i); }); });
    // UnitsPopupMenuPopup looks the current unit's item up here, so each place has to be filled.
    UnitsMenuItems[static_cast<std::size_t>(i)] = item;
  }
  connect(UnitsPopupMenu, &QMenu::aboutToShow, this,
          [this] { app::RunHandler([this] { UnitsPopupMenuPopup(); }); });
  // As with the zoom button, the arrow opens this menu, while the button itself moves on to the
  // next unit.
  btnUnits->setMenu(UnitsPopupMenu);

  // The constructor opens this menu at the mouse position when the preview asks for a context
  // menu. Its two items reuse the handlers and pictures of btnRandomPages and DeleteAllMenuItem,
  // so a change to either handler shows in both places.
  PreviewPopupMenu = new QMenu(this);
  PreviewPopupMenu->setObjectName("PreviewPopupMenu");
  RandomPagesMenuItem = AddItem(PreviewPopupMenu, "RandomPagesMenuItem", "Add Some Random Pages",
                                38, &TMainForm::btnRandomPagesClick);
  ClearMenuItem =
      AddItem(PreviewPopupMenu, "ClearMenuItem", "Clear", 33, &TMainForm::DeleteAllMenuItemClick);
}

// Creates each dialog once, owned by the window, and the commands reuse them. It must run before
// FormCreate, which dereferences PageSetupDialog.
void TMainForm::CreateDialogs() {
  // Shared by opening and saving, so both offer the same files. The first filter is the one
  // selected at the start.
  const QStringList pageFiles = {"Print Preview Files (*.ppv)", "All Files (*)"};
  OpenDialog =
      FileDialog(this, "OpenDialog", "Load From File", "ppv", pageFiles, QFileDialog::AcceptOpen);
  SaveDialog =
      FileDialog(this, "SaveDialog", "Save To File", "ppv", pageFiles, QFileDialog::AcceptSave);
  SavePDFDialog = FileDialog(this, "SavePDFDialog", "Save As PDF", "pdf",
                             {"PDF Files (*.pdf)", "All Files (*)"}, QFileDialog::AcceptSave);
  SaveTIFDialog =
      FileDialog(this, "SaveTIFDialog", "Save As TIF", "tif",
                 {"TIFF Files (*.tif *.tiff)", "All Files (*)"}, QFileDialog::AcceptSave);
  SavePictureDialog = FileDialog(this, "SavePictureDialog", "Export page as", "emf",
                                 {"Enhanced Metafiles (*.emf)"}, QFileDialog::AcceptSave);
  PrinterSetupDialog = new TPrinterSetupDialog(this);
  PageSetupDialog = new preview::TPageSetupDialog(this);
  PageSetupDialog->setObjectName("PageSetupDialog");
  PageSetupDialog->SetUnits(preview::pmMillimeters);
  // A reference to the dialog's own parameters: the values written below are what GeneratePages
  // later reads. A copy would leave the dialog unchanged.
  preview::TPageSetupParameters& page = PageSetupDialog->Parameters();
  // Equal margins on all four sides, in the same scale as the page size: they leave 21000 - 2 *
  // 1000 = 19000 across and 29700 - 2 * 1000 = 27700 down.
  page.MarginLeft = page.MarginTop = page.MarginRight = page.MarginBottom = 1000;
  page.PageWidth = 21000;
  page.PageHeight = 29700;
}

// Builds the strip with the two sliders and the reset button under a thin line. The constructor
// puts the returned panel below the splitter, and btnGrayscaleClick shows and hides it.
QWidget* TMainForm::CreateGrayscaleOptionsPanel() {
  GrayscaleOptionsPanel = new QFrame(this);
  GrayscaleOptionsPanel->setObjectName("GrayscaleOptionsPanel");
  auto* panelLayout = new QVBoxLayout(GrayscaleOptionsPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* line = new QFrame(GrayscaleOptionsPanel);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  panelLayout->addWidget(line);
  auto* layout = new QHBoxLayout;
  panelLayout->addLayout(layout);
  // Adds a label and its slider to the row and returns the slider, so the caller can keep the
  // pointer. The panel is the parent of both and deletes them.
  const auto addTrackBar = [&](const char* name, const char* caption) {
    auto* slider = new QSlider(Qt::Horizontal, GrayscaleOptionsPanel);
    slider->setObjectName(name);
    // Zero, the value btnGrayResetClick restores, is the middle of the range. The slider clamps
    // whatever it is given, so 120 would become 100.
    slider->setRange(-100, 100);
    // A page step equals one tick, so from 0 it moves to 10 or -10.
    slider->setPageStep(10);
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBelow);
    layout->addWidget(new QLabel(caption, GrayscaleOptionsPanel));
    // Only the sliders have a stretch, so they share the width left over by the labels and the
    // button.
    layout->addWidget(slider, 1);
    return slider;
  };
  Brightness = addTrackBar("Brightness", "Brightness:");
  Contrast = addTrackBar("Contrast", "Contrast:");
  // Connected after the range is set, so setting up the slider calls no handler. From here on a
  // change made in code counts as well: FormCreate and the reset button reach the preview this
  // way. The call skips the busy check that RunCommand makes.
  connect(Brightness, &QSlider::valueChanged, this,
          [this] { app::RunHandler([this] { BrightnessChange(); }); });
  connect(Contrast, &QSlider::valueChanged, this,
          [this] { app::RunHandler([this] { ContrastChange(); }); });
  btnGrayReset = new QPushButton("Reset", GrayscaleOptionsPanel);
  btnGrayReset->setObjectName("btnGrayReset");
  // Goes straight to RunHandler too, like the sliders it moves.
  connect(btnGrayReset, &QPushButton::clicked, this,
          [this] { app::RunHandler([this] { btnGrayResetClick(); }); });
  layout->addWidget(btnGrayReset);
  // A child hidden explicitly stays hidden when its window is shown, so the panel waits for the
  // Grayscale button.
  GrayscaleOptionsPanel->hide();
  return GrayscaleOptionsPanel;
}

}  // namespace quenda::report_window
