/*
 * Builds the report window around a print preview, its thumbnails and a hidden rich-text holder,
 * then rebuilds the report on certain focus changes. The constructor creates the controls in the
 * order their links need. Afterwards FocusWindowChanged calls FormActivate, which loads the page
 * file named at start or calls GeneratePages. That method gathers the register's data, the rich
 * text, the unit caption and the page setup into FReport, which draws into the preview's document.
 * The preview reports back through the callbacks set in ConnectPreview.
 */
#include "report_window/window/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

#include "loan_register/form1.h"
#include "platform/app/error_handler.h"
#include "platform/richtext/rich_edit.h"
#include "preview/store/page_info.h"
#include "preview/view/page_setup_dialog.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_view.h"
#include "report_window/report/master_report.h"
#include "report_window/report/register_report_data.h"
#include "report_window/report/report_defaults.h"
#include "report_window/window/status_bar.h"

namespace quenda::report_window {
namespace {

constexpr int kThumbnailWidth = 161;
constexpr int kSplitterMinSize = 50;

const std::vector<TStatusBar::TPanel> kStatusPanels = {
    {150, Qt::AlignHCenter}, {80, Qt::AlignHCenter},  {200, Qt::AlignHCenter},
    {120, Qt::AlignHCenter}, {120, Qt::AlignHCenter}, {50, Qt::AlignHCenter},
    {50, Qt::AlignLeft}};

}  // namespace

TMainForm::TMainForm(loan_register::TForm1& form1, const QStringList& arguments,
                     const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), Form1(form1) {
  setObjectName("MainForm");
  setWindowTitle("Print Preview Master Report Dulvo");
  setFont(QFont("Arial", 8));
  setWindowState(Qt::WindowMaximized);

  // The order matters: CreateMenus attaches two menus to buttons made by CreateToolBar, and the
  // previews below take PagePopupMenu and ThumbViewerPopupMenu.
  CreateToolBar();
  CreateMenus();
  CreateDialogs();

  PrintPreview = new preview::TPreviewControl(this);
  PrintPreview->setObjectName("PrintPreview");
  PrintPreview->setFrameShape(QFrame::NoFrame);
  PrintPreview->SetHorzScrollMargin(10);
  PrintPreview->SetVertScrollMargin(10);
  report::PrepareReportDocument(PrintPreview->Document());
  PrintPreview->SetPaperType(preview::pLetter);
  PrintPreview->PaperView().SetPopupMenu(PagePopupMenu);
  PrintPreview->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PrintPreview, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PreviewPopupMenu->popup(PrintPreview->mapToGlobal(pos)); });
  PrintPreview->SetPrintableAreaColor(Qt::red);
  PrintPreview->SetPrintJobTitle("Quenda Sample Print");

  ThumbnailPreview = new preview::TThumbnailView(this);
  ThumbnailPreview->setObjectName("ThumbnailPreview");
  ThumbnailPreview->SetPrintPreview(PrintPreview);
  ThumbnailPreview->SetAllowReorder(true);
  ThumbnailPreview->setFrameShape(QFrame::NoFrame);
  ThumbnailPreview->SetMarkerColor(Qt::red);
  ThumbnailPreview->SetZoom(15);
  ThumbnailPreview->PaperView().SetPopupMenu(PagePopupMenu);
  ThumbnailPreview->PaperView().SetShadowWidth(1);
  ThumbnailPreview->SetPopupMenu(ThumbViewerPopupMenu);
  ThumbnailPreview->setMinimumWidth(kSplitterMinSize);
  PrintPreview->setMinimumWidth(kSplitterMinSize);

  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName("Splitter");
  Splitter->setChildrenCollapsible(false);
  Splitter->addWidget(ThumbnailPreview);
  Splitter->addWidget(PrintPreview);
  // Extra width goes to the preview (pane 1) when the window grows. The starting sizes ask for 161
  // against 1610.
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({kThumbnailWidth, 10 * kThumbnailWidth});

  RichEdit1 = new richtext::TRichEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  // The default lines until a rich-text file is found.
  QTextDocument* defaultText = report::DefaultRichText().release();
  // release() gave up the previous owner, so the parent set here is what deletes the document.
  defaultText->setParent(RichEdit1);
  RichEdit1->setDocument(defaultText);
  // Never laid out or shown: it only holds the text that GeneratePages hands to the report.
  RichEdit1->hide();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Splitter, 1);
  layout->addWidget(CreateGrayscaleOptionsPanel());
  setCentralWidget(central);

  StatusBar = new TStatusBar(kStatusPanels, this);
  StatusBar->setObjectName("StatusBar");
  setStatusBar(StatusBar);

  // Must exist before the callbacks are connected, because the new-page callback dereferences it.
  FReport = std::make_unique<report::TMasterReport>(PrintPreview->Document());
  ConnectPreview();

  Form1.OnOpenLoanReport = [this] {
    show();
    raise();
    activateWindow();
  };
  // Passing this as the context ends the connection when the window is destroyed.
  connect(qApp, &QGuiApplication::focusWindowChanged, this,
          [this](QWindow* window) { FocusWindowChanged(window); });

  // Runs last, since it reads and sets the preview, the dialogs, the buttons and the sliders made
  // above.
  app::RunHandler([&] { FormCreate(arguments, programFolder); });
}

