/*
 * Shows a recorded report in a modal window by replaying one page at a time onto a bitmap that a
 * scroll area displays. ShowModal sets the print object and start zoom, then the show event picks
 * page 1 and calls ZoomFactorChange, which sizes the bitmap, sets the scale and replays through
 * CopyCurrentCanvas. The page buttons write a number into PgNumb and call PgNumbExit, which bounds
 * it and redraws. CurrentPage, the bitmap and the print object's scale are shared by these steps,
 * and the bitmap needs its size before a page is replayed.
 */
#include "print_object/windows/preview_form.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

#include "platform/app/error_handler.h"
#include "print_object/print_errors.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/print_strings.h"

namespace quenda::print_object::windows {
namespace {

constexpr int kMinimumWidth = 480;
// The room the pane keeps around the picture, and the picture's distance from its top.
constexpr int kPaneRoom = 30;
constexpr int kPictureTop = 10;
constexpr int kScrollStep = 10;

// The page picture: shows the page image the print object replays onto.
class TPagePicture : public QWidget {
 public:
  TPagePicture(gdi::vcl::TBitmap& page, QWidget* parent) : QWidget(parent), FPage(page) {}

 protected:
  // Drawn one to one, as the zoom is already in the page image; the bitmap is held by reference,
  // so resizing it needs no new widget.
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, FPage.Image()); }

 private:
  gdi::vcl::TBitmap& FPage;
};

QToolButton* PageButton(QWidget* parent, QStyle::StandardPixmap glyph, int left) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(glyph));
  button->setAutoRaise(true);
  button->setGeometry(left, 5, 21, 18);
  return button;
}

// The conversion error of a text that is no integer.
std::int32_t StrToInt(const QString& text) {
  bool ok = false;
  const std::int32_t value = text.toInt(&ok);
  if (!ok)
    throw std::invalid_argument(
        QString("'%1' is not a valid integer value").arg(text).toStdString());
  return value;
}

}  // namespace

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(LoadStr(sPreviewCaption));
  resize(620, 460);
  setMinimumWidth(kMinimumWidth);
  QFont formFont(QStringLiteral("MS Sans Serif"), 8);
  formFont.setBold(true);
  setFont(formFont);

  Panel2 = new QWidget(this);
  Panel2->setAutoFillBackground(true);
  Panel2->setBackgroundRole(QPalette::Button);
  CloseBtn = new QPushButton(LoadStr(sClose), Panel2);
  CloseBtn->setGeometry(7, 3, 92, 23);
  CloseBtn->setToolTip(LoadStr(sCloseHint));
  // In a QDialog a push button would otherwise answer Enter pressed in another control.
  CloseBtn->setAutoDefault(false);
  PrintBtn = new QPushButton(LoadStr(sPrint), Panel2);
  PrintBtn->setGeometry(102, 3, 92, 23);
  PrintBtn->setToolTip(LoadStr(sPrintHint));
  PrintBtn->setAutoDefault(false);
  PrintBtn->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  ZoomLabel = new QLabel(LoadStr(sZoom), Panel2);
  ZoomLabel->setGeometry(220, 7, 77, 13);
  ZoomLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ZoomFactor = new QComboBox(Panel2);
  ZoomFactor->setGeometry(300, 3, 64, 21);
  // The index of the choice selects the entry of ZoomSteps in ZoomFactorChange, so both lists must
  // keep the same order.
  ZoomFactor->addItems({"60 %", "70 %", "80 %", "90 %", "100 %"});
  FirstPage = PageButton(Panel2, QStyle::SP_MediaSkipBackward, 370);
  FirstPage->setToolTip(LoadStr(sFirstPageHint));
  PrevPage = PageButton(Panel2, QStyle::SP_MediaSeekBackward, 391);
  PrevPage->setToolTip(LoadStr(sPreviousPageHint));
  PgNumb = new QLineEdit(Panel2);
  PgNumb->setGeometry(412, 5, 35, 19);
  PgNumb->setFrame(false);
  NextPage = PageButton(Panel2, QStyle::SP_MediaSeekForward, 446);
  NextPage->setToolTip(LoadStr(sNextPageHint));
  LastPage = PageButton(Panel2, QStyle::SP_MediaSkipForward, 467);
  LastPage->setToolTip(LoadStr(sLastPageHint));

  PreviewPane = new QScrollArea(this);
  PreviewPane->setBackgroundRole(QPalette::Dark);
  auto* paneContents = new QWidget;
  PreviewPane->setWidget(paneContents);
  Page().SetSize(2000, 2000);
  DisplayPage = new TPagePicture(Page(), paneContents);
  DisplayPage->setObjectName(QStringLiteral("DisplayPage"));
  DisplayPage->setGeometry(kPictureTop, kPictureTop, 2000, 2000);

  // Qt does not support exceptions leaving a slot, and these handlers can throw, so each is called
  // inside app::RunHandler.
  const auto handled = [this](void (TPreviewForm::*handler)()) {
    return [this, handler] { app::RunHandler([this, handler] { (this->*handler)(); }); };
  };
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
  connect(PrintBtn, &QPushButton::clicked, this, handled(&TPreviewForm::PrintBtnClick));
  // The activated signal comes from the user's choice, not from setCurrentIndex, so code that sets
  // the index must call ZoomFactorChange itself, as FormShow and WindowKeyPress do.
  connect(ZoomFactor, &QComboBox::activated, this, handled(&TPreviewForm::ZoomFactorChange));
  connect(FirstPage, &QToolButton::clicked, this, handled(&TPreviewForm::FirstPageClick));
  connect(PrevPage, &QToolButton::clicked, this, handled(&TPreviewForm::PrevPageClick));
  connect(NextPage, &QToolButton::clicked, this, handled(&TPreviewForm::NextPageClick));
  connect(LastPage, &QToolButton::clicked, this, handled(&TPreviewForm::LastPageClick));
  // Designer names, and the window sees every key first.
  const std::pair<QWidget*, const char*> named[] = {
      {Panel2, "Panel2"},       {CloseBtn, "CloseBtn"},      {PrintBtn, "PrintBtn"},
      {ZoomLabel, "ZoomLabel"}, {ZoomFactor, "ZoomFactor"},  {FirstPage, "FirstPage"},
      {PrevPage, "PrevPage"},   {PgNumb, "PgNumb"},          {NextPage, "NextPage"},
      {LastPage, "LastPage"},   {PreviewPane, "PreviewPane"}};
  for (const auto& [widget, name] : named)
    widget->setObjectName(QLatin1String(name));
  // The search goes through all levels of children, so this has to follow the creation of the last
  // widget; a control added later would get no filter.
  for (QWidget* child : findChildren<QWidget*>())
    child->installEventFilter(this);
}

