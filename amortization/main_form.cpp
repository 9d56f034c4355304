/*
 * Builds the window that collects a loan's inputs and starts the report from its button. The
 * constructor creates the controls, then configures the print object and hooks its two print
 * events. A click is ignored unless the inputs are filled in and the print object has no canvas in
 * use; RunReport then reads the inputs and passes them to the report under the error handler. One
 * print object serves each report of the window, so the settings made at construction carry over.
 */
#include "amortization/main_form.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "amortization/up_down.h"
#include "platform/app/error_handler.h"

namespace quenda::amortization {
namespace {

// The calendar's first date: 7 May 2023.
const QDate kInitialDate(2023, 5, 7);

// The pattern also matches empty text, so emptiness is tested at the click. The validator is a
// child of the edit and is deleted with it.
QLineEdit* DigitsOnlyEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), edit));
  return edit;
}

// An edit with its caption above it, as a labelled edit shows it.
void AddLabelled(QGridLayout& grid, int column, const QString& caption, QWidget* control) {
  // The control must already have its parent, which the caption shares. Rows 0 and 1 are fixed, so
  // the lower pair of inputs is placed by hand in rows 2 and 3.
  auto* label = new QLabel(caption, control->parentWidget());
  label->setBuddy(control);
  grid.addWidget(label, 0, column);
  grid.addWidget(control, 1, column);
}

}  // namespace

// Report keeps a reference to Prn, so Prn must stay declared before it in the class. The callback
// given to FollowRun uses SpeedButton1, which exists only once the body has created it.
TMainForm::TMainForm(const QString& pictureFolder, QWidget* parent)
    : QWidget(parent), Report(Prn, pictureFolder), FollowRun([this] {
        SpeedButton1->setEnabled(print_object::RunAllows(print_object::TRunCommand::StartRun));
      }) {
  setWindowTitle("Tarnis Preview");
  setFont(QFont("MS Sans Serif", 8));

  Label1 = new QLabel("Print Preview Amortizacion", this);
  QFont titleFont = Label1->font();
  titleFont.setBold(true);
  titleFont.setPixelSize(24);
  Label1->setFont(titleFont);
  QPalette titlePalette = Label1->palette();
  titlePalette.setColor(QPalette::WindowText, Qt::cyan);
  Label1->setPalette(titlePalette);

  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setToolTip("set print properties");
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  SpeedButton1->setIconSize(QSize(32, 32));
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

  auto* top = new QHBoxLayout;
  top->addWidget(Label1, 1);
  top->addWidget(SpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(CreatePanel());
  // A fixed dialog border: the window keeps the size of its controls.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  TAmortizationReport::ConfigurePrintObject(Prn);
  // The handlers capture `this`; Prn is a member, so they go away with the window.
  Prn.BeforePrint = [this](print_object::TMWPrintObject& sender) { PrnBeforePrint(sender); };
  Prn.AfterPrint = [this](print_object::TMWPrintObject& sender) { PrnAfterPrint(sender); };
}

TMainForm::~TMainForm() = default;

// The controls are children of Panel1 or of `term` inside it, so Qt deletes them with the panel.
QFrame* TMainForm::CreatePanel() {
  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QHBoxLayout(Panel1);

  auto* dateColumn = new QVBoxLayout;
  StaticText1 = new QLabel("Fecha del Desembolso:", Panel1);
  MonthCalendar1 = new QCalendarWidget(Panel1);
  MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  MonthCalendar1->setSelectedDate(kInitialDate);
  dateColumn->addWidget(StaticText1);
  dateColumn->addWidget(MonthCalendar1);
  panel->addLayout(dateColumn);

  auto* inputs = new QGridLayout;
  LabeledEdit1 = DigitsOnlyEdit(Panel1);
  AddLabelled(*inputs, 0, "Importe del Prestamo:", LabeledEdit1);
  LabeledEdit2 = DigitsOnlyEdit(Panel1);
  AddLabelled(*inputs, 1, "Interes:", LabeledEdit2);
  ComboBox1 = new QComboBox(Panel1);
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->addItems(PeriodNames());
  // Adding items to an empty combo box selects the first one; this and the empty edit text undo
  // that, so the user has to choose a period.
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(QString());
  Label2 = new QLabel("Periodo:", Panel1);
  Label2->setBuddy(ComboBox1);
  inputs->addWidget(Label2, 2, 0);
  inputs->addWidget(ComboBox1, 3, 0);

  // The edit and its arrows share one widget so that they fill a single grid cell, side by side
  // without a gap.
  auto* term = new QWidget(Panel1);
  auto* termLayout = new QHBoxLayout(term);
  termLayout->setContentsMargins(0, 0, 0, 0);
  termLayout->setSpacing(0);
  LabeledEdit4 = DigitsOnlyEdit(term);
  LabeledEdit4->setReadOnly(true);
  // Takes the edit by reference, so the edit must be created first. Typing is off there, and the
  // bounds 1 to 30 match those CheckInput enforces.
  UpDown1 = new TUpDown(*LabeledEdit4, kMinTerm, kMaxTerm, term);
  termLayout->addWidget(LabeledEdit4);
  termLayout->addWidget(UpDown1);
  auto* termLabel = new QLabel("Plazo", Panel1);
  termLabel->setBuddy(LabeledEdit4);
  inputs->addWidget(termLabel, 2, 1);
  inputs->addWidget(term, 3, 1);
  // The empty row 4 takes any spare height and keeps the inputs at the top.
  inputs->setRowStretch(4, 1);
  panel->addLayout(inputs);
  return Panel1;
}

// The values follow the member order of TReportInputs; four of them are strings, so a swapped pair
// would still compile.
TReportInputs TMainForm::Inputs() const {
  return {MonthCalendar1->selectedDate(), LabeledEdit1->text(), LabeledEdit2->text(),
          ComboBox1->currentText(), LabeledEdit4->text()};
}

// Only emptiness is tested, without a message. A typed period outside the list, such as
// "Bimestral", passes and yields a table without dates.
void TMainForm::SpeedButton1Click() {
  const TReportInputs inputs = Inputs();
  if (inputs.AmountText.isEmpty() || inputs.RateText.isEmpty() || inputs.TermText.isEmpty() ||
      inputs.PeriodText.isEmpty() || Prn.PrinterCanvas() != nullptr)
    return;
  RunReport();
}

// show() stands outside the lambda, where an exception from the report would skip it.
void TMainForm::RunReport() {
  app::RunHandler([this] { Report.RunReport(Inputs()); });
  show();
}

void TMainForm::PrnBeforePrint(print_object::TMWPrintObject& /*sender*/) {
  app::ShowMessage(app::TMessageKind::mkInformation,
                   "The BeforePrint event executes just before outputting to the printer.");
}

void TMainForm::PrnAfterPrint(print_object::TMWPrintObject& /*sender*/) {
  app::ShowMessage(app::TMessageKind::mkInformation,
                   "The AfterPrint event executes just after issuing an EndDoc.\n"
                   "It does not execute if a print job is aborted.");
}

}  // namespace quenda::amortization