TMainForm::~TMainForm() {
  // The callback captured this window; the register may outlive it and must not call into it.
  Form1.OnOpenLoanReport = nullptr;
}

void TMainForm::ConnectPreview() {
  PrintPreview->OnStateChange = [this](preview::TPreviewControl&) { PrintPreviewStateChange(); };
  PrintPreview->OnChange = [this](preview::TPreviewControl&) { PrintPreviewChange(); };
  PrintPreview->OnZoomChange = [this](preview::TPreviewControl&) { PrintPreviewZoomChange(); };
  PrintPreview->OnProgress = [this](preview::TPreviewControl&, int done, int total) {
    PrintPreviewProgress(done, total);
  };
  PrintPreview->OnNewPage = [this](preview::TPreviewControl&) { PrintPreviewNewPage(); };
}

// Brings the controls in line with the preview's state, then sorts out the first argument. A page
// file is only remembered here, and the rich text beside the program is still loaded. Another
// existing file is taken as the rich text, and the program folder is then not searched. With
// neither, the default lines stay.
void TMainForm::FormCreate(const QStringList& arguments, const QString& programFolder) {
  PrintPreview->SetZoom(100);
  PrintPreview->SetGrayscale({});
  PrintPreview->SetPageSetupParameters(*PageSetupDialog);
  btnPrintableArea->setChecked(PrintPreview->ShowPrintableArea());
  btnUnits->setText(report::UnitsMenuCaption(PrintPreview->Units()));
  Brightness->setValue(PrintPreview->GrayBrightness());
  Contrast->setValue(PrintPreview->GrayContrast());

  if (!arguments.isEmpty() && preview::IsPageFile(arguments.first())) {
    FStartPageFile = arguments.first();
  } else if (!arguments.isEmpty() && QFileInfo(arguments.first()).isFile()) {
    RichEdit1->LoadFromFile(arguments.first());
    return;
  }
  const QString besideProgram = report::RichTextFileIn(programFolder);
  if (!besideProgram.isEmpty()) {
    RichEdit1->LoadFromFile(besideProgram);
  }
}

void TMainForm::FocusWindowChanged(QWindow* window) {
  if (window == nullptr) {
    // FLastFocusOwn is left as it was, so going from this window to another program and back does
    // not rebuild the pages, while register, other program, this window does.
    return;  // another program has the focus: its windows are not ours to follow
  }
  // The old value is needed for the test below, after the member has taken the new one. From the
  // register it is false and the report is built; from one of this window's dialogs it is true and
  // the pages stay.
  const bool fromOwnWindow = FLastFocusOwn;
  FLastFocusOwn = window == windowHandle() || IsOwnWindow(window);
  if (window == windowHandle() && !fromOwnWindow && isVisible()) {
    app::RunHandler([this] { FormActivate(); });
  }
}

// Finds the widget behind the window and climbs its parents, so a dialog opened from another
// dialog of this window counts too. The window must not be null: a top-level widget not yet shown
// has a null handle and would match.
bool TMainForm::IsOwnWindow(QWindow* window) const {
  for (QWidget* topLevel : QApplication::topLevelWidgets()) {
    if (topLevel->windowHandle() != window) {
      continue;
    }
    for (QWidget* widget = topLevel; widget != nullptr; widget = widget->parentWidget()) {
      if (widget == this) {
        return true;
      }
    }
    return false;
  }
  return false;
}

void TMainForm::ShowFirstWindow() {
  if (FStartPageFile.isEmpty()) {
    Form1.showMaximized();
    return;
  }
  Form1.hide();
  show();
  raise();
  activateWindow();
}

void TMainForm::FormActivate() {
  repaint();
  if (!FStartPageFile.isEmpty()) {
    // The name is cleared before the load starts, so the file is tried once and later activations
    // build the loan's report.
    PrintPreview->LoadFromFile(std::exchange(FStartPageFile, {}));
    return;
  }
  GeneratePages();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // With the register visible again, closing this window is not the closing of Qt's last window.
  // The object itself is only hidden and can be shown again.
  app::RunHandler([this] { Form1.show(); });
  event->accept();
}

void TMainForm::GeneratePages() {
  // A build already running (it lets events through, an activation among them) is not
  // interrupted by another: the document would be closed under it.
  if (PrintPreview->State() != preview::psReady) {
    return;
  }
  // Everything is read afresh on each build, so changes in the register, the rich text or the page
  // setup need no notification. All four inputs must be set before the build starts.
  FReport->SetData(report::ReadMasterReportData(Form1.Store, Form1.Label5Cuota->text(),
                                                Form1.Image1->pixmap().toImage()));
  FReport->SetRichText(RichEdit1->Document());
  FReport->SetUnitsCaption(btnUnits->text());
  FReport->SetPageSetup(PageSetupDialog->Parameters());
  FReport->GeneratePages();
}

void TMainForm::PrintPreviewNewPage() {
  FReport->PrintPreviewNewPage();
}

}  // namespace quenda::report_window