TPreviewForm::~TPreviewForm() = default;

std::int32_t TPreviewForm::GetWidth() const {
  try {
    return TPageImage::GetWidth();
  } catch (...) {
    app::ShowMessage(app::TMessageKind::mkError,
                     QStringLiteral("An error ocurred in the TPreviewForm.GetWidth function."));
    return 0;
  }
}

void TPreviewForm::ShowModal(TMWPrintObject& printObject) {
  // Both values must be in place before exec, because the show event it causes reads them in
  // FormShow.
  SetPreviewPrn(&printObject);
  SetStartPercent(printObject.StartPercent());
  setWindowState(windowState() | Qt::WindowMaximized);
  exec();
}

void TPreviewForm::Abort() {
  CurrentPage = 0;
  TPageImage::Abort();
  CentrePicture(0);
}

void TPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  app::RunHandler([this] { FormShow(); });
}

void TPreviewForm::FormShow() {
  // StartPercent is a list index and not a percentage: 4 selects 100 %.
  ZoomFactor->setCurrentIndex(StartPercent);
  CurrentPage = 1;
  PgNumb->setText(QStringLiteral("1"));
  LastPage->setToolTip(
      QStringLiteral("%1 (%2)").arg(LoadStr(sLastPageHint)).arg(PrintRun().TotalPages));
  ZoomFactorChange();
}

