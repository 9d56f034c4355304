#pragma once

// The one-page amortization table, laid out through the print object in the order the report
// has always made its calls. The window and quenda-amortization both print through here.

#include <QDate>
#include <QString>
#include <vector>

#include "amortization/amortization_schedule.h"
#include "print_object/print_object.h"

namespace quenda::amortization {

// The inputs of one report as the window holds them: the texts are printed as typed.
struct TReportInputs {
  QDate Disbursement;
  QString AmountText;
  QString RateText;
  QString PeriodText;
  QString TermText;
};

// The schedule input the texts stand for. Throws EScheduleInput when a text is no number.
TScheduleInput ScheduleInputOf(const TReportInputs& inputs);

// The picture printed under the table when it lies in the program's folder.
inline constexpr char kPictureFileName[] = "Mirobel.bmp";

// Where the picture is looked for: beside the program when it is there, else in the data folder
// (QUENDA_DATA_DIR, or the user's), as the register is.
QString PictureFolder();

class TAmortizationReport {
 public:
  // `pictureFolder`: where "Mirobel.bmp" is looked for.
  TAmortizationReport(print_object::TMWPrintObject& prn, QString pictureFolder);

  // The settings the window keeps on its print object: title, preview at "60 %", progress
  // window with a Cancel button, print dialog, landscape Letter in inches, page numbers with the
  // total, transparent text; the print events are the caller's.
  static void ConfigurePrintObject(print_object::TMWPrintObject& prn);

  // Computes the schedule (refusing, before any run is opened, inputs that have none), then
  // records the page and lets the print object preview or print it. A failure while the run is
  // open aborts the run, so none is left behind.
  void RunReport(const TReportInputs& inputs);
  void SetPageDefaults();
  void CreateTableColumns();
  void PrintAmortizationTable(const TReportInputs& inputs, const std::vector<TScheduleRow>& rows);

 private:
  print_object::TMWPrintObject& Prn;
  QString PictureFolder;
};

}  // namespace quenda::amortization
