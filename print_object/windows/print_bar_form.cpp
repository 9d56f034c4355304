/*
 * Shows the progress of a print run in a small window of fixed size and passes a cancel click back
 * to the run. The setters write straight into the child widgets; those that change the caption or
 * the bar's position finish in Refresh, which paints and then handles waiting events. A click on
 * Cancel can therefore be handled in the middle of such a call, and it goes to whichever print
 * object PrintRun() names as active at that moment. SetMax belongs before UpdateBar, since the bar
 * ignores positions outside its range.
 */
#include "print_object/windows/print_bar_form.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "platform/app/error_handler.h"
#include "platform/gdi/qt_pen_brush.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"
#include "print_object/print_strings.h"

namespace quenda::print_object::windows {
namespace {

QFrame* SunkenPanel(QWidget* parent, int bevel, const QColor& color) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(bevel);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, color);
  panel->setPalette(palette);
  return panel;
}

// Works on a copy of the widget's palette, so its other colours stay. ColorToRGB comes first
// because system colours such as clInfoBk are indexes, not RGB values.
void Recolor(QWidget& widget, QPalette::ColorRole role, gdi::vcl::TColor color) {
  QPalette palette = widget.palette();
  palette.setColor(role, gdi::ToQColor(gdi::vcl::ColorToRGB(color)));
  widget.setPalette(palette);
}

}  // namespace

TPrintBarForm::TPrintBarForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  // The size has to be fixed first: rect() and width() below derive the panel, the caption (287 -
  // 6 = 281 wide) and the centring from it.
  setFixedSize(287, 87);
  // The run lets events through at every update: while it shows, no other window of the program
  // takes input, only its Cancel button.
  setWindowModality(Qt::ApplicationModal);
  setFont(QFont(QStringLiteral("System"), 10));
  PrintPanel = SunkenPanel(this, 3, QColor());
  PrintPanel->setGeometry(rect());
  Recolor(*PrintPanel, QPalette::Window, gdi::vcl::clInfoBk);
  PrintCaption = new QLabel(PrintPanel);
  PrintCaption->setGeometry(3, 3, width() - 6, 21);
  PrintCaption->setAlignment(Qt::AlignCenter);
  QFont captionFont(QStringLiteral("Arial"), 10);
  captionFont.setBold(true);
  PrintCaption->setFont(captionFont);
  Recolor(*PrintCaption, QPalette::WindowText, gdi::vcl::clInfoText);
  QFrame* barPanel = SunkenPanel(PrintPanel, 2, Qt::white);
  barPanel->setGeometry(26, 31, 236, 22);
  PrintBar = new QProgressBar(barPanel);
  // contentsRect leaves out the 2 pixel bevel, so the bar gets 232 by 18 of the panel's 236 by 22.
  PrintBar->setGeometry(barPanel->contentsRect());
  PrintBar->setRange(0, 100);
  PrintBar->setTextVisible(false);
  PrintBar->setValue(50);
  CancelBtn = new QPushButton(LoadStr(sCancel), PrintPanel);
  CancelBtn->setGeometry(108, 56, 77, 22);
  CancelBtn->hide();
  connect(CancelBtn, &QPushButton::clicked, this,
          [this] { app::RunHandler([this] { CancelBtnClick(); }); });
  PrintPanel->setObjectName(QStringLiteral("PrintPanel"));
  PrintCaption->setObjectName(QStringLiteral("PrintCaption"));
  PrintBar->setObjectName(QStringLiteral("PrintBar"));
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TPrintBarForm::SetColors(gdi::vcl::TColor panel, gdi::vcl::TColor text) {
  Recolor(*PrintPanel, QPalette::Window, panel);
  Recolor(*PrintCaption, QPalette::WindowText, text);
}

void TPrintBarForm::SetCancelButton(bool visible, const QString& caption) {
  CancelBtn->setText(caption);
  CancelBtn->setVisible(visible);
}

void TPrintBarForm::SetDisplayText(const QString& text) {
  PrintCaption->setText(text);
  Refresh();
}

void TPrintBarForm::SetMax(std::int32_t max) {
  // A maximum below the value shown resets the bar: after the constructor's 50, SetMax(20) leaves
  // Position at -1 until a position from 0 to 20 is set.
  PrintBar->setMaximum(max);
}

std::int32_t TPrintBarForm::Max() const {
  return PrintBar->maximum();
}

void TPrintBarForm::UpdateBar(std::int32_t position) {
  PrintBar->setValue(position);
  Refresh();
}

std::int32_t TPrintBarForm::Position() const {
  return PrintBar->value();
}

// Leaves a third of the spare width and height before the bar: over a window 1187 wide at left 100
// it starts at 100 + 900 / 3 = 400. With no active window it stays where it was.
void TPrintBarForm::PlaceOverMainWindow() {
  const QWidget* main = QApplication::activeWindow();
  if (main == nullptr)
    return;
  const QRect frame = main->frameGeometry();
  move(frame.left() + (frame.width() - width()) / 3, frame.top() + (frame.height() - height()) / 3);
}

void TPrintBarForm::Show() {
  show();
  raise();
  Refresh();
}

// Handlers run in here, so the caller's state may have changed by the time a progress call
// returns.
void TPrintBarForm::Refresh() {
  repaint();
  QApplication::processEvents();
}

void TPrintBarForm::CancelBtnClick() {
  if (TMWPrintObject* printObject = PrintRun().ActivePrintObject)
    printObject->OnCancelPrint();
}

}  // namespace quenda::print_object::windows