void TPreviewForm::ZoomFactorChange() {
  const int index = ZoomFactor->currentIndex();
  if (index < 0 || index >= static_cast<int>(ZoomSteps.size()))
    throw ERangeError();
  const Single scaleFactor = static_cast<Single>(ZoomSteps[index]) / 100.0f;
  DisplayPage->hide();
  const TPrintRun& run = PrintRun();
  // Landscape swaps the two paper sizes, so paper of 8.5 by 11 becomes 11 wide and 8.5 high.
  const bool landscape = Orientation() == poLandscape;
  const Single widthInches = landscape ? run.PaperHeightInches : run.PaperWidthInches;
  const Single heightInches = landscape ? run.PaperWidthInches : run.PaperHeightInches;
  // Nearest pixel, halves to even.
  const auto pixels = [this, scaleFactor](Single inches) {
    return static_cast<int>(
        std::nearbyint(static_cast<double>(PixelsPerInch()) * inches * scaleFactor));
  };
  // The image takes its size before the page is replayed on it, and the widget follows so that it
  // shows the whole image. At 96 pixels per inch, 8.5 inches and 0.8, the width is 652.8, rounded
  // to 653.
  Page().SetSize(pixels(widthInches), pixels(heightInches));
  DisplayPage->resize(Page().Width(), Page().Height());
  // Text replayed on the picture shrinks with the zoom.
  Page().Canvas().Font().SetPixelsPerInch(TruncToInt32(PixelsPerInch() * scaleFactor));
  if (PreviewPrintObject != nullptr)
    PreviewPrintObject->SetScale(scaleFactor);
  CopyCurrentCanvas();
  DisplayPage->show();
  FormResize();
}

void TPreviewForm::CopyCurrentCanvas() {
  // Done ahead of the test below, so without a report the pane holds a cleared page and not the
  // last one shown.
  ClearPicture();
  if (PreviewPrintObject == nullptr || !PrintRun().ReportPages)
    return;
  try {
    PreviewPrintObject->SetPrnPrinter(Page());
    // Get throws for page 0 and returns nullptr past the last page; the test turns the second case
    // into an exception too, so both reach the message below.
    const TMWPageList* page = PrintRun().ReportPages->Get(CurrentPage);
    if (page == nullptr)
      throw std::out_of_range("the report has no such page");
    PreviewPrintObject->PrintPage(*page, CurrentPage);
  } catch (...) {
    app::ShowMessage(app::TMessageKind::mkError,
                     QStringLiteral("There was an error displaying the page."));
    throw;
  }
  DisplayPage->update();
}

void TPreviewForm::ClearPicture() {
  ClearPageImage();
  CentrePicture(0);
}

void TPreviewForm::CentrePicture(int narrowLeft) {
  const int paneWidth = PreviewPane->viewport()->width();
  // A pane 800 wide and a picture 653 wide give a left of 73; a picture at least as wide as the
  // pane starts at narrowLeft.
  const int left =
      paneWidth > DisplayPage->width() ? (paneWidth - DisplayPage->width()) / 2 : narrowLeft;
  DisplayPage->move(left, kPictureTop);
}

void TPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Panel2->setGeometry(0, 0, width(), 28);
  PreviewPane->setGeometry(0, 28, width(), height() - 28);
  FormResize();
}

void TPreviewForm::FormResize() {
  QScrollBar* horizontal = PreviewPane->horizontalScrollBar();
  QScrollBar* vertical = PreviewPane->verticalScrollBar();
  const int left = horizontal->value();
  const int top = vertical->value();
  horizontal->setValue(0);
  vertical->setValue(0);
  const QSize viewport = PreviewPane->viewport()->size();
  // The contents are at least as wide as the viewport, which leaves room for centring: a 653 pixel
  // picture gives 683 in a viewport of 600 and 800 in one of 800.
  PreviewPane->widget()->resize(std::max(DisplayPage->width() + kPaneRoom, viewport.width()),
                                DisplayPage->height() + kPaneRoom);
  CentrePicture(5);
  // setValue keeps a value inside the bar's range, so an old position beyond a shrunken picture
  // ends at the edge.
  horizontal->setValue(left);
  vertical->setValue(top);
}

std::int32_t TPreviewForm::PageBoxNumber() const {
  return StrToInt(PgNumb->text());
}

void TPreviewForm::PgNumbExit() {
  try {
    // An emptied box counts as page 1; other text that is no integer throws and is reported below.
    if (PgNumb->text().isEmpty())
      PgNumb->setText(QStringLiteral("1"));
    const std::int32_t number = PageBoxNumber();
    const std::int32_t total = PrintRun().TotalPages;
    // With 12 pages, 15 becomes 12, 0 becomes 1 and 7 stays; the corrected number goes back into
    // the box.
    const std::int32_t page = number > total ? total : number <= 0 ? 1 : number;
    PgNumb->setText(QString::number(page));
    CurrentPage = page;
    CopyCurrentCanvas();
    FormResize();
  } catch (const std::exception& error) {
    app::ShowMessage(app::TMessageKind::mkError,
                     QStringLiteral("Error in page number.\n") + QString::fromUtf8(error.what()));
  }
}

void TPreviewForm::FirstPageClick() {
  PgNumb->setText(QStringLiteral("1"));
  PgNumbExit();
}

