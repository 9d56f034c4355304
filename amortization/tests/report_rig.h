#pragma once

// What the amortization tests share: the demo loan, a preview that keeps what the run recorded,
// and a run of quenda-amortization.

#include <QImage>
#include <QProcessEnvironment>
#include <QStringList>
#include <vector>

#include "amortization/amortization_report.h"
#include "amortization/page_snapshot.h"
#include "print_object/recorded_pages.h"

namespace quenda::amortization::testing {

// 10000 at 2 % a month over 12 months from 7 May 2023: the demo schedule.
TReportInputs DemoInputs();

// What a run showed in its preview: the texts and command kinds of its recorded pages, and the
// first page as the preview shows it at 100 %.
struct TPreviewed {
  int Shown = 0;
  int PageCount = 0;
  std::vector<QString> Texts;
  std::vector<print_object::CommandSet> Kinds;
  QImage Page;

  // The `count` rows of texts written after the column heads, `perRow` to a row.
  std::vector<QStringList> Rows(int perRow, int count) const;
};

// A preview that fills `previewed` when the run shows it.
class TRecordingPreview : public TPageSnapshot {
 public:
  explicit TRecordingPreview(TPreviewed& previewed)
      : TPageSnapshot(previewed.Page), FPreviewed(previewed) {}
  void ShowModal(print_object::TMWPrintObject& printObject) override;

 private:
  TPreviewed& FPreviewed;
};

// Runs of `prn` show their pages on a TRecordingPreview over `previewed`; fonts substituted as
// the programs do.
void UseRecordingPreview(print_object::TMWPrintObject& prn, TPreviewed& previewed);

// This process's environment with the locale `name` ("es_ES.UTF-8") for a program it starts.
QProcessEnvironment LocaleEnvironment(const QString& name);

// A run of quenda-amortization.
struct TToolRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};
TToolRun RunTool(const QStringList& args,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The CSV's rows split into cells, the header left out.
std::vector<QStringList> CsvRows(const QString& csv);

}  // namespace quenda::amortization::testing
