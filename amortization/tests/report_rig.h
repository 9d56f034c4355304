#pragma once

// What the amortization tests share: the demo loan, a preview that keeps what the run recorded,
// and a run of quenda-amortization.

#include <QImage>
#include <QProcessEnvironment>
#include <QStringList>
#include <vector>

#include "amortization/amortization_report.h"
#include "amortization/page_snapshot.h"
#include "print_object/print_windows.h"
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
  // What the recording's progress window was given: its bar's positions, panel colour and
  // Cancel button.
  std::vector<std::int32_t> ProgressPositions;
  gdi::vcl::TColor ProgressPanelColor = gdi::vcl::clNone;
  bool ProgressCancelVisible = false;

  // The `count` rows of texts written after the column heads, `perRow` to a row.
  std::vector<QStringList> Rows(int perRow, int count) const;
};

// A preview that fills `previewed` when the run shows it, then presses Print when `print` is set.
class TRecordingPreview : public TPageSnapshot {
 public:
  TRecordingPreview(TPreviewed& previewed, bool print)
      : TPageSnapshot(previewed.Page), FPreviewed(previewed), FPrint(print) {}
  void ShowModal(print_object::TMWPrintObject& printObject) override;

 private:
  TPreviewed& FPreviewed;
  bool FPrint;
};

// The runs' windows in a test: a TRecordingPreview over `Previewed`, the windowless progress and
// print dialog (every page), and the errors a run reports kept in `Errors`. Installed for the
// life of the object, with the programs' font substitutions.
class TTestWindows : public print_object::TWindowlessRun {
 public:
  TTestWindows(TPreviewed& previewed, QStringList& errors, bool print = false)
      : FPreviewed(previewed), FErrors(errors), FPrint(print) {}
  std::unique_ptr<print_object::TPreviewSurface> MakePreview() override;
  std::unique_ptr<print_object::TProgressDisplay> MakeProgress() override;
  void ShowError(const QString& text) override { FErrors << text; }

 private:
  TPreviewed& FPreviewed;
  QStringList& FErrors;
  bool FPrint;
};

// Makes TTestWindows the windows of every run until it goes out of scope.
class TInstalledTestWindows {
 public:
  TInstalledTestWindows(TPreviewed& previewed, QStringList& errors, bool print = false);
  ~TInstalledTestWindows();
  TInstalledTestWindows(const TInstalledTestWindows&) = delete;
  TInstalledTestWindows& operator=(const TInstalledTestWindows&) = delete;
};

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