void TPreviewForm::PrevPageClick() {
  // Steps from the number in the box, not from CurrentPage, so a number typed but not yet shown
  // counts. On page 1 the number stays and the page is drawn again.
  const std::int32_t number = PageBoxNumber();
  if (number > 1)
    PgNumb->setText(QString::number(number - 1));
  PgNumbExit();
}

void TPreviewForm::NextPageClick() {
  const std::int32_t number = PageBoxNumber();
  if (number < PrintRun().TotalPages)
    PgNumb->setText(QString::number(number + 1));
  PgNumbExit();
}

void TPreviewForm::LastPageClick() {
  PgNumb->setText(QString::number(PrintRun().TotalPages));
  PgNumbExit();
}

void TPreviewForm::PrintBtnClick() {
  if (PreviewPrintObject == nullptr)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Single scale = PreviewPrintObject->GetScale();
  // The preview's scale comes back however printing ends, so its pages stay right.
  try {
    // The print object carries the preview's zoom, so it goes to full size before printing. The
    // wait cursor needs its restore on both ways out, as Qt stacks override cursors.
    PreviewPrintObject->SetScale(1.0f);
    PreviewPrintObject->PrintFromPreview();
  } catch (...) {
    PreviewPrintObject->SetScale(scale);
    QApplication::restoreOverrideCursor();
    throw;
  }
  PreviewPrintObject->SetScale(scale);
  QApplication::restoreOverrideCursor();
}

bool TPreviewForm::WindowKeyDown(int key) {
  switch (key) {
    case Qt::Key_Escape:
      CloseBtn->click();
      return true;
    case Qt::Key_PageUp:
      NextPage->click();
      return true;
    case Qt::Key_PageDown:
      PrevPage->click();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Handled before the focused control sees the key, so the arrows scroll the page and do not
      // change the zoom list.
      ScrollVertically(key);
      return true;
    default:
      return false;
  }
}

void TPreviewForm::ScrollVertically(int key) {
  // A step past an end stops at it: 7 goes up to 0, and 95 of 100 goes down to 100.
  QScrollBar* bar = PreviewPane->verticalScrollBar();
  if (key == Qt::Key_Up)
    bar->setValue(std::max(bar->value() - kScrollStep, 0));
  else
    bar->setValue(bar->value() < bar->maximum() - kScrollStep ? bar->value() + kScrollStep
                                                              : bar->maximum());
}

void TPreviewForm::WindowKeyPress(const QString& text) {
  if (!RunAllows(TRunCommand::ShowPage))
    return;
  const int index = ZoomFactor->currentIndex();
  if (text == QLatin1String("+"))
    ZoomFactor->setCurrentIndex(std::min(index + 1, ZoomFactor->count() - 1));
  else if (text == QLatin1String("-"))
    ZoomFactor->setCurrentIndex(std::max(index - 1, 0));
  else
    return;
  app::RunHandler([this] { ZoomFactorChange(); });
}

void TPreviewForm::keyPressEvent(QKeyEvent* event) {
  if (WindowKeyDown(event->key()))
    return;
  // A key that reaches the window from a control was seen as the control got it.
  if (focusWidget() == nullptr || focusWidget() == this)
    WindowKeyPress(event->text());
  QDialog::keyPressEvent(event);
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets the box go on to handle its own loss of focus.
  if (event->type() == QEvent::FocusOut && watched == PgNumb) {
    app::RunHandler([this] { PgNumbExit(); });
    return false;
  }
  if (event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Window keys come first. Returning true ends the event here, so the control does not act on it
  // as well.
  if (WindowKeyDown(key->key()))
    return true;
  // Seen once, where the key lands first, not again as it passes on to the control's parents.
  if (watched == focusWidget())
    WindowKeyPress(key->text());
  // A plus or minus typed in the box has gone to WindowKeyPress for the zoom and is then stopped
  // by the digit test, so it does not become part of the number.
  if (watched == PgNumb) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // As a Tab would: the focus moves on, and leaving the box takes its number.
      focusNextChild();
      return true;
    }
    // Only the digits 0 to 9 reach the page box (no Backspace either); Delete still empties it.
    const QString text = key->text();
    const bool digit =
        text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
    // Keys without text, such as Home or the left and right arrows, pass through so the cursor can
    // move.
    if (key->key() != Qt::Key_Delete && !text.isEmpty() && !digit)
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace quenda::print_object::windows
