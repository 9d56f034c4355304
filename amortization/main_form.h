#pragma once

#include <QString>
#include <QWidget>

#include "amortization/amortization_report.h"
#include "print_object/print_object.h"
#include "print_object/print_run.h"

class QCalendarWidget;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace quenda::amortization {

class TUpDown;

// The amortization program's window: the disbursement date, amount, rate per period, period kind
// and term of a loan, and the button that lays its schedule out through the print object and
// previews it.
//
// The controls keep their designer names and are public, as are the print object and the event
// handlers.
class TMainForm : public QWidget {
 public:
  // `pictureFolder`: where "Mirobel.bmp" is looked for (the program's folder in the program).
  explicit TMainForm(const QString& pictureFolder, QWidget* parent = nullptr);
  ~TMainForm() override;

  QLabel* Label1;
  QToolButton* SpeedButton1;
  QFrame* Panel1;
  QLabel* StaticText1;
  QCalendarWidget* MonthCalendar1;
  QLineEdit* LabeledEdit1;
  QLineEdit* LabeledEdit2;
  QLabel* Label2;
  QComboBox* ComboBox1;
  QLineEdit* LabeledEdit4;
  TUpDown* UpDown1;

  print_object::TMWPrintObject Prn;

  void SpeedButton1Click();
  void PrnBeforePrint(print_object::TMWPrintObject& sender);
  void PrnAfterPrint(print_object::TMWPrintObject& sender);
  // The report of the window's inputs; the window is shown again however it ends.
  void RunReport();

 private:
  QFrame* CreatePanel();
  TReportInputs Inputs() const;

  TAmortizationReport Report;
  // The button starts a report only when no run is under way, and shows it.
  print_object::TRunFollower FollowRun;
};

}  // namespace quenda::amortization
